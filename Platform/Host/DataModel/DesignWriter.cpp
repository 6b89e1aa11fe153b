/*
 * Saves a design as a zip archive: one JSON document plus a separate entry for each byte vector.
 * `save` lets `Writer` walk the entities from the root, first queued, first written. Saving a
 * member calls back into the writer through `SaveContext`, where strong references extend the
 * queue and passive ones are noted for a check at the end. Blobs are pointers, not copies, so the
 * writer and the asset's byte vectors must stay as they are until `Archive::close` has read them.
 * A standard exception at any step becomes an error in the returned status, and `commit` is not
 * reached.
 */
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MetaType.h"
#include "Platform/Translation/AtomicFile.h"

#include <zip.h>

#include <deque>
#include <set>
#include <stdexcept>

namespace Zo::DesignFile {
namespace {

struct SaveFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Walks the entities that the root holds, each once, and writes their members.
class Writer final : public SaveContext {
public:
    explicit Writer(Asset& asset) : m_asset(asset) {}

    JSONNode document() {
        // An asset without a root queues nothing, so its document has no entities and a null
        // `root`.
        enqueue(m_asset.root().get());
        JSONNode::Array entities;
        while (!m_queue.empty()) {
            Entity* entity = m_queue.front();
            m_queue.pop_front();
            entities.push_back(write(*entity));
        }
        // Waits for the queue to run dry, because a passive target may be reached later through a
        // strong reference. If entity 5 refers passively to 9, and 7 holds 9 strongly, 9 may still
        // be unsaved while 5 is written, yet it is in `m_saved` here.
        for (const auto& [target, holder] : m_passive)
            if (!m_saved.contains(target))
                throw SaveFailure("entity " + std::to_string(holder) +
                                  " refers to an entity that the design does not hold");

        JSONNode::Array metaTypes;
        for (const EntityMetaType* type : m_metaTypes)
            metaTypes.push_back(JSONNode::Members{{"id", type->identifier()->str()},
                                                  {"name", type->name()},
                                                  {"addIn", type->addInIdentifier()},
                                                  {"version", std::uint64_t{type->version()}}});
        const AssetType* type = m_asset.type();
        // Read after the walk, so `nextEntityId` also counts the ids handed out by `onPreSave`
        // callbacks.
        return JSONNode::Members{
            {"format", kFormatName},
            {"formatVersion", std::uint64_t{kFormatVersion}},
            {"assetType", type ? type->identifier() : std::string()},
            {"assetVersion", std::uint64_t{m_asset.version()}},
            {"assetGuid", m_asset.guid()},
            {"nextEntityId", std::uint64_t{m_asset.segment()->nextEntityId()}},
            {"root", m_asset.root() ? JSONNode(std::uint64_t{m_asset.root()->id()}) : JSONNode()},
            {"metaTypes", std::move(metaTypes)},
            {"entities", std::move(entities)},
        };
    }

    struct Blob {
        std::string entry;
        const std::vector<std::uint8_t>* bytes;
    };
    const std::vector<Blob>& blobs() const { return m_blobs; }

    // Both kinds of reference store the same bare id, and a null target stores an empty node. Only
    // a strong one brings its target into the file.
    JSONNode reference(const Entity* target, bool strong) override {
        if (!target)
            return {};
        if (strong)
            enqueue(const_cast<Entity*>(target));
        else
            m_passive.emplace(target, m_current);
        return std::uint64_t{target->id()};
    }

    // Entries are numbered from 1 in the order of the calls: with two blobs already listed, the
    // next is `bytes/3`. The node keeps the name and size, and the content goes to the archive
    // later.
    JSONNode bytes(const std::vector<std::uint8_t>& bytes) override {
        std::string entry = "bytes/" + std::to_string(m_blobs.size() + 1);
        m_blobs.push_back({entry, &bytes});
        return JSONNode::Members{{"entry", std::move(entry)}, {"size", std::uint64_t{bytes.size()}}};
    }

    JSONNode bytes(std::vector<std::uint8_t>&& made) override {
        // A deque never moves what it holds, so the entry's bytes stay where the archive reads them.
        return bytes(m_made.emplace_back(std::move(made)));
    }

private:
    void enqueue(Entity* entity) {
        if (!entity || m_saved.contains(entity))
            return;
        // Ids are handed out by the segment, so an id from another one could name a different
        // entity in this file.
        if (entity->segment() != m_asset.segment())
            throw SaveFailure("entity " + std::to_string(entity->id()) + " belongs to another design");
        // Marked when queued, not when written: a cycle of strong references ends here, and an
        // entity with several owners is written once.
        m_saved.insert(entity);
        m_queue.push_back(entity);
    }

    JSONNode write(Entity& entity) {
        // `reference` records this id as the holder, for the message when a passive target is
        // missing.
        m_current = entity.id();
        // Building a member set is what installs its class's callback, so the sets come first.
        std::vector<std::pair<EntityMetaType*, const MemberSet*>> levels;
        for (EntityMetaType* type : metaTypeChain(entity))
            levels.emplace_back(type, type->memberSet(entity));
        // The callbacks of all levels run before the first member is saved, so what they change in
        // this entity is written. Changes to the members of an entity already written come too
        // late for its JSON.
        for (const auto& [type, set] : levels)
            if (DataModelCallback* callback = type->dataModelCallback())
                callback->onPreSave(&entity);
        JSONNode::Members stored;
        for (const auto& [type, set] : levels) {
            // Lists each meta type once, in order of first use.
            if (std::ranges::find(m_metaTypes, type) == m_metaTypes.end())
                m_metaTypes.push_back(type);
            JSONNode::Members members;
            for (const Member& member : set->members())
                members.emplace_back(member.name, member.type->save(member.in(entity), *this));
            stored.emplace_back(set->name(), std::move(members));
        }
        return JSONNode::Members{{"id", std::uint64_t{entity.id()}},
                                 {"type", entity.metaType()->identifier()->str()},
                                 {"members", std::move(stored)}};
    }

    Asset& m_asset;
    std::deque<Entity*> m_queue;
    std::set<const Entity*> m_saved;
    std::multimap<const Entity*, EntityId> m_passive;
    std::vector<const EntityMetaType*> m_metaTypes;
    std::deque<std::vector<std::uint8_t>> m_made;
    std::vector<Blob> m_blobs;
    EntityId m_current = 0;
};

// Owns the open zip handle. Unless `close` succeeds, the destructor discards the archive with its
// pending entries.
class Archive {
public:
    explicit Archive(const std::filesystem::path& path) {
        int error = 0;
        m_zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_zip) {
            // Without a handle there is no archive to ask for the error, so the text comes from
            // the code. It is copied before `zip_error_fini` frees it.
            zip_error_t reason;
            zip_error_init_with_code(&reason, error);
            const std::string text = zip_error_strerror(&reason);
            zip_error_fini(&reason);
            throw SaveFailure(text);
        }
    }
    Archive(const Archive&) = delete;
    ~Archive() {
        if (m_zip)
            zip_discard(m_zip);
    }

    /// The bytes must live until `close`. Their size is known, so no entry needs Zip64 unless it is that large.
    void add(const std::string& name, const void* data, std::size_t size, bool compress) {
        // The final 0 leaves the buffer with the caller: libzip reads it in `zip_close` and does
        // not free it.
        zip_source_t* source = zip_source_buffer(m_zip, data, size, 0);
        const zip_int64_t index = source ? zip_file_add(m_zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // `zip_file_add` takes over the source only when it succeeds.
            zip_source_free(source);
            fail();
        }
        // Bulk bytes are stored as they are: they are mostly kernel output that barely compresses.
        if (zip_set_file_compression(m_zip, index, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) < 0)
            fail();
    }

    void close() {
        // After a failed close the handle is still valid: `fail` reads its message and the
        // destructor discards it.
        if (zip_close(m_zip) < 0)
            fail();
        m_zip = nullptr;
    }

private:
    [[noreturn]] void fail() { throw SaveFailure(zip_strerror(m_zip)); }

    zip_t* m_zip = nullptr;
};

} // namespace

Status save(Asset& asset, const std::filesystem::path& path) {
    Status status;
    try {
        Writer writer(asset);
        // Runs before the file is opened, both because it fills `blobs()` and so that a design
        // that cannot be written fails before any output starts.
        const std::string text = writer.document().toText();
        KLV::AtomicFile file(path, KLV::AtomicFile::Durability::Disk);
        {
            // The inner scope ends the archive before the commit, while `text` and `writer`,
            // declared outside it, outlive the reads in `close`.
            Archive archive(file.temporaryPath());
            archive.add(kDocumentEntry, text.data(), text.size(), true);
            for (const Writer::Blob& blob : writer.blobs())
                archive.add(blob.entry, blob.bytes->data(), blob.bytes->size(), false);
            archive.close();
        }
        file.commit();
    } catch (const std::exception& failure) {
        status.addError(L"Cannot save " + ToIString(path.string()) + L": " + ToIString(failure.what()));
    }
    return status;
}

} // namespace Zo::DesignFile
