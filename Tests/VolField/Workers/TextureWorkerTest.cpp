// The texture worker run directly, as a request runs it outside the timeline: the models it takes its texture into
// and those it refuses, how it reports a refusal or a failed clearance, and what a preview leaves.
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"
#include "VolField/Workers/VolFieldTextureWorker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Test {
namespace {

using namespace ZaVF;

// Tests give each worker a texture description and, where needed, clearances, which are density
// offsets with a texture operand. Helpers that must succeed go through run; tests that expect a
// failure call execute themselves and read the status.
class TextureWorker : public Assembly {
protected:
    /// A worker for Perlin noise half a millimetre deep on the first face of the body at the path.
    static std::unique_ptr<VolFieldTextureWorker> worker(const Zo::ObjectPath& body, double depth = 0.5) {
        std::unique_ptr<VolFieldTextureWorker> made(VolFieldTextureWorker::make());
        Zo::ObjectPath face = body;
        // One test passes an empty path. Without a solid body at its end there is no face to name,
        // so the face path stays a copy of the body path.
        if (const auto* solid = dynamic_cast<Zo::BREP::Body*>(body.leaf()))
            face.setLeafQualifier(Zo::BREP::Body::qualifierOf(solid->getEntityPtr()->faces().front()));
        made->getTextureDesc() = TextureDesc(GeomRefDesc(body, "", ""), {GeomRefDesc(face, "", "")},
                                             TextureDesc::TexturePattern(0), depth, {2, 2, 2}, {}, {});
        return made;
    }
    // The operand is a parameter so that a test can also pass a value that the worker cannot
    // build.
    static DensityOffsetDesc clearance(const Zo::ObjectPath& body, DensityOffsetDesc::Operand operand) {
        return DensityOffsetDesc(0.5, 0.5, DensityOffsetDesc::Cosine, 1.0, operand, false, true,
                                 {GeomRefDesc(body, "", "")});
    }
    // A failed ASSERT returns from this helper only, and the calling test goes on. It also needs a
    // function that returns void, so the helper has no result to hand back.
    static void run(VolFieldWorkerBase& worker, bool preview = false) {
        Zo::Status status;
        worker.execute(preview, status);
        ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    }

    static std::vector<std::wstring> texts(const Zo::Status& status) {
        std::vector<std::wstring> out;
        for (const auto& entry : status.entries())
            out.push_back(entry.text);
        return out;
    }
    static std::wstring message(const char* code) { return Za::BrevantErrorInterface::getErrorMessage(code); }

    /// A new block in the bracket, so that each model has a body of its own.
    Zo::ObjectPath newBlock() {
        Zo::BREP::Body::make(*view().bracket->bodies(), Zo::JVNInterface::createBlock(0, 10));
        View parts = view();
        // The new block is the last in the list, and only this copy of the view names it.
        parts.body = parts.bracket->bodies()->allBodies().back();
        return parts.bodyPath();
    }
    static void latticeOn(const Zo::ObjectPath& body) {
        const std::unique_ptr<VolFieldCreateLatticeWorker> lattice(VolFieldCreateLatticeWorker::make());
        lattice->getBaseModelDesc() =
            BaseModelDesc(GeomRefDesc(body, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.4, {5, 5, 5},
                          {}, {}, BaseModelDesc::CellDimensions);
        // Run without preview, so the lattice's state is stored and the body counts as occupied
        // for a later worker.
        run(*lattice);
    }
};

TEST_F(TextureWorker, TakesItsTextureIntoALatticeOnlyModelAndRefusesEveryOtherModel) {
    // The first text is for a normal run and the second for a preview. The code is the same for
    // both.
    const std::wstring onBody = L"Failed to create, boundary body already has a Volumetric Texture Model.";
    const std::wstring existing = L"Failed to create: this body has an existing Volumetric Texture Model.";
    const std::wstring code = message(ErrorCode::BoundaryBodyAlreadyHasModel);
    struct Case {
        const char* name;
        // Prepares the body before the worker under test runs, and has to leave a model on it.
        std::function<void(const Zo::ObjectPath&)> model;
        bool preview;
        /// Empty when the texture is taken in.
        std::vector<std::wstring> entries;
    };
    const auto texture = [](const Zo::ObjectPath& body) { run(*worker(body)); };
    const auto both = [](const Zo::ObjectPath& body) {
        latticeOn(body);
        run(*worker(body));
    };
    // Makes a model with neither lattice nor texture. It is refused like a textured one, with the
    // same text about a Texture Model.
    const auto empty = [](const Zo::ObjectPath& body) { VolFieldModel::ensureVolFieldModelForBodyPath(body); };
    // Only the plain lattice has no entries: its model goes from Lattice to LatticeAndTexture.
    // With a texture there as well, the same lattice is refused.
    const Case cases[] = {
        {"a lattice", [](const Zo::ObjectPath& body) { latticeOn(body); }, false, {}},
        {"a texture", texture, false, {onBody, L"[Create Compute]", code}},
        {"a texture, in preview", texture, true, {existing, L"[Create Compute]", code}},
        {"a lattice and a texture", both, false, {onBody, L"[Create Compute]", code}},
        {"an empty model", empty, false, {onBody, L"[Create Compute]", code}},
        {"an empty model, in preview", empty, true, {existing, L"[Create Compute]", code}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Zo::ObjectPath body = newBlock();
        test.model(body);
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body.leaf());
        ASSERT_TRUE(model);
        // Copied before the run, since a refusal must leave exactly this text behind.
        const std::string state = model->persistedState();
        const auto texturing = worker(body);
        Zo::Status status;
        texturing->execute(test.preview, status);
        EXPECT_EQ(texts(status), test.entries);
        // An empty list of entries marks the case that succeeds; the others must name no model at
        // all.
        if (test.entries.empty()) {
            EXPECT_EQ(texturing->getCreatedVFModel(), model) << "the lattice's model is built on";
            EXPECT_EQ(model->getModelType(), VolFieldModelType::LatticeAndTexture);
        } else {
            EXPECT_FALSE(texturing->getCreatedVFModel());
            EXPECT_EQ(model->persistedState(), state) << "the refused model is left as it was";
        }
    }
}

TEST_F(TextureWorker, WithoutABodyReportsTheTagAloneAndTouchesNothing) {
    const auto texturing = worker({});
    Zo::Status status;
    texturing->execute(false, status);
    EXPECT_EQ(texts(status), std::vector<std::wstring>{L"[Create Compute]"});
    EXPECT_EQ(status.entries()[0].code, "");
    EXPECT_FALSE(texturing->getCreatedVFModel());
    // Nothing in this test has made a model before, so a root found here could come only from the
    // refused run.
    EXPECT_FALSE(VolFieldModelsRoot::get(view().bracket)) << "no models root was made";
}

TEST_F(TextureWorker, RebuildingATextureModelStartsItsGraphAgain) {
    const auto first = worker(view().bodyPath(), 0.5);
    run(*first);
    const Zo::StrongRef<VolFieldModel> model = first->getCreatedVFModel();
    ASSERT_TRUE(model->removeFromParent()) << "as the feature's roll back takes it out";
    const auto again = worker(view().bodyPath(), 0.75);
    // The second run fills the same model object, so references to it held elsewhere stay valid.
    again->setCreatedVFModel(model);
    run(*again);
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(view().body), model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Texture);
    // The texture's depth is stored under "offset". The text for 0.75 does not contain the text
    // for 0.5, so the two searches cannot be mistaken for each other.
    EXPECT_NE(model->persistedState().find("\"offset\":0.75"), std::string::npos);
    EXPECT_EQ(model->persistedState().find("\"offset\":0.5"), std::string::npos) << "nothing of the first graph stays";
}

TEST_F(TextureWorker, ARangeCheckRefusesWhatADirectRunLeavesOut) {
    struct Case {
        const char* name;
        double depth;
        double clearanceThickness;
    };
    // Each case has one bad value: depth -0.1 with a clearance of 0.5, then depth 0.5 with a
    // clearance of -1. Either is enough to stop the run.
    for (const Case& test : {Case{"a negative depth", -0.1, 0.5}, Case{"a negative clearance", 0.5, -1}}) {
        SCOPED_TRACE(test.name);
        const Zo::ObjectPath body = newBlock();
        const auto texturing = worker(body, test.depth);
        DensityOffsetDesc cleared = clearance(body, DensityOffsetDesc::TextureClearance);
        // Replaces the 0.5 that the helper sets, so the first case keeps a valid clearance and the
        // second gets the negative one.
        cleared.setBaseOffset(test.clearanceThickness);
        texturing->getDensityOffsetDescs().push_back(cleared);
        Zo::Status status;
        texturing->executeWithRangeCheck(false, status);
        ASSERT_EQ(status.entries().size(), 1u);
        EXPECT_EQ(status.entries()[0].code, ErrorCode::GeneralRangeCheckError);
        EXPECT_FALSE(VolFieldModel::getVolFieldModelForBody(body.leaf())) << "execute never ran";
    }
    const Zo::ObjectPath body = newBlock();
    const auto direct = worker(body);
    DensityOffsetDesc invalid = clearance(body, DensityOffsetDesc::TextureClearance);
    // A peak of 2 is out of range. The direct run leaves this clearance out without an entry in
    // the status and still builds the texture.
    invalid.setPeakDensity(2);
    direct->getDensityOffsetDescs() = {invalid};
    run(*direct);
    EXPECT_EQ(direct->getCreatedVFModel()->getModelType(), VolFieldModelType::Texture) << "the clearance is skipped";
}

TEST_F(TextureWorker, AFailedClearanceStopsTheOthersAndLeavesTheStoredStateAsItWas) {
    const auto texturing = worker(view().bodyPath());
    // The bad operand stands between two good clearances, so the test can tell stopping at the
    // failure from carrying on. The value 7 is not skipped like an out-of-range peak; it reaches
    // the graph step and fails there.
    texturing->getDensityOffsetDescs() = {clearance(view().bodyPath(), DensityOffsetDesc::TextureClearance),
                                          clearance(view().bodyPath(), DensityOffsetDesc::Operand(7)),
                                          clearance(view().bodyPath(), DensityOffsetDesc::TextureClearance)};
    Zo::Status status;
    texturing->execute(false, status);
    EXPECT_EQ(texts(status),
              (std::vector<std::wstring>{L"Failed graph mutator addDensityOffset for texture.", L"[Create Compute]",
                                         message(ErrorCode::FailedAddingClearances)}));
    EXPECT_EQ(status.entries().back().code, ErrorCode::FailedAddingClearances);
    const Zo::StrongRef<VolFieldModel> model = texturing->getCreatedVFModel();
    ASSERT_TRUE(model) << "the model made stays named";
    // Storing comes after the clearances, so a failure among them leaves a live graph on the model
    // but no stored state.
    EXPECT_TRUE(model->persistedState().empty()) << "the graph was not stored";
    // Building a clearance writes the id of its registered geometry back into the description. An
    // id that is still empty shows that this clearance was not reached.
    EXPECT_TRUE(texturing->getDensityOffsetDescs()[2].getGeomRefs()[0].getUuid().empty()) << "the third never ran";
}

TEST_F(TextureWorker, AnUnknownPatternFailsAsTheTexture) {
    const auto texturing = worker(view().bodyPath());
    // The pattern has a name in the enumeration, yet creating the texture fails for it. The error
    // therefore names createTexture and not a clearance.
    texturing->getTextureDesc().setPattern(TextureDesc::Stripe);
    Zo::Status status;
    texturing->execute(false, status);
    EXPECT_EQ(texts(status), (std::vector<std::wstring>{L"Failed graph mutator createTexture.", L"[Create Compute]",
                                                        message(ErrorCode::FailedToCreateTexture)}));
}

TEST_F(TextureWorker, APreviewBuildsTheLiveGraphAndLeavesTheStoredStateAsItWas) {
    const auto texturing = worker(view().bodyPath());
    // The helper already asserts that the status is ok, so only the model is left to check.
    run(*texturing, true);
    const Zo::StrongRef<VolFieldModel> model = texturing->getCreatedVFModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Texture);
    // The type is read as Texture although nothing is stored, so a preview can be seen in the live
    // graph without changing what is saved.
    EXPECT_TRUE(model->persistedState().empty());
}

} // namespace
} // namespace Test
