/// A reference from a description to one piece of host geometry: by its path in the design, and, once the geometry
/// is registered in a model's reference store, by the kernel uuid of that registration.
#pragma once

#include "Platform/Host/DataModel/ObjectPath.h"

#include <string>
#include <vector>

namespace ZaVF {

class GeomRefDesc {
public:
    GeomRefDesc() = default;
    GeomRefDesc(const Zo::ObjectPath& path, std::string uuid, std::string transformUuid)
        : objectPath(path), uuid(std::move(uuid)), transformUuid(std::move(transformUuid)) {}

    Zo::ObjectPath getObjectPath() const { return objectPath; }
    std::string getUuid() const { return uuid; }
    std::string getTransformUuid() const { return transformUuid; }
    void setObjectPath(Zo::ObjectPath path) { objectPath = std::move(path); }
    void setUuid(std::string text) { uuid = std::move(text); }
    void setTransformUuid(std::string text) { transformUuid = std::move(text); }

    /// Something is named: a path or a registration. The transform plays no part.
    bool isDataValid() const { return !objectPath.empty() || !uuid.empty(); }
    bool operator==(const GeomRefDesc&) const = default;

    static std::vector<Zo::ObjectPath> geomRefsToObjectPaths(const std::vector<GeomRefDesc>& refs);
    static std::vector<GeomRefDesc> objectPathsToGeomRefs(const std::vector<Zo::ObjectPath>& paths);

    Zo::ObjectPath objectPath;
    /// The text form of the `orusdk::OruUuid` under which the model's reference store holds the geometry.
    std::string uuid;
    /// The text form of the uuid of the transform of the occurrence that carries the geometry.
    std::string transformUuid;
};

} // namespace ZaVF
