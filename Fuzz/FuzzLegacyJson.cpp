// The JSON of a design of the earlier format, read as the migrator reads it: whatever the texts hold, the readers
// end, give references only to geometry that a resource names, and keep the keys they hand out. The input is split at
// each NUL byte: the first part is a representation's entries, each further part the text of resource "r0", "r1", …,
// whose geometry is found only in its cache.
#include "Platform/Host/Base/JSONNode.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> parts(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\0', start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos || out.size() == 9)
            return out;
        start = end + 1;
    }
}

/// Every reference is a path or a key that the readers stored; no key is a transform's without being one.
void checkReferences(const std::vector<ZaVF::GeomRefDesc>& refs,
                     const std::unordered_map<std::string, ZaVF::CachedRef>& cached) {
    for (const ZaVF::GeomRefDesc& ref : refs) {
        if (!ref.getUuid().empty() && !cached.contains(ref.getUuid()))
            std::abort();
        if (!ref.getTransformUuid().empty() &&
            cached.at(ref.getTransformUuid()).refType() != ZaVF::CachedRef::Transform)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> texts = parts(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<Zo::StrongRef<Zo::Entity>> queued;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        auto resource = ZaVF::ORUResourceEntity::make(nullptr);
        resource->m_oruUuid = "r" + std::to_string(i - 1);
        resource->m_serializedStore.assign(texts[i].begin(), texts[i].end());
        // The entity that it tracked is gone: the readers fall back on its cache.
        auto modelRef = ZaVF::ModelRefEntity::make(nullptr);
        modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), nullptr);
        resource->m_modelRef = modelRef;
        queued.push_back(resource);
        queued.push_back(modelRef);
    }
    const ZaVF::VolFieldDirectToParametricMigratorHelper helper(queued);
    const Zo::JSONNode refs = Zo::JSONNode::parse(texts[0]).value_or(Zo::JSONNode());

    std::unordered_map<std::string, ZaVF::CachedRef> cached;
    for (const char* uuid : {"r0", "r1", "r2"}) {
        checkReferences(helper.readGeomRefs(uuid, "r1", cached), cached);
        const ZaVF::CachedRef matrix = helper.readCachedMatrix(uuid);
        if (matrix.refType() != ZaVF::CachedRef::None && matrix.refBuffer().size() != 128)
            std::abort();
        ZaVF::UnitCellShape shape;
        if (helper.readCellShape(uuid, shape, cached))
            checkReferences(shape.getCustomGeometry(), cached);
    }
    for (unsigned i = 1; i <= 3; ++i) {
        ZaVF::DensityOffsetDesc offset;
        if (helper.readDensityOffset(refs, i, offset, cached))
            checkReferences(offset.getGeomRefs(), cached);
    }
    ZaVF::VolFieldDirectToParametricMigratorHelper::findNamedRef(refs, "ui_coords_scale");
    return 0;
}
