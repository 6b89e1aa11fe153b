// The create-lattice feature through the real timeline: made in a request, edited, rolled, saved and opened, undone
// and redone, failed and mended; each time judged by the lattice that the model's volume evaluates.
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <regex>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using Za::DcServer::eDcComputeFailed;
using Za::DcServer::eDcComputeOk;

// The share of true samples, divided as doubles so that it is not truncated: three true out of
// four give 0.75. An empty vector gives 0.0 / 0.0, a NaN, and each check in expectGyroid then
// fails.
double share(const std::vector<bool>& solid) {
    return double(std::ranges::count(solid, true)) / double(solid.size());
}

// Each test starts from a design in which one request has already made a gyroid lattice of density
// 0.4 on the body. That creation is the first step in the undo history, so a test that edits once
// has two steps to undo. The base fixture is constructed before m_feature, which is why view() can
// be used in the initializer.
class CreateLattice : public LatticeFeature {
protected:
    CreateLattice() : m_feature(createLattice(gyroid(view().bodyPath(), 0.4))) {}

    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }
    /// The lattice is the gyroid of that density in 5 mm cells, and it fills the body.
    static void expectGyroid(const VolFieldModel& model, double density) {
        // Judged by sampling the evaluated volume, not by reading back the parameter, so a density
        // that was stored but not built would be noticed.
        const double solid = share(solidInBlock(model));
        EXPECT_NEAR(solid, gyroidShareInBlock(density, 5), 0.005);
        // These bounds do not depend on the expected share: a body left empty or filled solid
        // fails here even if the calculated value agreed with it.
        EXPECT_GT(solid, 0.05);
        EXPECT_LT(solid, 0.95);
    }

    Zo::StrongRef<DcVolFieldCreateLattice> m_feature;
};

// No request is opened here: the feature must already have computed when the fixture's own request
// returned.
TEST_F(CreateLattice, ComputesBeforeItsRequestEndsAndFillsTheBodyAsDescribed) {
    ASSERT_TRUE(m_feature);
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
    EXPECT_EQ(m_feature->name(), L"Create Volumetric Lattice");
    EXPECT_TRUE(m_feature->createsVolFieldModel());
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    // The body and the feature must lead to one and the same model object, not to two equal ones.
    EXPECT_EQ(m_feature->getOwnedVolFieldModel(), model);
    Zo::Status status;
    EXPECT_EQ(m_feature->getVolFieldModelPath(status).leaf(), model.get()) << "the reference names the model";
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    expectGyroid(*model, 0.4);
    EXPECT_EQ(model->persistedState(), model->getORUContextPersistedState()) << "the state is stored";
}

TEST_F(CreateLattice, AnEditedDensityRecomputesOnlyThisFeatureAndGivesWhatAFreshFeatureGives) {
    // A second lattice on another body serves as the control: its state is copied before the edit
    // and compared afterwards.
    const auto other = createLattice(gyroid(view().meshBodyPath(), 0.3, 2));
    ASSERT_TRUE(other);
    const Zo::StrongRef<VolFieldModel> otherModel = modelOf(view().meshBody);
    ASSERT_TRUE(otherModel);
    const std::string otherState = otherModel->persistedState();
    const std::wstring otherStatus = other->statusMessage();

    request([&] { density(*m_feature).update(0.6); });
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    EXPECT_EQ(model, m_feature->getOwnedVolFieldModel()) << "the same model is built again";
    expectGyroid(*model, 0.6);
    // Sampled now, because the undo loop below takes this lattice out of the design.
    const std::vector<bool> edited = solidInBlock(*model);
    EXPECT_EQ(modelOf(view().meshBody), otherModel);
    EXPECT_EQ(otherModel->persistedState(), otherState) << "the other lattice did not compute";

    // Undone back to the design without lattices, and made afresh at the edited density.
    while (asset().history().canUndo())
        ASSERT_TRUE(asset().history().undo());
    // The body must be bare again, or the fresh lattice would not be an independent build to
    // compare with.
    EXPECT_FALSE(modelOf(view().body));
    const auto fresh = createLattice(gyroid(view().bodyPath(), 0.6));
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(modelOf(view().body));
    // Compared sample by sample, which is stricter than expectGyroid: two different lattices can
    // fill the same share of the block.
    EXPECT_EQ(solidInBlock(*modelOf(view().body)), edited);
}

TEST_F(CreateLattice, RollingBackAndForwardKeepsTheSameModel) {
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    const std::string state = model->persistedState();
    // Position 0 puts the timeline's end before the only feature, and position 1 below puts it
    // after that feature again.
    request([&] { timeline().moveTimelineEnd(0); });
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_FALSE(model->getParentModelsRoot()) << "held by the feature, out of the design";
    EXPECT_EQ(m_feature->getOwnedVolFieldModel(), model);

    request([&] { timeline().moveTimelineEnd(1); });
    // The reference taken before the roll is compared by identity, so a newly built lattice of
    // equal shape would not pass.
    EXPECT_EQ(modelOf(view().body), model);
    EXPECT_EQ(model->persistedState(), state);
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk);
    expectGyroid(*model, 0.4);
}

TEST_F(CreateLattice, SavedAndOpenedItKeepsItsModelAndRecomputesOnAnEdit) {
    // Samples and state are both taken from the design in memory before it is reopened, as the
    // values that the opened copy must match.
    const std::vector<bool> saved = solidInBlock(*modelOf(view().body));
    const std::string state = modelOf(view().body)->persistedState();
    const auto opened = reopen();
    const View openedView = viewOf(*opened);
    const Zo::StrongRef<VolFieldModel> model = modelOf(openedView.body);
    ASSERT_TRUE(model);
    const auto& features = openedView.bracket->fragment()->creationOrderFeatures().getAll();
    // Fatal on a wrong count, since the next line indexes the first element.
    ASSERT_EQ(features.size(), 1u);
    auto* feature = dynamic_cast<DcVolFieldCreateLattice*>(features[0].get());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk);
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);
    EXPECT_EQ(solidInBlock(*model), saved);
    EXPECT_EQ(model->persistedState(), state) << "opening computes nothing, so the kernel state is the saved one";
    EXPECT_FALSE(opened->history().canUndo());

    // The opened design is passed explicitly, so that the request runs on it and not on the
    // fixture's own asset.
    request([&] { density(*feature).update(0.6); }, opened.get());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(modelOf(openedView.body), model);
    expectGyroid(*model, 0.6);
    request([&] { openedView.bracket->fragment()->moveTimelineEnd(0); }, opened.get());
    EXPECT_FALSE(modelOf(openedView.body)) << "the opened feature holds its model as the saved one did";
}

TEST_F(CreateLattice, UndoAndRedoRestoreTheFeatureAndItsLattice) {
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    // The history now holds two steps, the fixture's creation and this edit. The first undo brings
    // the density back from 0.6 to 0.4, and the second removes the feature itself.
    request([&] { density(*m_feature).update(0.6); });
    ASSERT_TRUE(asset().history().undo());
    // Exact equality is right for a double here: 0.4 is put back as it was, not calculated again.
    EXPECT_EQ(density(*m_feature).value(), 0.4);
    EXPECT_EQ(modelOf(view().body), model);
    expectGyroid(*model, 0.4);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_TRUE(timeline().creationOrderFeatures().getAll().empty());

    // Redo runs in the order of the original steps: this one brings back the feature with its
    // model, the next one the density of 0.6.
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(modelOf(view().body), model);
    ASSERT_TRUE(asset().history().redo());
    expectGyroid(*model, 0.6);
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk);
    // The timeline goes on from what redo restored.
    request([&] { density(*m_feature).update(0.5); });
    expectGyroid(*model, 0.5);
}

TEST_F(CreateLattice, AFailedComputeKeepsItsStatusAndRecoversOnceMended) {
    // A density of 1.5 is accepted as a parameter value and is refused only when the feature
    // computes.
    request([&] { density(*m_feature).update(1.5); });
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeFailed);
    EXPECT_EQ(m_feature->statusMessage(), L"DC: compute failed, invalid base model data!");
    EXPECT_FALSE(modelOf(view().body)) << "rolled back before it computed, and not built again";
    EXPECT_EQ(density(*m_feature).value(), 1.5) << "the feature keeps what the user entered";

    // Mended by a further edit, not by undo, so the feature has to recover from its failed state
    // by computing again.
    request([&] { density(*m_feature).update(0.5); });
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    EXPECT_EQ(model, m_feature->getOwnedVolFieldModel());
    expectGyroid(*model, 0.5);
}

TEST_F(CreateLattice, ALatticeReadWithoutItsBodyReferenceFailsItsRollForwardAndSaysWhy) {
    // Rolled back before saving, so that the altered file opens with the feature beyond the
    // timeline's end and rolling forward is what makes it compute.
    request([&] { timeline().moveTimelineEnd(0); });
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("good.vfd")).isOk());
    std::string document = readDocument(path("good.vfd"));
    const std::regex reference("\"boundaryBodyRef\": [0-9]+");
    // Checked first because regex_replace returns the text unchanged when nothing matches, and the
    // test would then open a sound design.
    ASSERT_TRUE(std::regex_search(document, reference));
    document = std::regex_replace(document, reference, "\"boundaryBodyRef\": null");
    // Only the document differs from the good file; its byte entries are carried over as they
    // were.
    writeDesign(path("altered.vfd"), document, byteEntriesOf(path("good.vfd")));
    Zo::Status status;
    const auto opened = Zo::DesignFile::open(path("altered.vfd"), status);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
    const View openedView = viewOf(*opened);
    auto* feature = dynamic_cast<DcVolFieldCreateLattice*>(
        openedView.bracket->fragment()->creationOrderFeatures().getAll().at(0).get());
    ASSERT_TRUE(feature);

    // The failure belongs here: the design opened successfully, and the missing reference matters
    // only once the feature is asked to compute.
    request([&] { openedView.bracket->fragment()->moveTimelineEnd(1); }, opened.get());
    EXPECT_EQ(feature->computeStatus(), eDcComputeFailed);
    EXPECT_THAT(feature->statusMessage(), testing::HasSubstr(L"Failed to find boundary body path."));
    EXPECT_FALSE(modelOf(openedView.body)) << "the model stays held by the feature";
}

} // namespace
} // namespace Test
