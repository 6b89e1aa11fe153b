// A client of the add-in that builds a custom model: the body of a STEP file with a ball cut out of it and painted,
// made node by node through the add-in's requests, then meshed and written as a PLY file with vertex colours.
//
//     build/bin/CustomModel Examples/bracket.step bracket-custom.ply
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Kernel/Graph/FieldGraph.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Requests/VolFieldDirectCreateCustomModelRequest.h"
#include "VolField/Requests/VolFieldGraphAddNodeRequest.h"
#include "VolField/Requests/VolFieldGraphConnectRequest.h"
#include "VolField/Requests/VolFieldNodePropertyUpdateRequest.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using Channel = orusdk::ChannelDescriptor;

/// Runs one request of the add-in as a client must: through the request processor, then `destroy`.
bool run(Zo::Request* request) {
    Zo::Status status;
    const bool ok = Zo::RequestProcessor::processChangeRequest(request, false, status);
    if (!ok)
        std::cerr << Zo::toUtf8(status.toString()) << '\n';
    request->destroy();
    return ok;
}

void writePly(const ZaVF::IndexedMesh& mesh, const std::filesystem::path& path) {
    std::ofstream out(path);
    out << "ply\nformat ascii 1.0\nelement vertex " << mesh.vertexCount()
        << "\nproperty float x\nproperty float y\nproperty float z\n"
        << "property uchar red\nproperty uchar green\nproperty uchar blue\n"
        << "element face " << mesh.triangleCount() << "\nproperty list uchar uint vertex_indices\nend_header\n";
    for (std::uint32_t v = 0; v < mesh.vertexCount(); ++v) {
        float rgba[4] = {1, 1, 1, 1};
        if (mesh.hasColors())
            mesh.getColor(v, rgba);
        const float* p = &mesh.verticesData()[3 * v];
        out << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << int(rgba[0] * 255) << ' ' << int(rgba[1] * 255) << ' '
            << int(rgba[2] * 255) << '\n';
    }
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const std::uint32_t* corner = &mesh.trianglesData()[3 * t];
        out << "3 " << corner[0] << ' ' << corner[1] << ' ' << corner[2] << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: CustomModel PART.step OUT.ply\n";
        return 2;
    }
    // The add-in lies beside this program's folder, in lib.
    const auto library = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib";
    if (const Zo::Status loaded = Zo::AddInMgr::get()->load("VolField", library / "libVolField.so"); !loaded.isOk()) {
        std::cerr << Zo::toUtf8(loaded.toString()) << '\n';
        return 1;
    }

    // A design holding the first solid of the STEP file.
    Zo::Asset design(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(design, L"Root");
    std::string error;
    auto solids = Zo::JVNInterface::readStep(argv[1], error);
    if (solids.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    Zo::BREP::Body* body = Zo::BREP::Body::make(*root->bodies(), std::move(solids[0]), L"Part");
    const Zo::ObjectPath bodyPath{Zo::Comp::ComponentAssetAdapter(design).rootComponentInstance(), root, root->bodies(),
                                  body};

    // 1. The custom model: the body's distance field alone, and its timeline feature.
    auto* create = ZaVF::VolFieldDirectCreateCustomModelRequest::make(&design, {.boundaryBody = bodyPath});
    Zo::Status status;
    Zo::RequestProcessor::processChangeRequest(create, false, status);
    const bool created = create->getVolFieldCustomModel().isNotNull();
    create->destroy();
    const Zo::StrongRef<ZaVF::VolFieldModel> model = ZaVF::VolFieldModel::getVolFieldModelForBody(body);
    if (!created || !model) {
        std::cerr << Zo::toUtf8(status.toString()) << '\n';
        return 1;
    }

    // 2. The graph, edited node by node: boundary = max(body, -ball), colour = orange. Kernel objects may be rebuilt
    //    by the timeline, so a client takes the graph afresh after every request that changes the design.
    const std::shared_ptr<orusdk::TexturedLatticeVolume> volume = model->getOruVolume();
    const std::shared_ptr<orusdk::FieldGraph> graph = volume->get_graph();
    const auto add = [&](const std::string& name, const std::string& kind) {
        return run(ZaVF::VolFieldGraphAddNodeRequest::make(&design, graph, volume, name, kind))
                   ? graph->get_nodes_by_name(name).front()->get_uuid()
                   : orusdk::OruUuid();
    };
    const auto connect = [&](const orusdk::OruUuid& from, const orusdk::OruUuid& to, std::size_t input) {
        return run(ZaVF::VolFieldGraphConnectRequest::make(&design, graph, from, 0, to, input));
    };
    const auto set = [&]<class T>(const orusdk::OruUuid& node, const std::string& key, const T& value) {
        return run(ZaVF::VolFieldNodePropertyUpdateRequest<T>::make(&design, graph, node, key, value));
    };
    RkGePoint3d min, max;
    Zo::BREP::Body::boundingBox(body->getEntityPtr(), min, max);
    const orusdk::Node* boundary = graph->get_channel(Channel::boundary_sdf());
    const orusdk::OruUuid bodyDistance = graph->get_connector_to(boundary->get_uuid(), 0)->from_node;

    const orusdk::OruUuid ball = add("ball", "SphereSDF");
    const orusdk::OruUuid cut = add("cut", "BinaryOperatorScalar");
    const orusdk::OruUuid paint = add("paint", "ConstantColor");
    // A ball about the middle of the body's box, a quarter of the box's diagonal across.
    const bool built = set(ball, "center", oru::Vec3d{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2}) &&
                       set(ball, "radius", (max - min).length() / 4) && set(cut, "op", std::string("maximum")) &&
                       set(cut, "strengthB", -1.0) && connect(bodyDistance, cut, 0) && connect(ball, cut, 1) &&
                       connect(cut, boundary->get_uuid(), 0) && set(paint, "value", oru::Vec4d{1, 0.5, 0, 1}) &&
                       connect(paint, graph->get_channel(Channel::color())->get_uuid(), 0);
    if (!built)
        return 1;

    // 3. The model is told, in a transaction of its own: it stores the graph, and one undo takes the edit back.
    {
        Zo::Transaction transaction(design.history());
        model->onGraphChanged(false, false);
        transaction.commit();
    }

    // 4. Meshed as the model-to-mesh feature meshes it: cut by the body, in the graph's colours.
    ZaVF::VolFieldModelToMeshConverter converter(*model);
    const double elementSize = ZaVF::VolFieldModelToMeshConverter::elementSizeForSideResolution(
        *model, 96, ZaVF::VolFieldModelToMeshConverter::GeometricMean);
    const Zo::StrongRef<ZaVF::IndexedMesh> mesh = converter.indexedMeshFromModelAdvanced(elementSize);
    if (!mesh || mesh->triangleCount() == 0 || !mesh->hasColors()) {
        std::cerr << "the model gave no coloured mesh\n";
        return 1;
    }
    writePly(*mesh, argv[2]);
    std::cout << "wrote " << argv[2] << ": " << mesh->triangleCount() << " triangles\n";
    Zo::AddInMgr::get()->terminateAll();
    return 0;
}
