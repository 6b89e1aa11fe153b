/*
 * Builds a small fixed design for tests and finds its parts again by walking down from the root.
 * `build` fills an asset with a root, one placed "Bracket", and a solid and a mesh body in that
 * bracket; `viewOf` walks the same structure into plain pointers, from which `View` makes object
 * paths. The walk stops at the first missing level and leaves the later pointers null, so a test
 * checks them before it makes a path.
 */
#include "Tests/Support/Assembly.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Modeller/JVNInterface.h"

#include <zip.h>

namespace Test {

// Gives 24 vertices and 12 triangles, no vertex shared between faces. Face 5, for example, has
// axis 2 and is positive: it lies at z = `size`, u is x, v is y, and its four vertices start at
// index 20.
ZaMesh::MREP::DataModel::MeshFacetDataContainer cubeFacets(float size) {
    ZaMesh::MREP::DataModel::MeshFacetDataContainer facets;
    // Each face: the axis it faces along, and whether it faces the positive way.
    for (std::uint32_t face = 0; face < 6; ++face) {
        const int axis = int(face / 2);
        const bool positive = face % 2 == 1;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const auto base = std::uint32_t(facets.vertexCount());
        for (int corner = 0; corner < 4; ++corner) {
            float p[3];
            p[axis] = positive ? size : 0;
            p[u] = (corner == 1 || corner == 2) ? size : 0;
            p[v] = corner >= 2 ? size : 0;
            facets.positions.insert(facets.positions.end(), p, p + 3);
        }
        // (u, v) is right-handed about the axis: counterclockwise seen from the positive side.
        const std::uint32_t quad[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& triangle : quad) {
            // A negative face takes each triangle backwards, {0, 1, 2} as {2, 1, 0}, so that its
            // normal points out of the cube too.
            for (int k = 0; k < 3; ++k)
                facets.triangles.push_back(base + triangle[positive ? k : 2 - k]);
            facets.faceGroups.push_back(face);
        }
    }
    return facets;
}

// A file that cannot be opened gives an empty map: the loop does not run on a null `zip`. The
// document entry is left out.
std::map<std::string, std::string> byteEntriesOf(const std::filesystem::path& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    for (zip_int64_t index = 0; zip && index < zip_get_num_entries(zip, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(zip, index, 0, &stat);
        if (std::string(stat.name) == Zo::DesignFile::kDocumentEntry)
            continue;
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, index, 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        entries[stat.name] = std::move(bytes);
    }
    if (zip)
        zip_discard(zip);
    return entries;
}

Assembly::Assembly(bool timeline) {
    build(asset(), timeline);
}

void Assembly::build(Zo::Asset& asset, bool timeline) {
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root", timeline);
    auto bracket = Za::BrevantComponent::make(asset.segment(), L"Bracket", timeline);
    // With this placement the bracket's point (1, 0, 0) turns to (0, 1, 0) and lands at (10, 21,
    // 30) in the root.
    root->componentBaseInstances()->add(bracket.get(), placement());

    auto solid = Zo::JVNInterface::createBlock(0, 10);
    std::string error;
    EXPECT_TRUE(Zo::JVNInterface::Union(*solid, *Zo::JVNInterface::createCylinder({5, 5, 10}, {5, 5, 20}, 3), error))
        << error;
    Zo::BREP::Body::make(*bracket->bodies(), std::move(solid), L"Block with a peg");
    auto* mesh = ZaMesh::MREP::MeshBody::make(*bracket->meshBodies(), cubeFacets(4), L"Cube");
    mesh->setTransform(RkGeMatrix3d::translation({0, 0, 50}));
    // Comes last, after every change that the build makes to the asset.
    asset.history().reset();
}

void Assembly::undoStep(const std::function<void()>& work) {
    Zo::Transaction transaction(asset().history());
    work();
    transaction.commit();
}

Assembly::View Assembly::viewOf(Zo::Asset& asset) {
    View view;
    const Zo::Comp::ComponentAssetAdapter adapter(asset);
    view.rootOccurrence = adapter.rootComponentInstance();
    view.root = adapter.rootComponent();
    if (!view.root || view.root->componentInstances() == 0)
        return view;
    view.occurrence = view.root->componentInstance(0);
    // The cast gives null for a target that is no `BrevantComponent`, and the walk ends there.
    view.bracket = dynamic_cast<Za::BrevantComponent*>(view.occurrence->targetComponent());
    if (!view.bracket)
        return view;
    const auto bodies = view.bracket->bodies()->allBodies();
    view.body = bodies.empty() ? nullptr : bodies[0];
    const auto& meshes = view.bracket->meshBodies()->children();
    view.meshBody = meshes.empty() ? nullptr : dynamic_cast<ZaMesh::MREP::MeshBody*>(meshes[0].get());
    return view;
}

// Dereferences `root` and `bracket`, so both must be set. A `qualifier` of 0 means none.
Zo::ObjectPath Assembly::View::bodyPath(std::uint64_t qualifier) const {
    Zo::ObjectPath path{rootOccurrence,    root, root->componentBaseInstances(), occurrence, bracket,
                        bracket->bodies(), body};
    if (qualifier)
        path.setLeafQualifier(qualifier);
    return path;
}

Zo::ObjectPath Assembly::View::meshBodyPath() const {
    return {rootOccurrence, root, root->componentBaseInstances(), occurrence, bracket, bracket->meshBodies(), meshBody};
}

} // namespace Test
