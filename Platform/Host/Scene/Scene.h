/// The scene of the application: one tree, whose root holds the group nodes of the bodies shown, and the sources
/// that wait to be realised.
#pragma once

#include "Platform/Host/Scene/SceneNode.h"

#include <cstdint>
#include <map>
#include <string>

namespace Zo::Scene {

class INodeSource;

class Scene {
public:
    static Scene& get();

    GroupNode& root() { return *m_root; }

    /// Has the source realised for the change types at the next `realize`; types gather until then.
    void invalidate(INodeSource& source, unsigned types);
    /// Realises the sources that wait, each once: what a viewport does before it draws, and a test before it reads.
    void realize();
    bool isPending(const INodeSource& source) const { return m_pending.contains(&source); }
    void forget(const INodeSource& source) { m_pending.erase(&source); }
    /// The redraws asked for since the scene was made; a viewport draws once for any number of them.
    std::uint64_t redrawRequests() const { return m_redrawRequests; }

private:
    Scene();

    StrongRef<GroupNode> m_root;
    std::map<const INodeSource*, unsigned> m_pending;
    std::uint64_t m_redrawRequests = 0;
};

/// The client type of nodes of a kind that an add-in names; the same id for the same name, for the process's life.
std::uint32_t RegisterCustomClientType(const std::string& name);

} // namespace Zo::Scene
