// The graph-editing and node-property requests on the graph of a custom model, through the host's request processor:
// what each changes in the kernel graph, and what a refused edit leaves.
#include "Tests/VolField/Requests/CustomModelFixture.h"
#include "VolField/Requests/VolFieldGraphAddNodeRequest.h"
#include "VolField/Requests/VolFieldGraphConnectRequest.h"
#include "VolField/Requests/VolFieldGraphDeleteNodeRequest.h"
#include "VolField/Requests/VolFieldGraphDisconnectRequest.h"
#include "VolField/Requests/VolFieldNodePropertyUpdateRequest.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using namespace ZaVF;
using Channel = orusdk::ChannelDescriptor;

// Each test starts from a custom model on the solid body, whose graph has a single connector: the
// body's distance feeding the boundary channel. The helpers make one request each, run it and hand
// back its status, so a test can compare the exact message.
class GraphEditRequests : public CustomModelTest {
protected:
    // The order matters: the model must exist before it can be looked up, and the graph is taken
    // from the model's volume.
    GraphEditRequests() {
        directCreate(view().bodyPath());
        m_model = modelOf(view().body);
        m_graph = m_model->getOruVolume()->get_graph();
    }

    Zo::Status addNode(const std::string& name, const std::string& kind) {
        return run(VolFieldGraphAddNodeRequest::make(&asset(), m_graph, m_model->getOruVolume(), name, kind));
    }
    Zo::Status connect(const orusdk::OruUuid& from, std::size_t out, const orusdk::OruUuid& to, std::size_t in) {
        return run(VolFieldGraphConnectRequest::make(&asset(), m_graph, from, out, to, in));
    }
    Zo::Status disconnect(const orusdk::OruUuid& from, std::size_t out, const orusdk::OruUuid& to, std::size_t in) {
        return run(VolFieldGraphDisconnectRequest::make(&asset(), m_graph, from, out, to, in));
    }
    // T is deduced from the argument and decides the type the property is sent as: 2 goes as an
    // int, 1.0 as a double. Text has to be wrapped in std::string, since a bare literal would
    // deduce a character array.
    template <class T>
    Zo::Status setProperty(const orusdk::OruUuid& node, const std::string& key, const T& value) {
        return run(VolFieldNodePropertyUpdateRequest<T>::make(&asset(), m_graph, node, key, value));
    }
    // The name must belong to a node in the graph, as the result of the lookup is dereferenced
    // unchecked.
    orusdk::OruUuid uuidOf(const std::string& name) { return nodeNamed(*m_graph, name)->get_uuid(); }
    orusdk::OruUuid boundary() { return m_graph->get_channel(Channel::boundary_sdf())->get_uuid(); }

    Zo::StrongRef<VolFieldModel> m_model;
    // Shared with the volume, so the tests see each edit directly in the graph that the requests
    // work on.
    std::shared_ptr<orusdk::FieldGraph> m_graph;
};

TEST_F(GraphEditRequests, AddNodeGivesTheNodeItsNameOnceAndRefusesUnknownKinds) {
    const std::size_t nodes = m_graph->get_nodes().size();
    EXPECT_TRUE(addNode("ball", "SphereSDF").isOk());
    ASSERT_TRUE(nodeNamed(*m_graph, "ball"));
    EXPECT_EQ(nodeNamed(*m_graph, "ball")->get_description().type_info.name, "SphereSDF");

    // The kind differs from that of the existing node, so it is the name alone that gets this
    // refused.
    EXPECT_EQ(addNode("ball", "BoxSDF").toString(), L"Duplicate node name");
    EXPECT_EQ(addNode("cube", "NoSuchKind").toString(), L"Invalid node type");
    // One addition succeeded and two were refused, so the count has grown by exactly one.
    EXPECT_EQ(m_graph->get_nodes().size(), nodes + 1);
    EXPECT_EQ(m_model->getOruVolume()->get_graph(), m_graph) << "the model is not told: the client tells it";
}

TEST_F(GraphEditRequests, ConnectReplacesTheConnectionIntoAnInputAndKeepsItWhenItCannotConnect) {
    // Read before anything is reconnected, because afterwards the channel's feeder is the new node
    // and the body could no longer be found this way.
    const orusdk::OruUuid body = feederOf(*m_graph, Channel::boundary_sdf())->get_uuid();
    ASSERT_TRUE(addNode("ball", "SphereSDF").isOk());
    ASSERT_TRUE(addNode("paint", "ConstantColor").isOk());

    // No disconnect comes first: an input holds one connection, and connecting to it again drops
    // the old one.
    EXPECT_TRUE(connect(uuidOf("ball"), 0, boundary(), 0).isOk());
    EXPECT_EQ(feederOf(*m_graph, Channel::boundary_sdf())->get_uuid(), uuidOf("ball"));
    EXPECT_TRUE(m_graph->get_connectors_for_node(body).value.empty()) << "the body's distance was replaced";

    // A colour into a distance is refused by the kernel; a port beyond 32 bits would have been cut to port 0.
    EXPECT_EQ(connect(uuidOf("paint"), 0, boundary(), 0).toString(), L"Error adding connector to graph");
    // The shift gives 4294967296, whose low 32 bits are all zero. Cut to 32 bits, this would be
    // the valid connection from the body's port 0 to the boundary's port 0 and would displace the
    // ball, which the feeder check below would show.
    EXPECT_EQ(connect(body, 0, boundary(), std::size_t(1) << 32).toString(), L"Port number is out of range");
    EXPECT_EQ(connect(body, std::size_t(1) << 32, boundary(), 0).toString(), L"Port number is out of range");
    EXPECT_EQ(feederOf(*m_graph, Channel::boundary_sdf())->get_uuid(), uuidOf("ball")) << "the old connection stays";
    // Still one in total: the replacement took one away and added one, and the refused attempts
    // added none.
    EXPECT_EQ(m_graph->get_connectors().size(), 1u);

    // A newly generated id belongs to no node. Each end is tried with the other one valid, so the
    // message shows which lookup failed.
    EXPECT_EQ(connect(orusdk::OruUuid::generate(), 0, boundary(), 0).toString(), L"Failed to find output node");
    EXPECT_EQ(connect(body, 0, orusdk::OruUuid::generate(), 0).toString(), L"Failed to find input node");
}

TEST_F(GraphEditRequests, DisconnectAndDeleteChangeOnlyWhatTheGraphHolds) {
    const orusdk::OruUuid body = feederOf(*m_graph, Channel::boundary_sdf())->get_uuid();
    EXPECT_EQ(disconnect(body, 0, boundary(), 1).toString(), L"Connector not found") << "another port";
    // Here the large port is reported as not found, not as out of range as when connecting. If it
    // were cut to 0 it would match the existing connector and remove it.
    EXPECT_EQ(disconnect(body, 0, boundary(), (std::size_t(1) << 32)).toString(), L"Connector not found");
    EXPECT_EQ(disconnect(boundary(), 0, body, 0).toString(), L"Connector not found") << "the other way round";
    // Checked before the disconnect that succeeds, to show that the three misses left the
    // connector in place.
    EXPECT_EQ(m_graph->get_connectors().size(), 1u);
    EXPECT_TRUE(disconnect(body, 0, boundary(), 0).isOk());
    EXPECT_FALSE(m_graph->is_channel_fed(Channel::boundary_sdf()));

    const auto deleteNode = [&](const orusdk::OruUuid& node) {
        return run(VolFieldGraphDeleteNodeRequest::make(&asset(), m_graph, node));
    };
    EXPECT_EQ(deleteNode(orusdk::OruUuid::generate()).toString(), L"Failed to find node to delete");
    // The body has no connectors left at this point, so this covers deleting a node that stands
    // alone.
    EXPECT_TRUE(deleteNode(body).isOk());
    EXPECT_FALSE(m_graph->get_node(body));
}

TEST_F(GraphEditRequests, EveryRequestWithoutAGraphSaysSoAndNothingElse) {
    // The ids come from the real graph, so the null graph is the only thing wrong with the
    // requests below.
    const orusdk::OruUuid body = feederOf(*m_graph, Channel::boundary_sdf())->get_uuid();
    const std::vector<Zo::Request*> requests{
        VolFieldGraphAddNodeRequest::make(&asset(), nullptr, m_model->getOruVolume(), "ball", "SphereSDF"),
        VolFieldGraphConnectRequest::make(&asset(), nullptr, body, 0, boundary(), 0),
        VolFieldGraphDisconnectRequest::make(&asset(), nullptr, body, 0, boundary(), 0),
        VolFieldGraphDeleteNodeRequest::make(&asset(), nullptr, body),
        VolFieldNodePropertyUpdateRequest<double>::make(&asset(), nullptr, body, "thin band limit", 1.0),
    };
    for (Zo::Request* request : requests)
        EXPECT_EQ(run(request).toString(), L"Graph is invalid");
    // The graph is valid this time, which lets the request get as far as the volume.
    EXPECT_EQ(run(VolFieldGraphAddNodeRequest::make(&asset(), m_graph, nullptr, "ball", "SphereSDF")).toString(),
              L"Volume is invalid");
}

TEST_F(GraphEditRequests, APropertyReachesTheNodeAsItsOwnTypeAndARefusedOneIsReported) {
    const orusdk::OruUuid body = feederOf(*m_graph, Channel::boundary_sdf())->get_uuid();
    // A reference to the node's own properties, so each later get() shows what the preceding
    // request did. It relies on the node staying in the graph throughout.
    const orusdk::PropertyMap& properties = m_graph->get_node(body)->node_properties();
    EXPECT_TRUE(setProperty(body, "distance type", 2).isOk());
    // Naming the held type makes the comparison demand an int 2, not just a number equal to 2.
    EXPECT_EQ(properties.get("distance type"), orusdk::PropertyValue(std::in_place_type<int>, 2));
    EXPECT_TRUE(setProperty(body, "name", std::string("body")).isOk());
    EXPECT_EQ(properties.get("name"), orusdk::PropertyValue(std::string("body")));

    // Refused by the kernel: a double where an int belongs, an unknown key, a number that is not finite.
    EXPECT_EQ(setProperty(body, "distance type", 1.0).toString(), L"Failed to set node property");
    EXPECT_EQ(setProperty(body, "no such key", 1).toString(), L"Failed to set node property");
    EXPECT_EQ(setProperty(body, "thin band limit", double(INFINITY)).toString(), L"Failed to set node property");
    // The refused double left the earlier value alone: still 2, and still an int.
    EXPECT_EQ(properties.get("distance type"), orusdk::PropertyValue(std::in_place_type<int>, 2));
    EXPECT_EQ(setProperty(orusdk::OruUuid::generate(), "distance type", 1).toString(), L"Failed to find node with ID");
}

TEST_F(GraphEditRequests, APropertyValueIsCopiedWhenTheRequestIsMade) {
    ASSERT_TRUE(addNode("ramp", "ControlPointMapScalarToScalar").isOk());
    orusdk::ControlPointMap<double> map;
    map.points = {{.id = 0, .parameter = 0, .value = 0}, {.id = 1, .parameter = 1, .value = 1}};
    // The points use the ids 0 and 1, so 2 is the next one free.
    map.next_id = 2;
    auto* request = VolFieldNodePropertyUpdateRequest<orusdk::ControlPointMap<double>>::make(
        &asset(), m_graph, uuidOf("ramp"), "control point map", map);
    // Keeps the two points as the expected value, since the original is emptied before the request
    // runs. A request that only referred to the caller's map would hand the node an empty one and
    // fail the comparison at the end.
    const orusdk::ControlPointMap<double> made = map;
    map.points.clear();
    EXPECT_TRUE(run(request).isOk());
    EXPECT_EQ(nodeNamed(*m_graph, "ramp")->node_properties().get("control point map"), orusdk::PropertyValue(made));
}

} // namespace
} // namespace Test
