// Designs of the earlier format, written as that program stored them: a component's legacy container with its
// resources and representations, the JSON texts of both, and the rewrite of a saved design to the older versions of
// its classes. The fixtures' generator and the tests of the migration write their designs through this one writer.
#pragma once

#include "VolField/Legacy/LegacyEntities.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Za {
class BrevantComponent;
}
namespace Zo {
class Asset;
}

namespace Test::LegacyDesign {

/// A matrix of 16 numbers, column by column as the earlier format stores it.
using ColumnMajor = std::array<double, 16>;
inline constexpr ColumnMajor identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// The entries of a representation's "__refs__", each a JSON object as text.
namespace Entries {
std::string constantDensity(double value);
std::string curveDensity(const std::string& curve, const std::string& transform = "");
/// [position, value] pairs along the curve.
std::string gradient(const std::vector<std::array<double, 2>>& pairs);
/// Cells per unit along each axis: the reciprocal of a cell's size.
std::string scale(double x, double y, double z);
std::string placement(const ColumnMajor& matrix = identity);
std::string falloff(unsigned i, double offset, double range, double peak);
std::string offsetGeometry(unsigned i, unsigned j, const std::string& geometry, const std::string& transform = "");
} // namespace Entries

/// A representation's description: its boundary's and cell pattern's resources, and its entries.
std::string description(const std::string& boundary, const std::string& cell, const std::vector<std::string>& entries);
/// The size and placement of 6 mm cells placed as they are, and a constant density.
std::vector<std::string> sixMillimetreCells(double density = 0.35);

/// The gyroid's formula as the earlier format's cell patterns name it.
std::string gyroidFormula();

/// A component's legacy container "oru.root", filled as the earlier program filled it. Resources are found by their
/// identifiers; geometry is tracked through a model reference, or carried in the design with a model reference to
/// an entity that is gone.
class Container {
public:
    explicit Container(Za::BrevantComponent& component);

    /// A resource of that text, tracking `tracked` when given.
    void resource(const std::string& uuid, const std::string& text, Zo::Entity* tracked = nullptr);
    /// A resource of the type, whose "resource"."object" holds `members` (JSON members as text) besides its type.
    void typed(const std::string& uuid, const std::string& type, const std::string& members = "",
               Zo::Entity* tracked = nullptr);
    /// Geometry found through the entity that it tracks, of the type that has no cached form.
    void tracked(const std::string& uuid, Zo::Entity* entity);
    /// Geometry carried as the byte form of a reference of the type, compressed and in Base64; its tracked entity is
    /// gone.
    void cached(const std::string& uuid, const std::string& type, const std::vector<std::uint8_t>& bytes);
    void transform(const std::string& uuid, const ColumnMajor& matrix);
    void group(const std::string& uuid, const std::vector<std::string>& elements);
    /// Cell patterns: a formula, or the geometry of a resource.
    void formulaCell(const std::string& uuid, const std::string& formula);
    void geometryCell(const std::string& uuid, const std::string& geometry, const std::string& transform = "");
    ZaVF::VolFieldVRepEntity& representation(const std::string& json, unsigned index, const std::wstring& name);

    ZaVF::VolFieldRootEntity& entity();
    /// Gives the container to the component, as its client container "oru.root".
    bool attach();

private:
    Za::BrevantComponent& m_component;
    Zo::StrongRef<ZaVF::VolFieldRootEntity> m_container;
};

/// Rewrites one class of a saved document as an older version stored it: its meta type at `version`, and its
/// entities without the `dropped` members of the class's level `level`.
void asOlderClass(nlohmann::json& document, std::string_view guid, std::string_view level, unsigned version,
                  const std::vector<std::string>& dropped);

/// Rewrites the model-to-mesh features of a saved document as version 0 or 1 stored them: the fineness as an
/// integer parameter "paramResolution" of `resolution` cells along an edge in place of the element size, or none,
/// and at version 0 no small meshes.
void asOlderModelToMesh(nlohmann::json& document, unsigned version, std::optional<int> resolution);

/// Saves the design, then writes it back as the earlier program stored it: the legacy classes at the versions it
/// wrote, the design at asset version `assetVersion`, and what `rewrite` changes besides. False, with a message on
/// standard error, when the file cannot be written.
bool saveAsLegacy(Zo::Asset& asset, const std::filesystem::path& path, unsigned assetVersion = 0,
                  const std::function<void(nlohmann::json&)>& rewrite = {});

} // namespace Test::LegacyDesign
