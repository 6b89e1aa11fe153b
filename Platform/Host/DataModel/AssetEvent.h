#pragma once

#include "Platform/Host/Base/Event.h"

namespace Zo {

class Asset;
class Status;

class AssetEvent : public Event {
public:
    explicit AssetEvent(Asset* asset, Status* status = nullptr) : m_asset(asset), m_status(status) {}
    Asset* asset() const { return m_asset; }
    /// What the open of a file reports, where a listener adds a warning for what it could not read; null when no
    /// file is being opened.
    Status* status() const { return m_status; }

private:
    Asset* m_asset;
    Status* m_status;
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
