/*
 * Converts between references and object paths, keeping order and length. Only the path survives a
 * round trip, as the way back leaves both uuids empty.
 */
#include "VolField/Description/GeomRefDesc.h"

#include <algorithm>

namespace ZaVF {

std::vector<Zo::ObjectPath> GeomRefDesc::geomRefsToObjectPaths(const std::vector<GeomRefDesc>& refs) {
    std::vector<Zo::ObjectPath> paths;
    paths.reserve(refs.size());
    // A reference known only by uuid still yields its empty path, so indexes match.
    std::ranges::transform(refs, std::back_inserter(paths), &GeomRefDesc::objectPath);
    return paths;
}

std::vector<GeomRefDesc> GeomRefDesc::objectPathsToGeomRefs(const std::vector<Zo::ObjectPath>& paths) {
    std::vector<GeomRefDesc> refs;
    refs.reserve(paths.size());
    for (const Zo::ObjectPath& path : paths)
        refs.emplace_back(path, std::string(), std::string());
    return refs;
}

} // namespace ZaVF
