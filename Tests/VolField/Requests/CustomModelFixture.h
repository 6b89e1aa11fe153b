// Custom models made on the bodies of the test assembly as a client makes them: through the add-in's requests.
#pragma once

#include "Platform/Host/Base/Text.h"
#include "Platform/Kernel/Graph/FieldGraph.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/Requests/VolFieldDirectCreateCustomModelRequest.h"

namespace Test {

class CustomModelTest : public LatticeFeature {
protected:
    /// Runs a request through the host's request processor, destroys it and gives its status.
    static Zo::Status run(Zo::Request* request) {
        Zo::Status status;
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        request->destroy();
        return status;
    }

    /// The direct-create request on the body at the path; null, with the status, when it fails.
    Zo::StrongRef<ZaVF::DesignCapture::DcVolFieldCustomModel> directCreate(const Zo::ObjectPath& body,
                                                                           Zo::Status& status) {
        auto* request = ZaVF::VolFieldDirectCreateCustomModelRequest::make(&asset(), {.boundaryBody = body});
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        Zo::StrongRef<ZaVF::DesignCapture::DcVolFieldCustomModel> feature = request->getVolFieldCustomModel();
        request->destroy();
        return feature;
    }
    Zo::StrongRef<ZaVF::DesignCapture::DcVolFieldCustomModel> directCreate(const Zo::ObjectPath& body) {
        Zo::Status status;
        auto feature = directCreate(body, status);
        EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
        return feature;
    }

    /// The node that feeds the channel of the model's graph; null when none does.
    static orusdk::Node* feederOf(const orusdk::FieldGraph& graph, const orusdk::ChannelDescriptor& channel) {
        const orusdk::Node* node = graph.get_channel(channel);
        const auto connector = node ? graph.get_connector_to(node->get_uuid(), 0) : std::nullopt;
        return connector ? graph.get_node(connector->from_node) : nullptr;
    }
    static orusdk::Node* nodeNamed(const orusdk::FieldGraph& graph, const std::string& name) {
        const auto nodes = graph.get_nodes_by_name(name);
        return nodes.size() == 1 ? nodes[0] : nullptr;
    }

    /// The model's field at one point of the bracket's coordinates: negative inside.
    static float fieldAt(const ZaVF::VolFieldModel& model, const oru::Vec3f& point) {
        std::vector<oru::Vec3f> points{point};
        std::vector<float> values(1, NAN);
        const auto [outcome, field] = model.getOruVolume()->get_field();
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        if (field)
            field->evaluate(points, values);
        return values[0];
    }
};

} // namespace Test
