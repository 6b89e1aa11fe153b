// A design whose moved and turned bracket holds a solid body with a model, and the graph that the tests feed it.
#pragma once

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "VolField/FieldGraph/FieldNodeCatalogue.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Test {

class ModelOnBody : public Test::Assembly {
public:
    /// Lets go of what undo keeps, such as a body taken out of its list.
    void forgetHistory() { asset().history().clear(); }

    /// A body of a second component placed beside the bracket.
    Zo::ObjectPath bodyOfAnotherComponent() {
        const View design = view();
        m_other = Za::BrevantComponent::make(asset().segment(), L"Other");
        auto* occurrence = design.root->componentBaseInstances()->add(m_other.get(), RkGeMatrix3d());
        auto* body = Zo::BREP::Body::make(*m_other->bodies(), Zo::JVNInterface::createBlock(0, 5));
        return {design.rootOccurrence, design.root, design.root->componentBaseInstances(), occurrence, m_other.get(),
                m_other->bodies(),     body};
    }

protected:
    ModelOnBody() : m_model(ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath())) {
        asset().history().reset();
    }

    /// Feeds the volume graph as a lattice of constant density on the body's distance field.
    static void feedGraph(ZaVF::VolFieldModel& model, double density) {
        ZaVF::OruModelContext context = model.oruModelContext();
        orusdk::FieldGraph& graph = *context.volume->get_graph();
        ZaVF::GeomRefDesc body(model.getBoundaryBodyObjectPath(), "", "");
        // Under the key that every model registers its boundary body with, as the lattice builder does.
        ASSERT_TRUE(ZaVF::GraphMutators::ensureGeomRef(context, body, ZaVF::GraphMutators::boundaryBodyRefKey));
        auto distance =
            orusdk::create_field_node(context.context.get(), ZaVF::FieldNodeCatalogue::ReferencedGeometrySDF);
        ASSERT_TRUE(distance->node_properties().set("geometry", orusdk::OruUuid::from_string(body.getUuid())));
        auto constant = orusdk::create_field_node(context.context.get(), ZaVF::FieldNodeCatalogue::ConstantScalar);
        ASSERT_TRUE(constant->node_properties().set("value", density));
        for (const auto& [node, channel] : {std::pair{distance, orusdk::ChannelDescriptor::boundary_sdf()},
                                            std::pair{constant, orusdk::ChannelDescriptor::lattice_density()}}) {
            ASSERT_TRUE(graph.add_node(node).ok());
            ASSERT_TRUE(ZaVF::GraphMutators::addConnector(graph, *node, *graph.get_channel(channel)).ok());
        }
        EXPECT_TRUE(model.onGraphChanged(false, false));
    }

    /// The body's distance field as the model's volume evaluates it, in the body's coordinates.
    static double boundaryAt(const ZaVF::VolFieldModel& model, const oru::Vec3d& point) {
        const auto [outcome, field] = model.getOruVolume()->get_evaluator(orusdk::ChannelDescriptor::boundary_sdf());
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        return field ? field->evaluate_4d(point)[0] : NAN;
    }

    /// The constant that feeds the lattice density.
    static orusdk::PropertyMap& densityOf(const ZaVF::VolFieldModel& model) {
        const orusdk::FieldGraph& graph = *model.getOruVolume()->get_graph();
        const orusdk::Node* channel = graph.get_channel(orusdk::ChannelDescriptor::lattice_density());
        return graph.get_inputs_to_node(channel->get_uuid()).value.at(0)->node_properties();
    }

    static Zo::StrongRef<ZaVF::VolFieldModel> modelOf(Zo::Asset& asset) {
        return ZaVF::VolFieldModel::getVolFieldModelForBody(viewOf(asset).body);
    }

    Zo::StrongRef<ZaVF::VolFieldModel> m_model;

private:
    Zo::StrongRef<Za::BrevantComponent> m_other;
};

} // namespace Test
