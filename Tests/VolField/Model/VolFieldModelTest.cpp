// A model on the solid body of a moved and turned occurrence: its kernel state across graph changes, save and open,
// undo and redo.
#include "VolField/Model/VolFieldModel.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Tests/VolField/Model/ModelOnBody.h"
#include "VolField/FieldGraph/FieldNodeCatalogue.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/OccurrencePathMember.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace ZaVF;
using Test::ModelOnBody;

// Two things are told apart here: the kernel objects, which exist as soon as the model does, and
// the persisted state, which stays empty until a graph change is stored. Later tests rely on that
// empty state as the starting point.
TEST_F(ModelOnBody, StartsWithAnEmptyVolumeAndNoStoredState) {
    ASSERT_TRUE(m_model);
    EXPECT_EQ(m_model->getParentModelsRoot(), VolFieldModelsRoot::get(view().bracket));
    EXPECT_EQ(m_model->getBoundaryEntity(), view().body);
    ASSERT_TRUE(m_model->getOruContext());
    ASSERT_TRUE(m_model->getOruVolume());
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::None);
    EXPECT_TRUE(m_model->persistedState().empty());
    EXPECT_TRUE(m_model->getBoundaryBodyObjectPath().compareOnlyStack(view().bodyPath()));
    EXPECT_EQ(m_model->getModelOccurrencePath().transform(), Zo::Comp::OccurrencePath(view().bodyPath()).transform());
    const Zo::ObjectPath modelPath = m_model->getModelObjectPath();
    EXPECT_EQ(modelPath.leaf(), m_model.get());
    // The entry just before the leaf is the model's owner, so with the model at size - 1 the
    // models root must sit at size - 2.
    EXPECT_EQ(modelPath.stack()[modelPath.size() - 2].get(), m_model->getParentModelsRoot().get());
}

TEST_F(ModelOnBody, KeepsTheSameStateThroughSaveAndOpen) {
    feedGraph(*m_model, 0.4);
    // The steps and light mode are set to values other than the 256 and 2 that a reopened model
    // reports, so the test would notice if either began to be stored.
    m_model->setRenderingOptions({.volumeRes = 32, .cellRes = 48, .steps = 100, .lightMode = 1});
    const std::string state = m_model->persistedState();
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::Lattice);

    auto opened = reopen();
    const Zo::StrongRef<VolFieldModel> model = modelOf(*opened);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->persistedState(), state);
    ASSERT_TRUE(model->getOruContext());
    EXPECT_EQ(model->getORUContextPersistedState(), state);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_EQ(model->creationIndex(), 1u);
    EXPECT_TRUE(model->getBoundaryBodyObjectPath().compareOnlyStack(viewOf(*opened).bodyPath()));
    EXPECT_EQ(model->getModelOccurrencePath().transform(), placement());
    // Compared exactly, not within a tolerance: the reopened model must evaluate the very same
    // boundary as the live one at each point.
    for (const oru::Vec3d& point : {oru::Vec3d{5, 5, 5}, oru::Vec3d{-3, 4, 2}, oru::Vec3d{5, 5, 18}})
        EXPECT_EQ(boundaryAt(*model, point), boundaryAt(*m_model, point)) << "the body resolves through the store";
    // Equality alone would also hold if both models gave the same wrong value, so one point is
    // pinned to a known number.
    EXPECT_NEAR(boundaryAt(*model, {5, 5, 5}), -5, 1e-4);

    const VolFieldModel::RenderingOptions options = model->getRenderingOptions();
    EXPECT_EQ(options.volumeRes, 32);
    EXPECT_EQ(options.cellRes, 48);
    EXPECT_EQ(options.steps, 256) << "only the resolutions are stored";
    EXPECT_EQ(options.lightMode, 2);
}

// No graph is fed before the save, so the stored state is still empty. Opening must cope with that
// and still provide a volume, rather than treat the empty text as a failed load.
TEST_F(ModelOnBody, AModelSavedBeforeItsFirstGraphChangeOpensEmpty) {
    auto opened = reopen();
    const Zo::StrongRef<VolFieldModel> model = modelOf(*opened);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->getOruVolume());
    EXPECT_EQ(model->getModelType(), VolFieldModelType::None);
}

TEST_F(ModelOnBody, UndoAndRedoBringBackTheStateAndTheLiveGraph) {
    undoStep([&] { feedGraph(*m_model, 0.4); });
    const std::string first = m_model->persistedState();
    undoStep([&] {
        // A failing ASSERT leaves only this lambda, not the test. The change is then never
        // reported, and the ASSERT_NE below stops the test.
        ASSERT_TRUE(densityOf(*m_model).set("value", 0.7));
        // Setting the property touches the live graph alone; this call stores the result, so the
        // undo step has a changed state to record.
        m_model->onGraphChanged(false, false);
    });
    const std::string second = m_model->persistedState();
    ASSERT_NE(first, second);

    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(m_model->persistedState(), first);
    // persistedState is what the model stored, while getORUContextPersistedState reads the live
    // kernel context. Undo has to bring back both, or the next stored change would start from the
    // wrong graph.
    EXPECT_EQ(m_model->getORUContextPersistedState(), first) << "the live objects follow the stored state";
    // The second undo goes back past feedGraph, to the empty state, where the model type must fall
    // back to None as well.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_TRUE(m_model->persistedState().empty());
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::None);

    ASSERT_TRUE(asset().history().redo());
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(m_model->persistedState(), second);
    EXPECT_EQ(m_model->getORUContextPersistedState(), second);
    EXPECT_NEAR(boundaryAt(*m_model, {5, 5, 5}), -5, 1e-4);
}

TEST_F(ModelOnBody, APreviewChangesOnlyTheLiveGraph) {
    feedGraph(*m_model, 0.4);
    const std::string stored = m_model->persistedState();
    ASSERT_TRUE(densityOf(*m_model).set("value", 0.9));

    // The second argument marks a preview: the call succeeds, yet the stored state keeps the
    // density 0.4 while the live graph already holds 0.9.
    EXPECT_TRUE(m_model->onGraphChanged(false, true));
    EXPECT_EQ(m_model->persistedState(), stored);
    // The property is not set again. The 0.9 left by the preview is what gets stored now, which
    // shows that the preview did not discard it.
    EXPECT_TRUE(m_model->onGraphChanged(false, false));
    EXPECT_NE(m_model->persistedState(), stored);
    EXPECT_EQ(m_model->persistedState(), m_model->getORUContextPersistedState());
}

TEST_F(ModelOnBody, RebuildsItsObjectsOnlyWhenForcedOrTheStateDiffers) {
    feedGraph(*m_model, 0.4);
    const std::string state = m_model->persistedState();
    // Taken to compare identity. A rebuilt context serializes to the same text, so comparing
    // states would not reveal a rebuild.
    const auto context = m_model->getOruContext();
    const auto volume = m_model->getOruVolume();

    // The state matches what the model already has and nothing is forced, so the call reports
    // success and keeps the same objects. Pointers held by callers survive this case but not the
    // forced one below.
    EXPECT_TRUE(m_model->createORUContextFromPersistedState(state, false));
    EXPECT_EQ(m_model->getOruContext(), context);
    EXPECT_EQ(m_model->getOruVolume(), volume);

    EXPECT_TRUE(m_model->createORUContextFromPersistedState(state, true));
    EXPECT_NE(m_model->getOruContext(), context);
    EXPECT_NE(m_model->getOruVolume(), volume);
    EXPECT_EQ(m_model->persistedState(), state);

    EXPECT_TRUE(m_model->onGraphChanged(true, false));
    EXPECT_EQ(m_model->persistedState(), state) << "rebuilt from what it stored, it stores the same";
    EXPECT_NEAR(boundaryAt(*m_model, {5, 5, 5}), -5, 1e-4);
}

TEST_F(ModelOnBody, RefusesAnEmptyStateAndDropsItsObjectsForOneTheKernelRefusesUntilLoadedAgain) {
    feedGraph(*m_model, 0.4);
    const auto context = m_model->getOruContext();
    {
        // The recorder lives in its own block, so the alert expected here is counted apart from
        // the one expected further down.
        const Zo::AlertRecorder alerts;
        // Even when forced, an empty state is refused before the present objects are touched. The
        // test also pins the text of the failed condition, so rewording that condition means
        // changing the expectation too.
        EXPECT_FALSE(m_model->createORUContextFromPersistedState("", true));
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].expression, "!oruStateJSON.empty()");
    }
    EXPECT_EQ(m_model->getOruContext(), context) << "an empty state changes nothing";

    // Not forced, but the text differs from the current state, so a rebuild is tried. When it
    // fails, the model is left with no context and no volume instead of its former ones.
    EXPECT_FALSE(m_model->createORUContextFromPersistedState("{ not json", false));
    EXPECT_FALSE(m_model->getOruContext());
    EXPECT_FALSE(m_model->getOruVolume());
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::None);
    {
        const Zo::AlertRecorder alerts;
        // With no context to serialize, the result is an empty string and one alert, not a crash.
        EXPECT_TRUE(m_model->getORUContextPersistedState().empty());
        EXPECT_EQ(alerts.alerts().size(), 1u);
    }
    // The refused text never replaced the persisted state, so loading again rebuilds the lattice
    // from it.
    EXPECT_TRUE(m_model->ensureLoadingCompleted()) << "the stored state is still the good one";
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::Lattice);
}

TEST_F(ModelOnBody, AnOlderCellPatternStateIsStoredConvertedAtOnce) {
    // The older state is built in a context of its own, apart from the model's, and handed over
    // only as text.
    orusdk::Context older;
    const auto cells = std::make_shared<orusdk::CellPatternVolume>(&older);
    ASSERT_TRUE(orusdk::OruSdkObjectFactory::register_instance(&older, cells).ok());
    orusdk::FieldGraph& graph = *cells->get_graph();
    const auto constant = orusdk::create_field_node(&older, FieldNodeCatalogue::ConstantScalar);
    // A density of 0.3 differs from the 0.4 that feedGraph is given elsewhere, so finding it after
    // the conversion shows that it came from this graph.
    ASSERT_TRUE(constant->node_properties().set("value", 0.3));
    ASSERT_TRUE(graph.add_node(constant).ok());
    ASSERT_TRUE(
        GraphMutators::addConnector(graph, *constant, *graph.get_channel(orusdk::ChannelDescriptor::lattice_density()))
            .ok());
    const std::string state = older.serialize_to_json();

    ASSERT_TRUE(m_model->createORUContextFromPersistedState(state, false));
    ASSERT_TRUE(m_model->getOruVolume());
    EXPECT_EQ(m_model->getOruContext()->get_volumes().size(), 1u) << "the older volume is gone";
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_TRUE(densityOf(*m_model).get("value") == orusdk::PropertyValue(0.3)) << "the graph came across";
    // The converted form is stored during the load itself, with no onGraphChanged call, so the
    // stored and live states agree straight away.
    EXPECT_NE(m_model->persistedState(), state);
    EXPECT_EQ(m_model->persistedState(), m_model->getORUContextPersistedState());
}

TEST_F(ModelOnBody, SwitchesTheHalvesOfItsVolumeAsItsGraphIsFed) {
    EXPECT_TRUE(m_model->updateOruVolumeType());
    EXPECT_FALSE(m_model->getOruVolume()->lattice_enabled()) << "an empty graph switches nothing";
    feedGraph(*m_model, 0.4);
    // Switched on by hand so that the update has something to switch off. Only the lattice density
    // is fed, so the lattice half must end on and this one off.
    m_model->getOruVolume()->set_voltex_enabled(true);
    EXPECT_TRUE(m_model->updateOruVolumeType());
    EXPECT_TRUE(m_model->getOruVolume()->lattice_enabled());
    EXPECT_FALSE(m_model->getOruVolume()->voltex_enabled());
}

TEST_F(ModelOnBody, AMeshBodyPathEndsInTheMeshBodyWithItsClientType) {
    const auto model = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    ASSERT_TRUE(model);
    EXPECT_NE(model, m_model);
    const Zo::ObjectPath path = model->getBoundaryBodyObjectPath();
    // This comparison covers the stack only, so the client type of the leaf needs its own check.
    EXPECT_TRUE(path.compareOnlyStack(view().meshBodyPath()));
    EXPECT_EQ(path.leafClientType(), meshBodyClientType);
    EXPECT_EQ(model->creationIndex(), 2u);
}

TEST_F(ModelOnBody, SettingTheSameStoreRecordsNoChange) {
    const auto steps = asset().history().undoCount();
    m_model->setOruRefStore(m_model->getOruRefStore());
    EXPECT_EQ(asset().history().undoCount(), steps);
    // Also shows that the fixture's own setup leaves nothing to undo, so undo counts in these
    // tests start from the test's own steps.
    EXPECT_FALSE(asset().history().canUndo());
}

} // namespace

namespace {

TEST_F(ModelOnBody, MovesToAnotherBodyAndStartsAgainWhenAskedTo) {
    feedGraph(*m_model, 0.4);
    // The second argument asks for fresh graphs: the model was a lattice before the move and has
    // type None after it. Lookup by body must follow the move, finding the model under the new
    // body and no longer under the old one.
    ASSERT_TRUE(m_model->reinitialize(view().meshBodyPath(), true));
    EXPECT_EQ(m_model->getBoundaryEntity(), view().meshBody);
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(view().meshBody), m_model);
    EXPECT_FALSE(VolFieldModel::getVolFieldModelForBody(view().body));
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::None) << "its graphs start empty";

    // A refusal is not a rollback. The model has already taken the new boundary entity and lost
    // its models root, so a caller that gets false cannot count on the former placement.
    EXPECT_FALSE(m_model->reinitialize(Zo::ObjectPath{view().body}, false)) << "a path without a component";
    EXPECT_FALSE(m_model->getParentModelsRoot());
    EXPECT_EQ(m_model->getBoundaryEntity(), view().body);
}

TEST_F(ModelOnBody, ItsCreationIsUndoneAndRedoneAsOneStep) {
    // Held outside the step so that the model found after the redo can be compared with the one
    // first made; an equal copy would not do.
    Zo::StrongRef<VolFieldModel> made;
    undoStep([&] { made = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath()); });
    ASSERT_TRUE(made);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_FALSE(VolFieldModel::getVolFieldModelForBody(view().meshBody));
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(view().meshBody), made) << "the same model comes back";
}

/// Reads members as a file would whose references all name entities that were gone when it was saved.
class FileOfGoneEntities final : public Zo::LoadContext {
public:
    // Every reference resolves to null, so both stack entries of the stored path below come back
    // as gone.
    Zo::Entity* reference(const Zo::JSONNode& /*stored*/) override { return nullptr; }
    void bytes(const Zo::JSONNode& /*stored*/, std::vector<std::uint8_t>& /*bytes*/) override {}
    // Throwing lets the test tell a load that was refused from one that quietly gave an empty
    // path.
    [[noreturn]] void fail(const std::string& cause) override { throw std::runtime_error(cause); }
};

TEST(ModelOccurrencePath, ThroughAnEntityThatWasGoneWhenSavedReadsAsTheEmptyPath) {
    const auto stored = Zo::JSONNode::parse(R"({"stack": [3, 7], "clientType": 0})");
    ASSERT_TRUE(stored);
    FileOfGoneEntities file;
    Zo::Comp::OccurrencePath path(Zo::ObjectPath{nullptr});
    EXPECT_NO_THROW(Zo::MemberCodec<Zo::Comp::OccurrencePath>::load(path, *stored, file))
        << "the design opens, with a model whose body is gone";
    EXPECT_TRUE(path.empty());
    // The tolerance covers gone entities only. A stored value of the wrong kind, here a bare true,
    // must still be reported as a failure.
    EXPECT_THROW(Zo::MemberCodec<Zo::Comp::OccurrencePath>::load(path, Zo::JSONNode(true), file), std::runtime_error);
}

} // namespace

namespace {

TEST_F(ModelOnBody, RenamingToANameThatAnotherModelShowsStoresItsUniqueForm) {
    const auto second = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    ASSERT_TRUE(second);
    ASSERT_NE(second.get(), m_model.get());
    Zo::DataModel::IRenameTarget& first = *m_model;
    Zo::DataModel::IRenameTarget& other = *second;
    // The first model has not been renamed yet, so this asks for a name that nobody stored
    // explicitly, and it must still count as taken.
    other.rename(m_model->userName());
    EXPECT_EQ(second->userName(), m_model->userName() + L" (2)") << "a default name counts as shown";
    EXPECT_TRUE(first.rename(L"Lattice"));
    EXPECT_EQ(m_model->userName(), L"Lattice");
    // The first model now shows "Lattice", so the second one's request for the same name is stored
    // as "Lattice (2)". The suffix goes on the requested name, not on the second model's earlier
    // one.
    other.rename(L"Lattice");
    EXPECT_EQ(second->userName(), L"Lattice (2)");
}

} // namespace
