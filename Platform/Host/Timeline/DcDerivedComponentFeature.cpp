/*
 * Copies a component of another open design into this one and keeps the copies up to date from one
 * compute to the next. A compute finds the source by asset guid and entity id, takes the map of
 * earlier copies from the base feature, lets the body and client-object steps edit that one map,
 * and stores it back before listeners are told. The map is what tells an update from a first copy:
 * a source object without an entry gets a new copy.
 */
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/CommonData/IDerivedEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DeriveFeatureEvents.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

namespace Za::DesignCapture {
namespace {

/// The path from the design's root occurrence down to the first occurrence of `target`: root occurrence, its
/// component, then for each lower occurrence its collection, the occurrence and its component. Empty when no
/// occurrence places it.
Zo::ObjectPath pathOfComponent(Zo::Asset& asset, const Zo::Comp::Component& target) {
    Zo::Comp::ComponentInstance* root = Zo::Comp::ComponentAssetAdapter(asset).rootComponentInstance();
    if (!root)
        return {};
    // The queue makes the walk breadth first, so the occurrence found is one of the shallowest,
    // and among equals the one met first. A target placed directly under the root component gives
    // five entries: root occurrence, root component, collection, occurrence, target.
    std::deque<Zo::ObjectPath> open{{root, root->targetComponent()}};
    while (!open.empty()) {
        Zo::ObjectPath path = std::move(open.front());
        open.pop_front();
        auto* component = dynamic_cast<Zo::Comp::Component*>(path.leaf());
        if (!component)
            continue;
        if (component == &target)
            return path;
        // A design holds no component in itself, so the walk ends.
        for (std::size_t i = 0; i < component->componentInstances(); ++i) {
            Zo::Comp::ComponentInstance* occurrence = component->componentInstance(i);
            Zo::ObjectPath below = path;
            below.push(component->componentBaseInstances());
            below.push(occurrence);
            below.push(occurrence->targetComponent());
            open.push_back(std::move(below));
        }
    }
    return {};
}

// Goes through the saved form of the solid, so that the copy is a separate body which later edits
// of the source do not reach.
std::unique_ptr<BODY> copyOf(const BODY& solid) {
    std::string error;
    return BODY::open(solid.save(), error);
}

} // namespace

DeriveFeatureEventSource* DeriveFeatureEventSource::get() {
    static DeriveFeatureEventSource source;
    return &source;
}

// Stores the guid and the id rather than a pointer, because the source lives in another document
// that may be closed and opened again. Both are set before `postCreation`, so the feature can
// already name its source when it is announced. A source without an asset leaves the guid empty,
// and `sourceAsset` then gives null.
Zo::StrongRef<DcDerivedComponentFeature> DcDerivedComponentFeature::make(DcDesignFragment& fragment,
                                                                         BrevantComponent& source) {
    Zo::StrongRef<DcDerivedComponentFeature> feature = new DcDerivedComponentFeature(fragment.nodes());
    feature->setName(L"Derive " + source.userName());
    if (Zo::Asset* asset = source.asset()) {
        feature->m_sourceAssetGuid = asset->guid();
        Zo::Asset* own = fragment.asset();
        if (Zo::LinkMgr* links = Zo::LinkMgr::get(own ? own->document() : nullptr))
            links->addLink(asset->document());
    }
    feature->m_sourceComponentId = source.id();
    feature->postCreation();
    return feature;
}

Zo::Asset* DcDerivedComponentFeature::sourceAsset() const {
    return m_sourceAssetGuid.empty() ? nullptr : Zo::DocumentMgr::get()->findAsset(m_sourceAssetGuid);
}

// Looked up afresh at each call. Null when the source design is not open, and also when the id no
// longer leads to a component of this type.
BrevantComponent* DcDerivedComponentFeature::sourceComponent() const {
    Zo::Asset* source = sourceAsset();
    return source ? dynamic_cast<BrevantComponent*>(source->segment()->entity(m_sourceComponentId)) : nullptr;
}

DcDerivedBaseFeature* DcDerivedComponentFeature::baseFeature() const {
    return dynamic_cast<DcDerivedBaseFeature*>(m_baseFeature.get());
}

void DcDerivedComponentFeature::derivedBaseFeatures(
    std::vector<Zo::PassiveRef<DcDerivedBaseFeature>>& list,
    const std::function<bool(const DcDerivedBaseFeature&)>& filter) const {
    if (DcDerivedBaseFeature* base = baseFeature(); base && (!filter || filter(*base)))
        list.emplace_back(base);
}

// Joins two parts: the occurrence path down to this feature's component, and the groups from that
// component down to the copy. The map is read from the base feature, so the source design must be
// open for a match.
bool DcDerivedComponentFeature::findDerivedObjectPath(const Zo::ObjectPath& sourcePath, Zo::ObjectPath& out) const {
    Zo::Entity* source = sourcePath.leaf();
    DcDerivedBaseFeature* base = baseFeature();
    BrevantComponent* component = brevantComponent();
    if (!source || !base || !component || !asset())
        return false;
    const DerivedMap map = base->source2CurrentDerivedEntityMap();
    const auto found = map.find(source);
    if (found == map.end() || !found->second)
        return false;
    Zo::ObjectPath path = pathOfComponent(*asset(), *component);
    if (path.empty())
        return false;
    // The copy's groups up to the component: for a body, the body list and the body.
    std::vector<Zo::Entity*> chain;
    // Climbs from the copy to the component, so the chain comes out leaf first and is pushed in
    // reverse below: a body gives body, body list, and the path receives body list, body. Reaching
    // the top without meeting the component means that the copy hangs elsewhere.
    for (Zo::Entity* entity = found->second.get(); entity && entity != component;) {
        chain.push_back(entity);
        const auto* managed = dynamic_cast<const Zo::Managed::ManagedEntity*>(entity);
        entity = managed ? managed->parent() : nullptr;
        if (!entity)
            return false; // the copy is out of the design
    }
    for (auto entity = chain.rbegin(); entity != chain.rend(); ++entity)
        path.push(*entity);
    path.setLeafClientType(sourcePath.leafClientType());
    if (sourcePath.isQualifiedAndPoppable())
        path.setLeafQualifier(sourcePath.leafQualifier());
    out = std::move(path);
    return true;
}

void DcDerivedComponentFeature::entityDerived(const Zo::PassiveRef<Zo::Entity>& source,
                                              const Zo::PassiveRef<Zo::Entity>& derived) {
    if (!source)
        return;
    // During a compute the pair has to go into the map in use, because `compute` writes that map
    // over the stored one at its end and a pair put straight into the base feature would be lost.
    // Outside a compute the stored map is read, changed and written back. A source already listed
    // gets the new copy in place of the old.
    if (m_deriving) {
        (*m_deriving)[source] = derived;
    } else if (DcDerivedBaseFeature* base = baseFeature()) {
        DerivedMap map = base->source2CurrentDerivedEntityMap();
        map[source] = derived;
        base->setSource2CurrentDerivedEntityMap(map);
    }
}

// `m_baseFeature` is a passive reference that reads null once the base feature is gone. A new one
// is then made, whose map is empty, so the compute that follows copies everything anew.
DcDerivedBaseFeature& DcDerivedComponentFeature::ensureBaseFeature() {
    if (DcDerivedBaseFeature* base = baseFeature())
        return *base;
    const Zo::StrongRef<DcDerivedBaseFeature> base = DcDerivedBaseFeature::make(*designFragment(), *this);
    m_baseFeature = base.get();
    return *base;
}

// Works in two passes. The first goes over the source's solids and meshes, makes or updates their
// copies and collects those in `current`; the second takes away the bodies held by the base
// feature that are not in `current`. The caller's map is edited in place and holds no empty pair
// on return.
void DcDerivedComponentFeature::deriveBodies(BrevantComponent& source, BrevantComponent& target,
                                             DcDerivedBaseFeature& base, DerivedMap& map) {
    std::set<Zo::Entity*> current;
    for (Zo::BREP::Body* body : source.bodies()->allBodies()) {
        // A body without a solid counts as gone: its copy does not enter `current`, and the second
        // pass removes it.
        if (!body->getEntityPtr())
            continue;
        // The lookup adds an empty entry for a body not seen before. A copy that was deleted in
        // this design also reads as null here, so it is made again.
        auto* copy = dynamic_cast<Zo::BREP::Body*>(map[body].get());
        if (!copy) {
            copy = Zo::BREP::Body::make(*target.bodies(), copyOf(*body->getEntityPtr()), body->userName());
            base.addEntity(copy);
        } else if (copy->contentHash() != body->contentHash()) {
            // Replaced only when the content differs, which leaves an unchanged copy untouched.
            // The copy object itself stays, so references to it hold across computes.
            copy->setSolid(copyOf(*body->getEntityPtr()));
        }
        map[body] = copy;
        current.insert(copy);
    }
    for (const auto& child : source.meshBodies()->children()) {
        auto* body = dynamic_cast<ZaMesh::MREP::MeshBody*>(child.get());
        if (!body)
            continue;
        auto* copy = dynamic_cast<ZaMesh::MREP::MeshBody*>(map[body].get());
        if (!copy) {
            copy = ZaMesh::MREP::MeshBody::make(*target.meshBodies(), body->facets(), body->userName());
            if (!copy)
                continue;
            base.addEntity(copy);
        } else if (copy->geometryHash() != body->geometryHash()) {
            copy->setFacets(body->facets());
        }
        // Compared apart from the facets, so a mesh that was merely moved in the source keeps its
        // facets and takes the new transform. A copy made just now passes here too, since `make`
        // was given no transform.
        if (!(copy->transform() == body->transform()))
            copy->setTransform(body->transform());
        map[body] = copy;
        current.insert(copy);
    }
    // A copy whose source body went goes with it.
    for (Zo::Entity* held : base.entities()) {
        auto* body = dynamic_cast<Zo::Managed::ManagedEntity*>(held);
        const bool isBody = dynamic_cast<Zo::BREP::Body*>(held) || dynamic_cast<ZaMesh::MREP::MeshBody*>(held);
        // The base feature may hold entities other than bodies; those are not this method's to
        // remove.
        if (!isBody || current.contains(held))
            continue;
        // Leaving the group may drop the last owner of the body, yet the base feature and the map
        // still have to be cleared of it by its address.
        const Zo::StrongRef<Zo::Entity> keep(held);
        if (auto* group = dynamic_cast<Zo::Managed::ManagedGroupEntity*>(body->parent()))
            group->removeChild(body);
        base.removeEntity(keep);
        std::erase_if(map, [&](const auto& pair) { return pair.second.get() == held; });
    }
    // Clears the empty entries that the lookups above added, as for a mesh whose copy could not be
    // made.
    std::erase_if(map, [](const auto& pair) { return !pair.second; });
}

void DcDerivedComponentFeature::cloneDerivedEntities(BrevantComponent& source, DcDerivedBaseFeature& base,
                                                     DerivedMap& map) {
    // What the add-ins keep in the component: each container and all that its groups hold, depth first.
    std::vector<Zo::StrongRef<Zo::Entity>> derivable;
    std::vector<Zo::Entity*> open;
    for (Zo::CommonData::CommonBaseGroupEntity* container : source.clientContainers())
        open.push_back(container);
    // The stack gives back the last entry first, so containers and children alike go on in
    // reverse. Containers A and B, with a1 and a2 in A, come out as A, a1, a2, B: a group is
    // cloned before what it holds.
    std::reverse(open.begin(), open.end());
    while (!open.empty()) {
        Zo::Entity* entity = open.back();
        open.pop_back();
        if (dynamic_cast<Zo::CommonData::IDerivedEntity*>(entity))
            derivable.emplace_back(entity);
        if (auto* group = dynamic_cast<Zo::Managed::ManagedGroupEntity*>(entity))
            for (auto child = group->children().rbegin(); child != group->children().rend(); ++child)
                open.push_back(child->get());
    }
    const std::set<Zo::Geometry::IDesignCaptureNode*> nodes;
    // Cloning starts after the walk has ended, and the list holds strong references, so changes
    // that a clone makes to the groups cannot disturb the walk. Each clone gets the map with the
    // bodies and the earlier clones in it.
    for (const auto& entity : derivable)
        dynamic_cast<Zo::CommonData::IDerivedEntity*>(entity.get())->clone(&base, RkGeMatrix3d(), nodes, map);
}

// The source and the target are checked before anything is made, so a compute that fails on either
// leaves the copies and the stored map as they were.
void DcDerivedComponentFeature::compute(Zo::Status& status) {
    if (suppressed())
        return;
    BrevantComponent* source = sourceComponent();
    if (!source)
        return status.addError(L"The source design of the derived component is not open.");
    BrevantComponent* target = brevantComponent();
    if (!target)
        return status.addError(L"The derived component feature belongs to no component.");
    DcDerivedBaseFeature& base = ensureBaseFeature();
    DerivedMap map = base.source2CurrentDerivedEntityMap();
    deriveBodies(*source, *target, base, map);
    {
        // The assignment in the initializer yields `m_deriving` itself, to which `current` binds.
        // The destructor thus resets the member when the block ends, even by an exception, and
        // `entityDerived` is not left with a pointer to a local map.
        struct Deriving {
            DerivedMap*& current;
            ~Deriving() { current = nullptr; }
        } deriving{m_deriving = &map};
        cloneDerivedEntities(*source, base, map);
    }
    // Stored before the event is fired, so that a listener which asks for `findDerivedObjectPath`
    // sees the new copies.
    base.setSource2CurrentDerivedEntityMap(map);
    DeriveFeatureEvent event(this);
    DeriveFeatureEventSource::get()->fire(&DeriveFeatureEventSite::onDeriveFeatureComputed, &event);
}

void DcDerivedComponentFeature::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "sourceAssetGuid", m_sourceAssetGuid);
    addMember(set, "sourceComponentId", m_sourceComponentId);
    addMember(set, "baseFeature", m_baseFeature);
}

} // namespace Za::DesignCapture
