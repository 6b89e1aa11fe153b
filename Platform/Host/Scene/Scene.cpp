/*
 * Queues the sources whose objects changed and runs their realise methods in batches on demand.
 * Connecting builds the group and its children at once but leaves transform, geometry and
 * appearance to the queue, where later changes merge their type bits into the same entry. The
 * queue holds bare pointers, so a source leaves it on disconnecting and on destruction.
 */
#include "Platform/Host/Scene/Scene.h"

#include "Platform/Host/Scene/INodeSource.h"
#include "Platform/Host/Scene/NodeChange.h"

#include <mutex>
#include <vector>

namespace Zo::Scene {
namespace {

// Every change type that a source realises on connecting.
constexpr unsigned kWholeSource = DataChange::eAppearance | DataChange::eGeometry | DataChange::eTransform;

} // namespace

Scene::Scene() : m_root(new GroupNode(nullptr)) {}

Scene& Scene::get() {
    static Scene scene;
    return scene;
}

void Scene::invalidate(INodeSource& source, unsigned types) {
    m_pending[&source] |= types;
    ++m_redrawRequests;
}

// Swapping the queue out lets a source invalidated during a round land in the next one. After
// eight rounds the rest stays queued for the next call, so sources that keep invalidating each
// other cannot loop forever.
void Scene::realize() {
    // Realising may invalidate other sources, which wait for the next round.
    for (int round = 0; round < 8 && !m_pending.empty(); ++round) {
        const auto due = std::exchange(m_pending, {});
        for (const auto& [constSource, types] : due) {
            auto* source = const_cast<INodeSource*>(constSource);
            GroupNode* group = source->groupNode();
            if (!group)
                continue;
            NodeChange change(*group);
            source->realizeTransform(change);
            if (DataChange::test(types, DataChange::eGeometry))
                source->realizeGeometry(change);
            // New geometry takes its appearance anew: what it shows may be shown otherwise now.
            if (DataChange::test(types, DataChange::eGeometry | DataChange::eAppearance))
                source->realizeAppearance(change);
        }
    }
}

std::uint32_t RegisterCustomClientType(const std::string& name) {
    // Far above the host's own client types.
    constexpr std::uint32_t kFirstCustom = 0x10000;
    static std::mutex mutex;
    static std::map<std::string, std::uint32_t> types;
    const std::lock_guard lock(mutex);
    // The size is read before the insertion: the first name gets 0x10000, the second 0x10001, and
    // a known name keeps its id.
    return types.try_emplace(name, kFirstCustom + std::uint32_t(types.size())).first->second;
}

INodeSource::~INodeSource() {
    // The derived part is already destroyed here, so groupNode and releaseScene can no longer be
    // called.
    Scene::get().forget(*this);
}

bool INodeSource::isConnected() const {
    const GroupNode* group = groupNode();
    return group && group->parent();
}

void INodeSource::connectScene() {
    if (isConnected())
        return;
    GroupNode* parent = parentGroupNode();
    if (!parent)
        return;
    NodeChange change(*parent);
    onCreateScene(change);
    GroupNode* group = groupNode();
    if (!group)
        return;
    // Changes nothing when onCreateScene used createGroupNode, which has hung the group already.
    parent->add(StrongRef<Node>(group));
    NodeChange children(*group);
    realizeChildNodes(children);
    Scene::get().invalidate(*this, kWholeSource);
}

void INodeSource::disconnectScene() {
    Scene::get().forget(*this);
    GroupNode* group = groupNode();
    if (!group)
        return;
    // Keeps the group alive until releaseScene returns, though its parent drops it first.
    const StrongRef<Node> held(group);
    if (GroupNode* parent = group->parent())
        parent->remove(group);
    releaseScene();
}

void INodeSource::onPostChangeScene(unsigned types) {
    if (isConnected() && (types & getChangeTypesThatAffectScene()))
        Scene::get().invalidate(*this, types);
}

} // namespace Zo::Scene
