// A model on the solid body of the test assembly, and what graph tests read of its volume.
#pragma once

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Platform/Host/Component/Assembly.h"
#include "VolField/FieldGraph/FieldNodeCatalogue.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"

#include <gtest/gtest.h>

namespace Test {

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
