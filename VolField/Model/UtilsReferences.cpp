// Paths into documents opened for reference, as a document that refers to them sees them.
#include "Platform/Host/Component/Component.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "VolField/Model/Utils.h"

#include <vector>

namespace ZaVF::Utils {
namespace {

// Null both for an entity that is not managed and for a null one, so a climb through parents ends
// here without a further test.
Zo::Entity* parentOf(Zo::Entity* entity) {
    const auto* managed = dynamic_cast<const Zo::Managed::ManagedEntity*>(entity);
    return managed ? managed->parent() : nullptr;
}

Zo::Comp::Component* asComponent(Zo::Entity* entity) {
    return dynamic_cast<Zo::Comp::Component*>(entity);
}

/// The component that owns the leaf, within three levels of it, and the objects from it down to the leaf.
Zo::Comp::Component* owningComponent(Zo::Entity* leaf, std::vector<Zo::Entity*>& local) {
    // A leaf that is itself a component leaves the local list empty: its occurrence path is
    // already the whole answer.
    if (Zo::Comp::Component* component = asComponent(leaf))
        return component;
    std::vector<Zo::Entity*> chain{leaf};
    // The chain starts at size 1, so the parent, the grandparent and the one above it are tested
    // at sizes 1, 2 and 3; the third push makes 4 and ends the climb.
    for (Zo::Entity* above = parentOf(leaf); above && chain.size() <= 3; above = parentOf(above)) {
        if (Zo::Comp::Component* component = asComponent(above)) {
            // Collected from the leaf upwards but pushed onto a path from the top down, hence the
            // reversal. A body in a body list gives the chain {body, list} and the local list
            // {list, body}; the component is in neither.
            local.assign(chain.rbegin(), chain.rend());
            return component;
        }
        chain.push_back(above);
    }
    return nullptr;
}

} // namespace

bool resolveReferencedPath(Zo::Document* document, Zo::ObjectPath& path) {
    Zo::Entity* leaf = path.leaf();
    Zo::Asset* leafAsset = dynamic_cast<Zo::Managed::ManagedEntity*>(leaf) ? leaf->asset() : nullptr;
    Zo::Document* leafDocument = leafAsset ? leafAsset->document() : nullptr;
    Zo::LinkMgr* links = Zo::LinkMgr::get(document);
    if (!leafDocument || !leafDocument->openedForReference() || !links)
        return false;
    std::vector<Zo::Entity*> local;
    Zo::Comp::Component* owner = owningComponent(leaf, local);
    if (!owner)
        return false;

    Zo::DocumentMgr* documents = Zo::DocumentMgr::get();
    for (std::size_t index = 0; index < documents->count(); ++index) {
        Zo::Document* candidate = documents->document(index);
        if (candidate == leafDocument)
            continue;
        // The referring document itself qualifies at once; another one must be open for reference
        // and linked from it.
        if (candidate != document && (!candidate->openedForReference() || links->linkInfo(candidate).empty()))
            continue;
        Zo::Asset* design = candidate->findAsset(Za::brevantAssetTypeIdentifier());
        if (!design || !candidate->findAssetInRefdDocuments(leafAsset->guid()))
            continue;
        // Made anew for each candidate, so that a failed search leaves nothing behind for the
        // next.
        Zo::ObjectPath resolved;
        Zo::Comp::ComponentInstance* root = Zo::Comp::ComponentAssetAdapter(*design).rootComponentInstance();
        if (!root || !findOccurrencePath(root, owner, resolved))
            continue;
        for (Zo::Entity* entity : local)
            resolved.push(entity);
        resolved.setLeafClientType(path.leafClientType());
        if (path.isQualifiedAndPoppable())
            resolved.setLeafQualifier(path.leafQualifier());
        // The caller's path is written only here, after its client type and qualifier have been
        // read; on false it is as it came. The first candidate that yields a path wins.
        path = std::move(resolved);
        return true;
    }
    return false;
}

} // namespace ZaVF::Utils
