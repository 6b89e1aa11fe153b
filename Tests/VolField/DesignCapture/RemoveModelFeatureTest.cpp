// The remove-model feature through the real timeline: the model taken out of the design and held, the same entity
// back when the timeline rolls back over the feature, and after undo, saving and opening.
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using DesignCapture::DcVolFieldRemoveModel;
using Za::DcServer::eDcComputeOk;

// Holds the lattice's model by strong reference from before the removal, so the tests can tell the
// same entity coming back from an equal copy.
class RemoveModel : public LatticeFeature {
protected:
    // Depends on the member order: `m_lattice` is declared first, so the lattice exists by the
    // time modelOf() looks for its model. Swapping the two declarations would look for the model
    // too early.
    RemoveModel() : m_lattice(createLattice(gyroid(view().bodyPath(), 0.4))), m_model(modelOf(view().body)) {}

    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }
    std::size_t featureCount() { return timeline().creationOrderFeatures().getAll().size(); }
    /// The feature as the remove-model request makes it, computed before the request ends.
    Zo::StrongRef<DcVolFieldRemoveModel> remove(const Zo::StrongRef<VolFieldModel>& model) {
        Zo::StrongRef<DcVolFieldRemoveModel> feature;
        // The result is assigned inside the request through the captured reference, and stays null
        // if make() returns null.
        request([&] { feature = DcVolFieldRemoveModel::make(view().bracket->fragment(), model); });
        return feature;
    }

    Zo::StrongRef<DcVolFieldCreateLattice> m_lattice;
    Zo::StrongRef<VolFieldModel> m_model;
};

TEST_F(RemoveModel, TakesTheModelOutAndRollingBackBringsTheSameModelBack) {
    ASSERT_TRUE(m_model);
    const std::string state = m_model->persistedState();
    const Zo::StrongRef<DcVolFieldRemoveModel> feature = remove(m_model);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(feature->name(), L"Remove Volumetric Model");
    EXPECT_TRUE(std::filesystem::is_regular_file(feature->timelineIconPath()));
    EXPECT_FALSE(modelOf(view().body)) << "the model left the design";
    EXPECT_FALSE(m_model->getParentModelsRoot());
    // The model is expected in one place at a time: in the body, or owned by the feature while
    // that is in effect. The loop below checks both sides of this swap.
    EXPECT_EQ(feature->getOwnedVolFieldModel(), m_model);

    // The second round shows that a roll back and forward leaves the feature able to hand over and
    // take back the model again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        request([&] { timeline().moveTimelineEnd(1); });
        EXPECT_EQ(modelOf(view().body), m_model) << "the same entity is back";
        EXPECT_FALSE(feature->getOwnedVolFieldModel());
        EXPECT_EQ(m_model->persistedState(), state);
        EXPECT_EQ(solidInBlock(*m_model), solidInBlock(*m_lattice->getOwnedVolFieldModel()));
        request([&] { timeline().moveTimelineEnd(2); });
        EXPECT_FALSE(modelOf(view().body));
        EXPECT_EQ(feature->getOwnedVolFieldModel(), m_model);
        EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    }

    // The lattice edited before it: computed again, then taken out again.
    request([&] { density(*m_lattice).update(0.6); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_lattice->statusMessage());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_FALSE(modelOf(view().body));
    // Deleting shows two things at once: the entity is still the original one, and its state
    // differs from the one saved at the start, so the edit wasn't lost while it was held.
    request([&] { timeline().deleteFeature(*feature); });
    EXPECT_EQ(modelOf(view().body), m_model) << "deleted, the feature gives the model back";
    EXPECT_NE(m_model->persistedState(), state) << "at the edited density";
}

TEST_F(RemoveModel, MakesNothingForANullModel) {
    // Counted beforehand, so that a feature left in the timeline by a refused call would show,
    // even though the call returned null.
    const std::size_t features = featureCount();
    EXPECT_FALSE(remove(nullptr));
    EXPECT_EQ(featureCount(), features);
    EXPECT_EQ(modelOf(view().body), m_model);
}

TEST_F(RemoveModel, UndoneSavedAndOpenedTheRemovedModelStillComesBack) {
    const std::string state = m_model->persistedState();
    ASSERT_TRUE(remove(m_model));
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(modelOf(view().body), m_model) << "undone, the same model in place";
    EXPECT_EQ(featureCount(), 1u);
    // The redo leaves the model removed, and this is the state that is then saved and opened.
    ASSERT_TRUE(asset().history().redo());
    EXPECT_FALSE(modelOf(view().body));

    const auto opened = reopen();
    const View openedView = viewOf(*opened);
    const auto& features = openedView.bracket->fragment()->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 2u);
    auto* feature = dynamic_cast<DcVolFieldRemoveModel*>(features[1].get());
    ASSERT_TRUE(feature);
    EXPECT_FALSE(modelOf(openedView.body)) << "opened as saved";
    // Taken before rolling back, to check that the model which returns to the body is the very one
    // the opened feature held.
    const Zo::StrongRef<VolFieldModel> held = feature->getOwnedVolFieldModel();
    ASSERT_TRUE(held);
    request([&] { openedView.bracket->fragment()->moveTimelineEnd(1); }, opened.get());
    EXPECT_EQ(modelOf(openedView.body), held) << "the held model comes back";
    // Against the first document the comparison is by state and by solid points, not by identity.
    // `m_model` can still be sampled here though it is out of its design, as the fixture holds it.
    EXPECT_EQ(held->persistedState(), state);
    EXPECT_EQ(solidInBlock(*held), solidInBlock(*m_model));
}

} // namespace
} // namespace Test
