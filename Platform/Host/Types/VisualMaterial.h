/// How a body looks, as opposed to what it is made of: an appearance asset of the material library, and the bodies
/// that have one.
#pragma once

#include "Platform/Host/Base/Color.h"

#include <map>
#include <memory>
#include <string>

namespace Zo {

class ObjectPath;

/// An appearance of the material library, by name.
struct VisualMaterial {
    std::wstring appearance;

    bool operator==(const VisualMaterial&) const = default;
};

class IVisualMaterialProvider {
public:
    virtual ~IVisualMaterialProvider() = default;
    /// The appearance the object shows through `path`; never null.
    virtual std::shared_ptr<const VisualMaterial> getVisualMaterial(const ObjectPath& path) const = 0;
};

/// The material library's appearances. One for the process.
class FenwelManager {
public:
    static FenwelManager* get();

    /// The appearance that a body of the physical material shows; the default appearance for a material that the
    /// library does not know, or for none.
    std::shared_ptr<const VisualMaterial> appearanceOf(const std::wstring& physicalMaterial) const;
    /// The colour of the appearance; false, with `color` untouched, for an appearance that the library lacks.
    bool GetAssetInstanceColor(const VisualMaterial& asset, Color& color) const;

private:
    FenwelManager();
    std::map<std::wstring, Color> m_colors;
};

} // namespace Zo
