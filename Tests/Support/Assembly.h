// A design of two components: the root places "Bracket" moved and turned, and the bracket holds a solid body and a
// mesh body. Paths and world positions are read the way the add-in reads them.
#pragma once

#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Tests/Support/TestPart.h"

#include <functional>
#include <numbers>

namespace Test {

/// A cube from 0 to `size`, each face its own face group with vertices of its own, as meshes from files come.
ZaMesh::MREP::DataModel::MeshFacetDataContainer cubeFacets(float size);

/// The byte entries of a design file, by name, to write an altered copy with `writeDesign`.
std::map<std::string, std::string> byteEntriesOf(const std::filesystem::path& path);

class Assembly : public DesignTest {
public:
    /// Without `timeline`, the design is modelled directly: no component keeps a timeline.
    explicit Assembly(bool timeline = true);
    /// Builds the same design into an asset that has no root yet.
    static void build(Zo::Asset& asset, bool timeline = true);

    /// Turned a quarter about z, then moved by (10, 20, 30).
    static RkGeMatrix3d placement() {
        return RkGeMatrix3d::translation({10, 20, 30}) * RkGeMatrix3d::rotation(std::numbers::pi / 2, {0, 0, 1});
    }

    /// The components, occurrence and bodies of a design like this one, found from its root as the add-in would.
    struct View {
        Zo::Comp::ComponentInstance* rootOccurrence = nullptr;
        Za::BrevantComponent* root = nullptr;
        Zo::Comp::ComponentInstance* occurrence = nullptr;
        Za::BrevantComponent* bracket = nullptr;
        Zo::BREP::Body* body = nullptr;
        ZaMesh::MREP::MeshBody* meshBody = nullptr;

        /// Root occurrence, root component, its occurrences, the bracket's occurrence, the bracket, its bodies, body.
        Zo::ObjectPath bodyPath(std::uint64_t qualifier = 0) const;
        Zo::ObjectPath meshBodyPath() const;
        /// A point of the body in world coordinates.
        RkGePoint3d world(const RkGePoint3d& local) const {
            return Zo::Comp::OccurrencePath(bodyPath()).transform() * local;
        }
    };
    static View viewOf(Zo::Asset& asset);
    View view() { return viewOf(asset()); }

    /// Runs `work` as one undo step.
    void undoStep(const std::function<void()>& work);
};

} // namespace Test
