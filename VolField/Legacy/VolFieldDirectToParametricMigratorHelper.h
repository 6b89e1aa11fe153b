/// Reads the descriptions of legacy models: the JSON of a representation, and the resources that it names by
/// identifier among the entities queued for migration.
#pragma once

#include "Platform/Host/Base/JSONNode.h"
#include "Platform/Host/Base/StrongRef.h"
#include "VolField/Description/CachedRef.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Description/GeomRefDesc.h"
#include "VolField/Description/UnitCellShape.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zo {
class Asset;
class Entity;
} // namespace Zo

namespace ZaVF {

class ORUResourceEntity;

/// Names of the entries of a representation's and a cell pattern's "__refs__".
namespace LegacyNames {
inline constexpr const char* densityConst = "ui_density_const_";
inline constexpr const char* densityCurve = "ui_density_curve_";
inline constexpr const char* densityGradient = "ui_density_gradient_";
inline constexpr const char* coordsScale = "ui_coords_scale";
inline constexpr const char* coordsTransform = "ui_coords_transform";
inline constexpr const char* densityFalloff = "ui_density_falloff_";
inline constexpr const char* densityGeomRef = "ui_density_geomref_";
inline constexpr const char* cellDensityField = "ui_cell_density_field";
inline constexpr const char* cellGeomRef = "ui_cell_geomref";
} // namespace LegacyNames

/// The type identifiers of resources, in upper case.
namespace LegacyResourceTypes {
inline constexpr const char* group = "DD6F97A5-56DF-441D-85CC-12D26EA93E2F";
inline constexpr const char* meshes[] = {"3ACC66FA-EFF7-48E9-9133-AA9CCE20C85B", "C9F31EE1-57E1-4851-84D5-A23206898EA7",
                                         "3507CAA0-EF12-4F8A-9B64-DA0188A4FB88",
                                         // Seven digits in its first group: stored so in designs.
                                         "530B3E7-2CE3-4E3F-9EF5-D0A2A65EAEFC"};
inline constexpr const char* curve = "E6F67D16-B30F-4FF9-A392-D9E9712F1336";
inline constexpr const char* trackedOnly = "7F8272FD-5893-495C-89CD-5A9BE9D7DC04";
inline constexpr const char* transform = "71718228-2E16-4499-ADD0-073209502666";
} // namespace LegacyResourceTypes

class VolFieldDirectToParametricMigratorHelper {
public:
    /// The entities queued for migration; the resources among them are looked up by identifier.
    explicit VolFieldDirectToParametricMigratorHelper(std::span<const Zo::StrongRef<Zo::Entity>> queued);

    /// Turns each representation into a model made by the lattice worker, recorded as a lattice feature where the
    /// design keeps a timeline and no derive made it, points the derives' maps at the new models, and removes the
    /// legacy containers once every representation has its model.
    void migrate(Zo::Asset& asset);

    /// The first entry of `refs` with that name, exactly.
    static std::optional<unsigned> findNamedRef(const Zo::JSONNode& refs, const std::string& name);

    /// The geometry of the resource: tracked entities by their paths, the rest by new keys into `cachedRefs`. A
    /// group that contains itself, directly or not, is read once.
    std::vector<GeomRefDesc> readGeomRefs(const std::string& uuid, const std::string& transformUuid,
                                          std::unordered_map<std::string, CachedRef>& cachedRefs) const;
    /// The transform resource's matrix as the byte form of a transform reference; type none without one.
    CachedRef readCachedMatrix(const std::string& uuid) const;
    /// A catalogue formula, or the cell's geometry; false when the resource has neither, or its formula is no
    /// catalogue cell.
    bool readCellShape(const std::string& uuid, UnitCellShape& shape,
                       std::unordered_map<std::string, CachedRef>& cachedRefs) const;
    /// Density offset `i` of the representation's entries; whether it is data valid.
    bool readDensityOffset(const Zo::JSONNode& refs, unsigned i, DensityOffsetDesc& offset,
                           std::unordered_map<std::string, CachedRef>& cachedRefs) const;

private:
    /// The parsed texts of the queued resources with that identifier, in queue order.
    std::vector<Zo::JSONNode> resources(const std::string& uuid) const;
    std::vector<const ORUResourceEntity*> resourceEntities(const std::string& uuid) const;
    void readGeomRefs(const std::string& uuid, const std::string& transformUuid,
                      std::unordered_map<std::string, CachedRef>& cachedRefs, std::set<std::string>& groupsRead,
                      std::vector<GeomRefDesc>& refs) const;

    std::span<const Zo::StrongRef<Zo::Entity>> m_queued;
};

} // namespace ZaVF
