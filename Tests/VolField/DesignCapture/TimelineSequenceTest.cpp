// A lattice, a skin, a texture and a mesh in one timeline, put through a seeded random sequence of what users do to
// a timeline: edit a feature, move the timeline's end, suppress, delete, undo, redo, save and open. After each step the
// design must be what the same timeline gives when it is made afresh in a new design: the same field in the body, the
// same meshes, the same compute statuses. No alert may be raised on the way.
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldModifyModel.h"
#include "VolField/DesignCapture/DcVolFieldTexture.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldModelToMeshWorker.h"
#include "VolField/Workers/VolFieldModifyModelWorker.h"
#include "VolField/Workers/VolFieldTextureWorker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>

namespace Test {
namespace {

using namespace ZaVF;
using Za::DesignCapture::DcFeature;

enum class Kind { lattice, skin, texture, mesh };

/// One volumetric feature as the user left it: its kind, the value of its first parameter, and whether suppressed.
struct Step {
    Kind kind;
    double value;
    bool suppressed = false;
};

/// What the timeline should be: its volumetric features in order, and how many of them stand before its end.
struct Recipe {
    std::vector<Step> steps;
    std::size_t end = 0;

    std::string describe() const {
        static constexpr const char* names[] = {"lattice", "skin", "texture", "mesh"};
        std::ostringstream text;
        for (std::size_t at = 0; at < steps.size(); ++at)
            text << (at == end ? "| " : "") << names[int(steps[at].kind)] << "(" << steps[at].value << ")"
                 << (steps[at].suppressed ? "s " : " ");
        return text.str() + (end == steps.size() ? "|" : "");
    }
};

/// What a design gives: its body's field at fixed points, its meshes, and its features' statuses.
struct Outcome {
    VolFieldModelType modelType = VolFieldModelType::None;
    std::vector<float> field;
    std::vector<std::pair<std::size_t, double>> meshes;
    std::vector<Za::DcServer::EDcComputeStatusEnum> statuses;
    /// What the features said, to tell why the statuses differ.
    std::string messages;
};

/// Points through the block and under its top face, where skin and texture act.
std::vector<oru::Vec3f> probes() {
    std::vector<oru::Vec3f> points;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            for (int k = 0; k < 12; ++k)
                points.push_back({0.6f + 1.1f * i, 0.6f + 1.1f * j, 0.2f + 0.8f * k});
    return points;
}

class TimelineSequence : public LatticeFeature, public testing::WithParamInterface<unsigned> {
protected:
    Zo::Asset& design() { return m_opened ? *m_opened : asset(); }

    static Za::DesignCapture::DcDesignFragment& timeline(Zo::Asset& design) {
        return *viewOf(design).bracket->fragment();
    }

    /// The volumetric features of the timeline, in order; the host's own features are left out.
    static std::vector<DcFeature*> volumetricFeatures(Zo::Asset& design) {
        std::vector<DcFeature*> features;
        for (const auto& feature : timeline(design).creationOrderFeatures().getAll())
            if (dynamic_cast<DesignCapture::DcVolFieldBase*>(feature.get()))
                features.push_back(feature.get());
        return features;
    }

    static void runWorker(Zo::Asset& design, VolFieldWorkerBase* worker) {
        auto* request = VolFieldWorkerRequest::make(&design, true, worker);
        Zo::Status status;
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        EXPECT_TRUE(request->getCreatedFeature()) << Zo::toUtf8(status.toString());
        request->destroy();
    }

    /// Adds the feature at the timeline's end, as its dialog does.
    static void add(Zo::Asset& design, const Step& step) {
        const View parts = viewOf(design);
        const Zo::StrongRef<VolFieldModel> model = modelOf(parts.body);
        const Zo::ObjectPath modelPath = model ? model->getModelObjectPath() : Zo::ObjectPath();
        switch (step.kind) {
        case Kind::lattice: {
            auto* worker = VolFieldCreateLatticeWorker::make();
            worker->getBaseModelDesc() = gyroid(parts.bodyPath(), step.value, 4);
            return runWorker(design, worker);
        }
        case Kind::skin: {
            auto* worker = VolFieldModifyModelWorker::make();
            worker->set(modelPath,
                        DensityOffsetDesc(step.value, 1, DensityOffsetDesc::Cosine, 1.0, DensityOffsetDesc::Maximum,
                                          false, true, {GeomRefDesc(topFace(parts), "", "")}));
            return runWorker(design, worker);
        }
        case Kind::texture: {
            auto* worker = VolFieldTextureWorker::make();
            worker->getTextureDesc() =
                TextureDesc(GeomRefDesc(parts.bodyPath(), "", ""), {GeomRefDesc(topFace(parts), "", "")},
                            TextureDesc::TexturePattern(1), step.value, {2, 2, 2}, {}, {});
            return runWorker(design, worker);
        }
        case Kind::mesh: {
            auto* worker = VolFieldModelToMeshWorker::make();
            worker->set(modelPath, 0.5, true, false, false, false, 0.02, {});
            return runWorker(design, worker);
        }
        }
    }

    /// The parameter that a step's value stands for; the mesh's is not edited here.
    static Za::DesignCapture::DcDoubleParameter* parameterOf(DcFeature& feature, Kind kind) {
        std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
        if (kind == Kind::lattice)
            return &density(dynamic_cast<DesignCapture::DcVolFieldCreateLattice&>(feature));
        if (kind == Kind::skin)
            dynamic_cast<DesignCapture::DcVolFieldModifyModel&>(feature).densityOffsetDesc()->getAllParameters(
                parameters);
        if (kind == Kind::texture)
            dynamic_cast<DesignCapture::DcVolFieldTexture&>(feature).getAllParameters(parameters);
        return parameters.empty() ? nullptr : parameters[0].get();
    }

    /// The timeline's end that stands just after the first `count` volumetric features: a feature that one of them
    /// made as it computed, such as a mesh body's base feature, goes with it.
    static std::size_t endAfter(Zo::Asset& design, std::size_t count) {
        if (count == 0)
            return 0;
        const auto& all = timeline(design).creationOrderFeatures().getAll();
        const DcFeature* last = volumetricFeatures(design).at(count - 1);
        for (std::size_t at = 0; at < all.size(); ++at)
            if (all[at].get() == last)
                return at + 1;
        ADD_FAILURE() << "the feature is not in the timeline";
        return all.size();
    }

    static Outcome outcomeOf(Zo::Asset& design, const Recipe& recipe) {
        Outcome outcome;
        const View parts = viewOf(design);
        if (const Zo::StrongRef<VolFieldModel> model = modelOf(parts.body)) {
            outcome.modelType = model->getModelType();
            const std::vector<oru::Vec3f> points = probes();
            outcome.field.assign(points.size(), NAN);
            const auto [result, field] = model->getOruVolume()->get_field();
            EXPECT_TRUE(result.ok()) << result.reason();
            if (field)
                field->evaluate(points, outcome.field);
        }
        const std::vector<DcFeature*> features = volumetricFeatures(design);
        for (std::size_t at = 0; at < recipe.end && at < features.size(); ++at)
            if (!recipe.steps[at].suppressed) {
                outcome.statuses.push_back(features[at]->computeStatus());
                outcome.messages += "\n  " + std::to_string(at + 1) + ": " + Zo::toUtf8(features[at]->statusMessage());
            }
        // A mesh feature that failed empties the body that an earlier compute made, and a fresh one that fails makes
        // none: either way the design shows no triangles of it.
        for (const auto& child : parts.bracket->meshBodies()->children())
            if (auto* body = dynamic_cast<ZaMesh::MREP::MeshBody*>(child.get());
                body && body != parts.meshBody && body->facets().triangleCount() > 0) {
                const Testing::MeshReport report = Testing::checkMesh(body->facets());
                outcome.meshes.emplace_back(report.triangles, report.volume);
            }
        return outcome;
    }

    /// The recipe made in a new design: each feature added in turn, then the suppressed ones suppressed and the
    /// end moved, as a user who knew what they wanted would do it.
    Outcome afresh(const Recipe& recipe) {
        Zo::Asset fresh(&testAssetType());
        Assembly::build(fresh);
        for (const Step& step : recipe.steps)
            add(fresh, step);
        const std::vector<DcFeature*> features = volumetricFeatures(fresh);
        request(
            [&] {
                for (std::size_t at = 0; at < features.size(); ++at)
                    if (recipe.steps[at].suppressed)
                        timeline(fresh).suppress(*features[at], true);
            },
            &fresh);
        request([&] { timeline(fresh).moveTimelineEnd(endAfter(fresh, recipe.end)); }, &fresh);
        return outcomeOf(fresh, recipe);
    }

    static void expectSame(const Outcome& live, const Outcome& fresh, const std::string& where) {
        EXPECT_EQ(live.modelType, fresh.modelType) << where;
        EXPECT_EQ(live.statuses, fresh.statuses)
            << where << "\nlive:" << live.messages << "\nafresh:" << fresh.messages;
        ASSERT_EQ(live.field.size(), fresh.field.size()) << where;
        std::size_t differ = 0;
        for (std::size_t at = 0; at < live.field.size(); ++at)
            differ += !(std::abs(live.field[at] - fresh.field[at]) <= 1e-5f);
        EXPECT_EQ(differ, 0u) << where << ": the field differs at " << differ << " of " << live.field.size()
                              << " points";
        ASSERT_EQ(live.meshes.size(), fresh.meshes.size()) << where;
        for (std::size_t at = 0; at < live.meshes.size(); ++at) {
            EXPECT_EQ(live.meshes[at].first, fresh.meshes[at].first) << where << ": triangles of mesh " << at;
            EXPECT_NEAR(live.meshes[at].second, fresh.meshes[at].second, 1e-6 * std::abs(fresh.meshes[at].second))
                << where << ": volume of mesh " << at;
        }
    }

    /// Whether each skin has a lattice before it and the timeline starts with a lattice or a texture, as a user
    /// can only have made it.
    static bool makeable(const std::vector<Step>& steps) {
        bool lattice = false;
        for (std::size_t at = 0; at < steps.size(); ++at) {
            if (at == 0 && steps[at].kind != Kind::lattice && steps[at].kind != Kind::texture)
                return false;
            lattice |= steps[at].kind == Kind::lattice;
            if ((steps[at].kind == Kind::skin && !lattice) || (steps[at].kind == Kind::mesh && at == 0))
                return false;
        }
        return true;
    }

    std::unique_ptr<Zo::Asset> m_opened;
};

TEST_P(TimelineSequence, EveryStepLeavesWhatTheSameTimelineMadeAfreshGives) {
    std::mt19937 random(GetParam());
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    static const std::vector<double> values[] = {{0.3, 0.4, 0.5}, {1.0, 1.5, 2.5}, {0.5, 0.8}, {0}};

    Recipe recipe;
    recipe.steps = pick(2) == 0 ? std::vector<Step>{{Kind::lattice, 0.4}, {Kind::skin, 1.5}, {Kind::texture, 0.5}}
                                : std::vector<Step>{{Kind::texture, 0.5}, {Kind::lattice, 0.4}, {Kind::skin, 1.5}};
    recipe.steps.push_back({Kind::mesh, 0});
    for (const Step& step : recipe.steps)
        add(design(), step);
    recipe.end = recipe.steps.size();
    std::string history = "made: " + recipe.describe();
    expectSame(outcomeOf(design(), recipe), afresh(recipe), history);

    std::vector<Recipe> undone, redone;
    for (int round = 0; round < 14 && !HasFatalFailure(); ++round) {
        const Recipe before = recipe;
        const std::vector<DcFeature*> features = volumetricFeatures(design());
        ASSERT_EQ(features.size(), recipe.steps.size()) << recipe.describe();
        std::string did;
        switch (pick(7)) {
        case 0: { // edit a feature before the end
            if (recipe.end == 0)
                continue;
            const std::size_t at = pick(recipe.end);
            Step& step = recipe.steps[at];
            const std::vector<double>& choices = values[int(step.kind)];
            const double value = choices[pick(choices.size())];
            if (value == step.value)
                continue; // no change, and no undo step
            step.value = value;
            request([&] { parameterOf(*features[at], step.kind)->update(step.value); }, &design());
            did = "edit " + std::to_string(at + 1);
            break;
        }
        case 1: { // roll to another point
            const std::size_t end = pick(recipe.steps.size() + 1);
            if (end == recipe.end)
                continue;
            recipe.end = end;
            request([&] { timeline(design()).moveTimelineEnd(endAfter(design(), recipe.end)); }, &design());
            did = "roll to " + std::to_string(recipe.end);
            break;
        }
        case 2: { // suppress or unsuppress
            if (recipe.end == 0)
                continue;
            const std::size_t at = pick(recipe.end);
            recipe.steps[at].suppressed = !recipe.steps[at].suppressed;
            request([&] { timeline(design()).suppress(*features[at], recipe.steps[at].suppressed); }, &design());
            did = "suppress " + std::to_string(at + 1);
            break;
        }
        case 3: { // delete one that leaves a timeline a user could have made
            if (recipe.end == 0)
                continue;
            const std::size_t at = pick(recipe.end);
            std::vector<Step> left = recipe.steps;
            left.erase(left.begin() + std::ptrdiff_t(at));
            if (!makeable(left))
                continue;
            recipe.steps = left;
            --recipe.end;
            request([&] { timeline(design()).deleteFeature(*features[at]); }, &design());
            did = "delete " + std::to_string(at + 1);
            break;
        }
        case 4: // undo
            if (undone.empty())
                continue;
            ASSERT_TRUE(design().history().undo()) << history;
            redone.push_back(recipe);
            recipe = undone.back();
            undone.pop_back();
            history += "\n" + std::string("undo: ") + recipe.describe();
            expectSame(outcomeOf(design(), recipe), afresh(recipe), history);
            continue;
        case 5: // redo
            if (redone.empty())
                continue;
            ASSERT_TRUE(design().history().redo()) << history;
            undone.push_back(recipe);
            recipe = redone.back();
            redone.pop_back();
            history += "\n" + std::string("redo: ") + recipe.describe();
            expectSame(outcomeOf(design(), recipe), afresh(recipe), history);
            continue;
        case 6: { // save and open; the opened design has no history
            const std::filesystem::path file = path("sequence-" + std::to_string(round) + ".vfd");
            const Zo::Status saved = Zo::DesignFile::save(design(), file);
            ASSERT_TRUE(saved.isOk()) << Zo::toUtf8(saved.toString());
            Zo::Status status;
            auto opened = Zo::DesignFile::open(file, status);
            ASSERT_TRUE(opened && status.isOk()) << Zo::toUtf8(status.toString());
            m_opened = std::move(opened);
            undone.clear();
            redone.clear();
            history += "\n" + std::string("opened: ") + recipe.describe();
            expectSame(outcomeOf(design(), recipe), afresh(recipe), history);
            continue;
        }
        }
        undone.push_back(before);
        redone.clear();
        history += "\n" + did + ": " + recipe.describe();
        expectSame(outcomeOf(design(), recipe), afresh(recipe), history);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TimelineSequence, testing::Range(1u, 9u));

} // namespace
} // namespace Test
