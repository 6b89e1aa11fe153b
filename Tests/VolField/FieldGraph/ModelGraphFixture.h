// A model on the solid body of the test assembly, and what graph tests read of its volume.
#pragma once

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "VolField/FieldGraph/FieldNodeCatalogue.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"

#include <gtest/gtest.h>

namespace Test {

/// The nodes of the kind in the graph, in the order they were added.
inline std::vector<orusdk::Node*> nodesOfKind(const orusdk::FieldGraph& graph, const orusdk::NodeDescription& kind) {
    std::vector<orusdk::Node*> nodes;
    for (orusdk::Node* node : graph.get_nodes())
        if (node->get_type_info().uuid == kind.type_info.uuid)
            nodes.push_back(node);
    return nodes;
}

/// The node connected to the input; null when it is open.
inline const orusdk::Node* feederOf(const orusdk::FieldGraph& graph, const orusdk::Node& node, int input = 0) {
    const auto connector = graph.get_connector_to(node.get_uuid(), input);
    return connector ? graph.get_node(connector->from_node) : nullptr;
}

class ModelGraph : public Assembly {
protected:
    ModelGraph()
        : m_model(ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath())),
          m_context(m_model->oruModelContext()) {}

    /// A block from `low` to `high` in the bracket, after its other bodies, and its path.
    Zo::ObjectPath addBlock(const RkGePoint3d& low, const RkGePoint3d& high) {
        Za::BrevantComponent* bracket = view().bracket;
        Zo::BREP::Body::make(*bracket->bodies(), Zo::JVNInterface::createBlock(low, high));
        View parts = view();
        parts.body = bracket->bodies()->allBodies().back();
        return parts.bodyPath();
    }
    /// Reads the model on the body at the path, made when it has none, in place of the fixture's.
    void useModelOn(const Zo::ObjectPath& body) {
        m_model = ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(body);
        m_context = m_model->oruModelContext();
    }

    orusdk::FieldGraph& volumeGraph() { return *m_context.volume->get_graph(); }
    orusdk::Node& channel(const orusdk::ChannelDescriptor& descriptor) {
        return *volumeGraph().get_channel(descriptor);
    }

    /// A solid cube from 0 to `side` in the bracket, beside its other bodies, which becomes the model's body.
    Zo::ObjectPath makeCubeModel(double side) {
        Za::BrevantComponent* bracket = view().bracket;
        Zo::BREP::Body::make(*bracket->bodies(), Zo::JVNInterface::createBlock(0, side));
        View parts = view();
        parts.body = bracket->bodies()->allBodies().back();
        const Zo::ObjectPath path = parts.bodyPath();
        m_model = ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(path);
        m_context = m_model->oruModelContext();
        return path;
    }

    /// The face of the solid at `body` through which `point` lies, in the body's coordinates: the one face whose
    /// distance there is nought. An empty path when there is none.
    Zo::ObjectPath faceThrough(const Zo::ObjectPath& body, const oru::Vec3d& point) {
        const auto* solid = dynamic_cast<Zo::BREP::Body*>(body.leaf());
        for (const FACE* face : solid ? solid->getEntityPtr()->faces() : std::span<FACE* const>{}) {
            Zo::ObjectPath path = body;
            path.setLeafQualifier(Zo::BREP::Body::qualifierOf(face));
            const auto field = std::dynamic_pointer_cast<orusdk::ObservableReferenceSDF>(
                m_context.refStore->getRef(m_context.refStore->ensureRefFromObjectPath(path, 0)));
            if (field && std::abs(field->geom()->getSDF(std::nullopt)(point)) < 1e-6)
                return path;
        }
        return {};
    }

    /// A constant added to the volume graph.
    std::shared_ptr<orusdk::Node> constant(double value) {
        auto node = orusdk::create_field_node(m_context.context.get(), ZaVF::FieldNodeCatalogue::ConstantScalar);
        EXPECT_TRUE(node->node_properties().set("value", value));
        EXPECT_TRUE(volumeGraph().add_node(node).ok());
        return node;
    }

    /// The channel's value at a point, through the kernel's evaluator.
    double valueAt(const orusdk::ChannelDescriptor& descriptor, const oru::Vec3d& point) {
        const auto [outcome, field] = m_context.volume->get_evaluator(descriptor);
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        return field ? field->evaluate_4d(point)[0] : NAN;
    }

    Zo::StrongRef<ZaVF::VolFieldModel> m_model;
    ZaVF::OruModelContext m_context;
};

} // namespace Test
