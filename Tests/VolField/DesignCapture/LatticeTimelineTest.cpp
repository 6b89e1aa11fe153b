// A lattice feature among the timeline's other operations: suppression, deletion, a body that disappears, and the
// dependencies that it declares to the other lattices of the design.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/FieldGraph/FieldNodeCatalogue.h"
#include "VolField/FieldGraph/GraphMutators.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using Za::DcServer::eDcComputeFailed;
using Za::DcServer::eDcComputeOk;

/// A solid-modelling feature that changed a body, as the host's features that move or replace a solid do.
class BodyEditFeature final : public Zo::Persisted<BodyEditFeature, Za::DesignCapture::DcFeature> {
public:
    static constexpr TypeInfo kType{.name = "Test::BodyEditFeature", .guid = "3F0B8E27-91C4-4D6A-B5E2-7A1C6D09F843"};
    using Persisted::Persisted;

    // The path is set before postCreation, so that the feature can already name its body from
    // getEntityObjectPaths when that call runs.
    static Zo::StrongRef<BodyEditFeature> make(Za::DesignCapture::DcDesignFragment& fragment,
                                               const Zo::ObjectPath& body) {
        Zo::StrongRef<BodyEditFeature> feature = new BodyEditFeature(fragment.nodes());
        feature->m_body = body;
        feature->postCreation();
        return feature;
    }
    bool needJVNModelTransaction() const override { return true; }
    // Names the body that the edit counts as changing; this is what ties the feature to one body
    // and not to another in the test of predecessors.
    void getEntityObjectPaths(const Zo::ObjectPath& /*path*/, std::vector<Zo::ObjectPath>& out) override {
        out.push_back(m_body);
    }
    // Does nothing, so the solid stays as it is: the tests need the feature's place in the
    // timeline and its body path, not a changed shape.
    void compute(Zo::Status& /*status*/) override {}
    void initializeMemberSet(unsigned /*version*/, Zo::MemberSet* /*set*/) {}

private:
    explicit BodyEditFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
    Zo::ObjectPath m_body;
};
// Made for the effect of its construction; no code here uses the name.
const Zo::Register<BodyEditFeature> bodyEditFeature;

class LatticeInTimeline : public LatticeFeature {
protected:
    // Members are initialised in the order of their declaration, so the lattice exists before its
    // model is looked up. With m_model declared first, the lookup would run on a body that has no
    // lattice yet.
    LatticeInTimeline() : m_feature(createLattice(gyroid(view().bodyPath(), 0.4))), m_model(modelOf(view().body)) {}

    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }
    // Compares addresses, so the caller must hold a reference to a node that may have been
    // deleted; otherwise the address could belong to another object by then. The cast to a
    // reference throws std::bad_cast if the nodes are not a managed group.
    bool inFragment(const Zo::Entity* node) {
        const auto& nodes = dynamic_cast<Zo::Managed::ManagedGroupEntity&>(*timeline().nodes()).children();
        return std::ranges::count(nodes, node, &Zo::StrongRef<Zo::Managed::ManagedEntity>::get) > 0;
    }

    Zo::StrongRef<DcVolFieldCreateLattice> m_feature;
    Zo::StrongRef<VolFieldModel> m_model;
};

// The model is compared by identity: m_model holds it while the body has none, and unsuppressing
// must put that same object back, not an equal one.
TEST_F(LatticeInTimeline, ASuppressedLatticeLeavesTheBodyEmptyAndComesBackWithTheSameModel) {
    ASSERT_TRUE(m_model);
    request([&] { timeline().suppress(*m_feature, true); });
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk);

    request([&] { timeline().suppress(*m_feature, false); });
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
    EXPECT_EQ(modelOf(view().body), m_model);
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::Lattice);
}

TEST_F(LatticeInTimeline, DeletingTheLatticeTakesItsModelAndItsDataNodes) {
    // Strong references taken before the deletion keep the nodes alive, so that their addresses
    // can still be looked for in the fragment.
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
    m_feature->getAllParameters(parameters);
    const Zo::StrongRef<DesignCapture::DcVolFieldBaseModelDesc> desc = m_feature->baseModelDesc();
    request([&] { timeline().deleteFeature(*m_feature); });
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_TRUE(timeline().creationOrderFeatures().getAll().empty());
    EXPECT_FALSE(inFragment(desc.get()));
    for (const auto& parameter : parameters)
        EXPECT_FALSE(inFragment(parameter.get()));
}

// The lattice is the one feature here, so an end at 0 rolls it back and an end at 1 rolls it
// forward. The body goes in between, in a request of its own, so the lattice meets the loss when
// it rolls forward.
TEST_F(LatticeInTimeline, ABodyGoneWhileTheLatticeWasRolledBackFailsItsRollForwardWithoutCrashing) {
    request([&] { timeline().moveTimelineEnd(0); });
    request([&] { view().bracket->bodies()->removeChild(view().body); });
    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_EQ(m_feature->computeStatus(), eDcComputeFailed);
    EXPECT_THAT(m_feature->statusMessage(), testing::HasSubstr(L"Failed to find boundary body path."));
    EXPECT_FALSE(m_model->getParentModelsRoot()) << "the model stays held by the feature";
    EXPECT_EQ(m_feature->getOwnedVolFieldModel(), m_model);
}

TEST_F(LatticeInTimeline, LatticesOnTwoBodiesDeclareNothingBetweenThem) {
    const auto second = createLattice(gyroid(view().meshBodyPath(), 0.3, 2));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->computeStatus(), eDcComputeOk) << Zo::toUtf8(second->statusMessage());
    // Both directions are checked, as a dependency declared by either lattice would tie the two
    // together.
    for (const auto& [feature, other] : {std::pair{m_feature, second}, std::pair{second, m_feature}}) {
        Za::DesignCapture::DcDependencies dependencies;
        feature->getPredecessors(dependencies);
        const auto& entries = dependencies.entries();
        EXPECT_TRUE(std::ranges::none_of(entries, [&](const auto& entry) { return entry.node.get() == other.get(); }));
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front().type, Za::DesignCapture::eDcDependencyInput) << "its body reference comes first";
        EXPECT_TRUE(entries.front().node) << "a creating lattice declares no model reference";
        // With no body edits in this timeline, each entry is an input.
        EXPECT_EQ(entries.size(), std::ranges::count_if(entries, [](const auto& entry) {
                      return entry.type == Za::DesignCapture::eDcDependencyInput;
                  }));
    }
}

// The timeline ends up as before, elsewhere, lattice, after. Just `before` is expected:
// `elsewhere` edits the other body, and `after` comes later than the lattice.
TEST_F(LatticeInTimeline, FollowsTheSolidModellingFeaturesBeforeItThatChangedItsBody) {
    Zo::StrongRef<BodyEditFeature> before, after, elsewhere;
    request([&] {
        before = BodyEditFeature::make(timeline(), view().bodyPath());
        elsewhere = BodyEditFeature::make(timeline(), view().meshBodyPath());
    });
    // Made after the edits, so that they come before it in the timeline.
    request([&] { timeline().deleteFeature(*m_feature); });
    const auto lattice = createLattice(gyroid(view().bodyPath(), 0.4));
    ASSERT_TRUE(lattice);
    request([&] { after = BodyEditFeature::make(timeline(), view().bodyPath()); });
    Za::DesignCapture::DcDependencies dependencies;
    lattice->getPredecessors(dependencies);
    std::vector<const Za::DesignCapture::DcNode*> followed;
    for (const auto& entry : dependencies.entries())
        if (entry.type == Za::DesignCapture::eDcDependencyBrepSequence)
            followed.push_back(entry.node.get());
    // Comparing whole vectors also catches a second entry for the same feature.
    EXPECT_EQ(followed, std::vector<const Za::DesignCapture::DcNode*>{before.get()});
}

} // namespace
} // namespace Test

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using DesignCapture::DcVolFieldCreateModelBase;

/// A body whose model so far holds only a texture: a constant feeding the texture density.
class LatticeOnTexture : public LatticeFeature {
protected:
    LatticeOnTexture() {
        request([&] {
            // No feature makes this model, so the timeline is still empty when a test adds its
            // lattice.
            m_model = VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath());
            OruModelContext context = m_model->oruModelContext();
            orusdk::FieldGraph& graph = *context.volume->get_graph();
            auto constant = orusdk::create_field_node(context.context.get(), FieldNodeCatalogue::ConstantScalar);
            // An ASSERT returns from the function it stands in, in a form that a constructor does
            // not allow; inside the lambda it compiles and leaves just the lambda.
            ASSERT_TRUE(constant->node_properties().set("value", 0.25));
            ASSERT_TRUE(graph.add_node(constant).ok());
            ASSERT_TRUE(GraphMutators::addConnector(graph, *constant,
                                                    *graph.get_channel(orusdk::ChannelDescriptor::voltex_density()))
                            .ok());
            // The graph was edited directly through the volume, so the model is told of the change
            // inside the same request.
            m_model->onGraphChanged(false, false);
        });
        m_textureState = m_model->persistedState();
    }

    Zo::StrongRef<VolFieldModel> m_model;
    std::string m_textureState;
};

// The type goes from Texture to LatticeAndTexture and follows the roll: the model outlives the
// rollback because the lattice did not create it, and loses just the lattice's part.
TEST_F(LatticeOnTexture, AddsItsLatticeToTheModelAndRollsTheModelsStateBackAndForward) {
    ASSERT_EQ(m_model->getModelType(), VolFieldModelType::Texture);
    const auto feature = createLattice(gyroid(view().bodyPath(), 0.4));
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_FALSE(feature->createsVolFieldModel());
    EXPECT_EQ(modelOf(view().body), m_model) << "the lattice joins the model that was there";
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::LatticeAndTexture);
    EXPECT_EQ(DcVolFieldCreateModelBase::findCreateFeatureForModel(m_model.get()), feature.get());
    // A copy of the state with the lattice in; the roll forward must give the same text again.
    const std::string withLattice = m_model->persistedState();

    Za::DesignCapture::DcDesignFragment& timeline = *view().bracket->fragment();
    request([&] { timeline.moveTimelineEnd(0); });
    EXPECT_EQ(modelOf(view().body), m_model) << "the model stays in the design";
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::Texture);
    request([&] { timeline.moveTimelineEnd(1); });
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::LatticeAndTexture);
    EXPECT_EQ(m_model->getORUContextPersistedState(), withLattice);

    request([&] { density(*feature).update(0.6); });
    EXPECT_EQ(feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(m_model->getModelType(), VolFieldModelType::LatticeAndTexture) << "the texture is kept, once";
    // The texture's constant and the new density must both be in the state after the recompute, so
    // the lattice was rebuilt without dropping what it had joined.
    EXPECT_NE(m_model->persistedState().find("\"value\":0.25"), std::string::npos);
    EXPECT_NE(m_model->persistedState().find("\"value\":0.6"), std::string::npos);
}

} // namespace
} // namespace Test
