/// The triangles of a mesh body as a member: shared, and never changed in place, so that undo keeps them by
/// reference and finds them unchanged without reading them.
#pragma once

#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/MeshBody/MeshFacetDataContainer.h"

#include <memory>
#include <mutex>
#include <optional>

namespace ZaMesh::MREP::DataModel {

/// New triangles replace the shared ones whole. What a body works out from its triangles is kept with them, so it
/// lasts as long as they do, undo and redo included, and goes when they are replaced.
class StoredFacets {
public:
    /// Whether the triangles, welded by position, bound a closed surface, and whether they agree on their sides.
    struct Shape {
        bool closed = false;
        bool oriented = false;
    };
    /// What is worked out from the triangles; nothing until first asked.
    struct Derived {
        std::optional<std::uint64_t> geometryHash;
        /// Six times the volume, in the body's coordinates.
        std::optional<double> sixTimesVolume;
        std::optional<Shape> shape;
        std::optional<Zo::StrongRef<FacetVertexData>> vertexData;
    };

    StoredFacets() : m_shared(std::make_shared<Shared>()) {}
    explicit StoredFacets(MeshFacetDataContainer facets) : m_shared(std::make_shared<Shared>(std::move(facets))) {}

    const MeshFacetDataContainer& facets() const { return m_shared->facets; }

    /// One derived value, which `compute` works out from the triangles the first time that it is asked for.
    /// `compute` runs outside the lock, which a parallel computation may need: two threads that ask at once may both
    /// compute, and the first to finish is kept.
    template <class Value, class Compute>
    Value derived(std::optional<Value> Derived::*field, Compute compute) const {
        {
            const std::scoped_lock lock(m_shared->mutex);
            if (const std::optional<Value>& known = m_shared->derived.*field)
                return *known;
        }
        Value value = compute(facets());
        const std::scoped_lock lock(m_shared->mutex);
        std::optional<Value>& known = m_shared->derived.*field;
        if (!known)
            known = std::move(value);
        return *known;
    }

    /// The same triangles: the same shared ones, or failing that equal ones.
    bool operator==(const StoredFacets& other) const {
        return m_shared == other.m_shared || m_shared->facets == other.m_shared->facets;
    }

private:
    struct Shared {
        Shared() = default;
        explicit Shared(MeshFacetDataContainer facets) : facets(std::move(facets)) {}

        const MeshFacetDataContainer facets;
        std::mutex mutex;
        Derived derived;
    };

    std::shared_ptr<Shared> m_shared;
};

} // namespace ZaMesh::MREP::DataModel

namespace Zo {

/// Stored as the triangles themselves: the shared form is what undo keeps, not what a design holds.
template <>
struct MemberCodec<ZaMesh::MREP::DataModel::StoredFacets> {
    using Container = ZaMesh::MREP::DataModel::MeshFacetDataContainer;

    static JSONNode save(const ZaMesh::MREP::DataModel::StoredFacets& value, SaveContext& context) {
        return MemberCodec<Container>::save(value.facets(), context);
    }
    static void load(ZaMesh::MREP::DataModel::StoredFacets& value, const JSONNode& stored, LoadContext& context) {
        Container facets;
        MemberCodec<Container>::load(facets, stored, context);
        value = ZaMesh::MREP::DataModel::StoredFacets(std::move(facets));
    }
};

} // namespace Zo
