// The modify-model feature through the real timeline and requests, as a client drives it: a skin near a face of a
// lattice's body, judged by the lattice that the model's volume evaluates near the face and away from it; edited,
// rolled, undone, saved and opened; and the worker's refusals.
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/ENTITY.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldModifyModel.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using DesignCapture::DcVolFieldModifyModel;
using Za::DcServer::eDcComputeOk;

// The skins and the sampling share this width: skin() passes it as the blend, and placesInBlock()
// counts points as untouched only beyond it. Changing one use without the other would move the
// compared zones off the real skin.
constexpr double blend = 1;

/// Where a point of the block's grid lies from the top of the block, the face around the peg.
enum class Place { nearTop, away, between };

/// The grid of `LatticeFeature::solidInBlock`, by place: within `thickness` of the top, beyond the blend, or between.
std::vector<Place> placesInBlock(double thickness) {
    // The vector is matched by index with the samples of solidInBlock(), so the nesting i, j, k
    // and the grid's start and step must stay the same as there.
    std::vector<Place> places;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k) {
                // Coordinates run from 0.5 to 0.5 + 0.47 * 19 = 9.43, so no sample lies on the top
                // plane at z = 10.
                const double x = 0.5 + 0.47 * i, y = 0.5 + 0.47 * j, z = 0.5 + 0.47 * k;
                // The top face is missing under the peg, so shallow points there are not expected
                // to be filled. They fail the first test for this reason, and the second because
                // they are shallow, and end up as between.
                const bool underThePeg = std::hypot(x - 5, y - 5) < 3.05;
                const double below = 10 - z;
                // The 0.05 margins keep samples near a zone's limit out of the strict checks. With
                // thickness 1.5 the depth must be under 1.45 for nearTop, which takes k = 18 and
                // 19 (depths 1.04 and 0.57), and over 2.55 for away, which takes k = 0 to 14. The
                // layers k = 15 to 17 are between.
                if (below < thickness - 0.05 && !underThePeg)
                    places.push_back(Place::nearTop);
                else if (below > thickness + blend + 0.05)
                    places.push_back(Place::away);
                else
                    places.push_back(Place::between);
            }
    return places;
}

/// The share of solid points at the place.
double shareAt(const std::vector<bool>& solid, const std::vector<Place>& places, Place place) {
    std::size_t count = 0, solids = 0;
    for (std::size_t i = 0; i < solid.size(); ++i)
        if (places[i] == place) {
            ++count;
            solids += solid[i];
        }
    // NAN marks a place without points, or a sample that is empty because there was no model.
    // Comparisons with NAN are false, so an expectation on the share then fails instead of passing
    // by accident.
    return count ? double(solids) / double(count) : NAN;
}

/// Whether the two agree point by point at the place.
bool sameAt(const std::vector<bool>& a, const std::vector<bool>& b, const std::vector<Place>& places, Place place) {
    // Stops at the first difference. `b` and `places` must be at least as long as `a`, and an
    // empty `a` counts as agreeing, which is why the tests also check a share of the same samples.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (places[i] == place && a[i] != b[i])
            return false;
    return true;
}

// Starts each test with a lattice in the body and a sample of it taken before any skin exists.
// That sample is the reference for what a skin must leave alone and what rolling back must
// restore.
class ModifyModel : public LatticeFeature {
protected:
    ModifyModel() : m_lattice(createLattice(gyroid(view().bodyPath(), 0.3))) {
        if (const Zo::StrongRef<VolFieldModel> model = modelOf(view().body))
            m_latticeAlone = solidInBlock(*model);
    }

    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }

    /// A skin of full solidity within `thickness` of the top face.
    DensityOffsetDesc skin(double thickness) {
        // The face is looked up again on each call, so the descriptor refers to the body as it is
        // now. The thickness goes in first and is read back as the base offset in the last test.
        return DensityOffsetDesc(thickness, blend, DensityOffsetDesc::Cosine, 1.0, DensityOffsetDesc::Maximum, false,
                                 true, {GeomRefDesc(topFace(view()), "", "")});
    }
    // Addresses the model by its object path, not by pointer. If the body has no model, the worker
    // comes back without a path or descriptor set.
    std::unique_ptr<VolFieldModifyModelWorker> worker(const DensityOffsetDesc& desc) {
        std::unique_ptr<VolFieldModifyModelWorker> made(VolFieldModifyModelWorker::make());
        if (const Zo::StrongRef<VolFieldModel> model = modelOf(view().body))
            made->set(model->getModelObjectPath(), desc);
        return made;
    }
    /// Runs the worker in a worker request, as a dialog does; returns the feature it made, if any.
    Za::DesignCapture::DcFeature* run(std::unique_ptr<VolFieldModifyModelWorker> made, bool createFeature = true,
                                      Zo::Status* outcome = nullptr) {
        // release() hands the worker over to the request, so the caller must not use it
        // afterwards.
        auto* request = VolFieldWorkerRequest::make(&asset(), createFeature, made.release());
        Zo::Status status;
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        if (outcome)
            *outcome = status;
        // The created feature has to be read before destroy(), since the request can't be asked
        // once it is gone. With `createFeature` false the tests use only the status.
        Za::DesignCapture::DcFeature* feature = request->getCreatedFeature();
        request->destroy();
        return feature;
    }
    DcVolFieldModifyModel* modify(const DensityOffsetDesc& desc) {
        // Null both when the run made no feature and when it made one of another type, so callers
        // assert on the result before using it.
        return dynamic_cast<DcVolFieldModifyModel*>(run(worker(desc)));
    }
    std::vector<bool> solidNow() {
        // Looks the model up on each call, because rolling or suppressing can take it out of the
        // body. Without a model the sample is empty.
        const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
        return model ? solidInBlock(*model) : std::vector<bool>{};
    }
    static Za::DesignCapture::DcDoubleParameter& thickness(const DcVolFieldModifyModel& feature) {
        std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
        // Relies on the thickness being the first parameter listed; at(0) throws if there are
        // none. The strong references end with this call, so the returned reference is good only
        // while the feature's node keeps the parameter.
        feature.densityOffsetDesc()->getAllParameters(parameters);
        return *parameters.at(0);
    }

    Zo::StrongRef<DcVolFieldCreateLattice> m_lattice;
    std::vector<bool> m_latticeAlone;
};

TEST_F(ModifyModel, ASkinNearAFaceFillsTheLatticeThereAndLeavesItAsItWasAwayFromIt) {
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    const Zo::StrongRef<DcVolFieldModifyModel> feature = modify(skin(1.5));
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(feature->name(), L"Modify Volumetric Lattice");
    EXPECT_TRUE(std::filesystem::is_regular_file(feature->timelineIconPath()));
    EXPECT_EQ(modelOf(view().body), model) << "the same model, changed";
    EXPECT_EQ(model->persistedState(), model->getORUContextPersistedState()) << "the state is stored";
    EXPECT_EQ(timeline().creationOrderFeatures().getAll().size(), 2u);
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>> sections;
    feature->getConfigurableParameters(sections);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->title(), L"Density Offset");
    EXPECT_EQ(sections[0]->parameters().size(), 3u);
    std::vector<Zo::StrongRef<DesignCapture::DcVolFieldGeomRefDesc>> faces;
    feature->getDcGeomRefDescs(faces);
    EXPECT_EQ(faces.size(), 1u) << "the top face";

    const std::vector<Place> places = placesInBlock(1.5);
    const std::vector<bool> skinned = solidNow();
    const double before = shareAt(m_latticeAlone, places, Place::nearTop);
    EXPECT_LT(before, 0.5);
    EXPECT_GT(shareAt(skinned, places, Place::nearTop), 0.99) << "from " << before;
    EXPECT_TRUE(sameAt(skinned, m_latticeAlone, places, Place::away));
    // Not redundant after the point-by-point check: that one would also pass with no away points
    // at all, while here a NAN share fails, as NAN is not equal to itself.
    EXPECT_EQ(shareAt(skinned, places, Place::away), shareAt(m_latticeAlone, places, Place::away));
}

TEST_F(ModifyModel, AnEditedOffsetRecomputesAndRollingBackGivesTheLatticeAlone) {
    const Zo::StrongRef<DcVolFieldModifyModel> feature = modify(skin(1.5));
    ASSERT_TRUE(feature);
    // Kept to show that the edit changes the existing node in place instead of replacing it.
    const auto node = feature->densityOffsetDesc();

    request([&] { thickness(*feature).update(3); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(feature->densityOffsetDesc(), node) << "the node keeps its identity";
    // The zones move with the offset, so they are computed anew: at 3, nearTop takes k = 14 to 19
    // and away takes k = 0 to 11.
    const std::vector<Place> thicker = placesInBlock(3);
    const std::vector<bool> edited = solidNow();
    EXPECT_GT(shareAt(edited, thicker, Place::nearTop), 0.99) << "the skin is thicker";
    EXPECT_TRUE(sameAt(edited, m_latticeAlone, thicker, Place::away));

    // The end position counts features: 1 leaves only the lattice in effect, 2 takes in the skin
    // as well.
    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_EQ(solidNow(), m_latticeAlone) << "rolled back, the lattice alone";
    request([&] { timeline().moveTimelineEnd(2); });
    EXPECT_EQ(solidNow(), edited) << "rolled forward, the skin again";
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk);

    // A lattice edited under the skin keeps the skin on top.
    request([&] { density(*m_lattice).update(0.5); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_lattice->statusMessage());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    const std::vector<bool> denser = solidNow();
    EXPECT_GT(shareAt(denser, thicker, Place::nearTop), 0.99);
    // The away zone is where the lattice edit shows by itself, since the skin doesn't reach it;
    // near the top both samples are almost full.
    EXPECT_GT(shareAt(denser, thicker, Place::away), shareAt(edited, thicker, Place::away) + 0.1);
    // Rolling back separates the two effects: away from the face the share must stay the same,
    // while near it the share must fall from above 0.99 to below 0.9.
    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_NEAR(shareAt(solidNow(), thicker, Place::away), shareAt(denser, thicker, Place::away), 1e-12);
    EXPECT_LT(shareAt(solidNow(), thicker, Place::nearTop), 0.9) << "the denser lattice, alone";
}

TEST_F(ModifyModel, UndoneRedoneSavedAndOpenedItKeepsTheSkin) {
    // Counted after the fixture has made its lattice, so the difference is the modify request
    // alone.
    const std::size_t steps = asset().history().undoCount();
    ASSERT_TRUE(modify(skin(1.5)));
    const std::vector<bool> skinned = solidNow();
    EXPECT_EQ(asset().history().undoCount(), steps + 1) << "one undo step";

    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(timeline().creationOrderFeatures().getAll().size(), 1u);
    EXPECT_EQ(solidNow(), m_latticeAlone);
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(solidNow(), skinned);

    // `opened` must outlive the view, the feature list and the requests below, which work on the
    // opened document.
    const auto opened = reopen();
    const View openedView = viewOf(*opened);
    const auto& features = openedView.bracket->fragment()->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 2u);
    auto* feature = dynamic_cast<DcVolFieldModifyModel*>(features[1].get());
    ASSERT_TRUE(feature && feature->densityOffsetDesc());
    const Zo::StrongRef<VolFieldModel> model = modelOf(openedView.body);
    ASSERT_TRUE(model);
    EXPECT_EQ(solidInBlock(*model), skinned) << "opened as saved, computing nothing";
    // The second argument directs the request at the opened document; the model is held across the
    // roll, so the checks below show this same entity changing.
    request([&] { openedView.bracket->fragment()->moveTimelineEnd(1); }, opened.get());
    EXPECT_EQ(solidInBlock(*model), m_latticeAlone) << "the opened feature rolls back to the lattice alone";
    request([&] { openedView.bracket->fragment()->moveTimelineEnd(2); }, opened.get());
    EXPECT_EQ(solidInBlock(*model), skinned);
}

TEST_F(ModifyModel, WithoutTheLatticeBeforeItItFailsAsModelNotFoundAndRecoversWhenItIsBack) {
    // The skin is made first and its lattice suppressed afterwards, so the failure comes from
    // recomputing an existing feature, not from creating one.
    const Zo::StrongRef<DcVolFieldModifyModel> feature = modify(skin(1.5));
    ASSERT_TRUE(feature);
    const std::vector<bool> skinned = solidNow();
    request([&] { timeline().suppress(*m_lattice, true); });
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_EQ(feature->computeStatus(), Za::DcServer::eDcComputeFailed);
    EXPECT_NE(feature->statusMessage().find(L"[Modify, Compute]"), std::wstring::npos)
        << Zo::toUtf8(feature->statusMessage());
    EXPECT_NE(feature->statusMessage().find(L"VF_VOLUMETRIC_MODEL_NOT_FOUND"), std::wstring::npos)
        << Zo::toUtf8(feature->statusMessage());
    request([&] { timeline().suppress(*m_lattice, false); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(solidNow(), skinned);
}

TEST_F(ModifyModel, AWorkerWithoutAModelOrWithAnOffsetOutOfRangeChangesNothing) {
    struct Case {
        const char* name;
        bool withModel;
        double thickness;
        const wchar_t* message;
        const char* code;
    };
    // Each case breaks one thing: the first has a valid offset but no model, the second a real
    // model but a thickness of -1.
    const Case cases[] = {
        {"no model at the path", false, 1.5, L"Model not found.", ErrorCode::VolumetricModelNotFound},
        {"a negative thickness", true, -1, L"Failed graph mutator addDensityOffset.", ErrorCode::FailedAddingOffsets},
    };
    const std::string state = modelOf(view().body)->persistedState();
    // The body is hidden first so that a failed run which showed it would be noticed, and so that
    // the successful run at the end has something to change.
    request([&] { modelOf(view().body)->setBoundaryBodyVisibility(false); });
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        std::unique_ptr<VolFieldModifyModelWorker> made =
            failing.withModel ? worker(skin(failing.thickness))
                              : std::unique_ptr<VolFieldModifyModelWorker>(VolFieldModifyModelWorker::make());
        if (!failing.withModel)
            made->set({}, skin(failing.thickness));
        EXPECT_FALSE(DcVolFieldModifyModel::makeFromWorker(*made)) << "no feature";
        Zo::Status status;
        request([&] { made->execute(false, status); });
        // Asserted, because the entries are then read by index: the message, the step it happened
        // in, and the error code.
        ASSERT_EQ(status.entries().size(), 3u) << Zo::toUtf8(status.toString());
        EXPECT_EQ(status.entries()[0].text, failing.message);
        EXPECT_EQ(status.entries()[1].text, L"[Modify, Compute]");
        EXPECT_EQ(status.entries()[2].code, failing.code);
        EXPECT_EQ(modelOf(view().body)->persistedState(), state);
        EXPECT_FALSE(view().body->isVisible(nullptr)) << "the body stays hidden";
    }
    EXPECT_EQ(timeline().creationOrderFeatures().getAll().size(), 1u);

    Zo::Status status;
    // The same kind of worker with a valid offset, run without creating a feature. It shows that
    // the unchanged state and hidden body above come from the refusals, not from workers that
    // never change anything.
    run(worker(skin(1.5)), false, &status);
    EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    EXPECT_TRUE(view().body->isVisible(nullptr)) << "a run shows the body it changed";
    EXPECT_NE(modelOf(view().body)->persistedState(), state);
}

TEST_F(ModifyModel, AnEditByAWorkerWithoutAModelLeavesTheFeaturesReferences) {
    const Zo::StrongRef<DcVolFieldModifyModel> feature = modify(skin(1.5));
    ASSERT_TRUE(feature);
    std::unique_ptr<VolFieldModifyModelWorker> empty(VolFieldModifyModelWorker::make());
    // The worker carries a new offset of 3 but an empty path. The edit must be dropped as a whole:
    // the feature still finds its model, and the offset stays 1.5.
    empty->set({}, skin(3));
    request([&] { feature->workerToFeature(empty.get()); });
    Zo::Status status;
    EXPECT_EQ(feature->getVolFieldModel(status), modelOf(view().body)) << Zo::toUtf8(status.toString());
    DensityOffsetDesc stored;
    feature->densityOffsetDesc()->getData(stored);
    EXPECT_EQ(stored.getBaseOffset().value(), 1.5) << "the offset as it was";
}

} // namespace
} // namespace Test
