#pragma once

#include "Platform/Host/Base/Event.h"

namespace Zo {

class Asset;

class AssetEvent : public Event {
public:
    explicit AssetEvent(Asset* asset) : m_asset(asset) {}
    Asset* asset() const { return m_asset; }

private:
    Asset* m_asset;
};

/// Listens to the life of assets.
class AssetEventSite : public EventSite {
public:
    /// A file has been read, migrated and its callbacks run.
    virtual void assetFullyInitialized(AssetEvent* /*event*/) {}
};

/// The one source of asset events.
class AssetEventSource : public EventSource<AssetEventSite> {
public:
    static AssetEventSource* get();
};

} // namespace Zo
