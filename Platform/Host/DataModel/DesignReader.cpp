/*
 * Opens a design file by reading its JSON document and byte entries from a zip into a new asset.
 * The reader checks the format and versions, makes all entities empty, then fills their members,
 * so that references can be resolved by id. Hooks and migrators run after that, and the
 * fully-initialised event comes last. Whatever goes wrong on the way is thrown as an exception,
 * which open turns into one error and a null result.
 */
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetEvent.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MetaType.h"

#include <zip.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Zo::DesignFile {
namespace {

/// Why a file is refused. The text completes "Cannot open FILE: ".
struct OpenFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr zip_uint64_t kChunk = 4 << 20;

class Archive {
public:
    // For a missing file, file_size throws a filesystem error, which open reports like the other
    // failures.
    explicit Archive(const std::filesystem::path& path) : m_fileSize(std::filesystem::file_size(path)) {
        int error = 0;
        // ZIP_CHECKCONS asks libzip for extra consistency checks, so a broken archive tends to be
        // refused here rather than halfway through reading.
        m_zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!m_zip) {
            zip_error_t reason;
            zip_error_init_with_code(&reason, error);
            // Copied into a string because zip_error_fini frees the text.
            const std::string text = zip_error_strerror(&reason);
            zip_error_fini(&reason);
            throw OpenFailure("the file is not a design, or it is damaged or cut short (" + text + ")");
        }
    }
    Archive(const Archive&) = delete;
    // Closes without writing anything. The handle is never null here, since a constructor that
    // throws gets no destructor call.
    ~Archive() { zip_discard(m_zip); }

    /// The whole entry, read in chunks: its stored size is checked, not trusted for an allocation.
    void read(const std::string& name, std::uint64_t expectedSize, std::vector<std::uint8_t>& out) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_zip, name.c_str(), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw OpenFailure("the entry " + name + " is missing");
        // Two sizes must agree, the zip's and the document's. The document entry itself has nobody
        // to state its size, so it passes kAnySize.
        if (expectedSize != kAnySize && stat.size != expectedSize)
            throw OpenFailure("the entry " + name + " does not have the size that the document gives");
        zip_file_t* file = zip_fopen(m_zip, name.c_str(), 0);
        if (!file)
            throw OpenFailure("the entry " + name + " cannot be read (" + zip_strerror(m_zip) + ")");
        out.clear();
        // An entry that claims 10 GB in a 1 MB file reserves only 1 MB; beyond that the buffer
        // grows with the data that really arrives.
        out.reserve(std::min<std::uint64_t>(stat.size, m_fileSize));
        zip_int64_t got = 0;
        do {
            const std::size_t at = out.size();
            // Grown by a full chunk for the read, then cut back to what came; an error gives a
            // negative count, taken as 0.
            out.resize(at + kChunk);
            got = zip_fread(file, out.data() + at, kChunk);
            out.resize(at + std::max<zip_int64_t>(got, 0));
        } while (got > 0 && out.size() <= stat.size);
        // Fetched before zip_fclose, which frees the file handle that the text belongs to.
        const std::string why = got < 0 ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (got < 0)
            throw OpenFailure("the entry " + name + " is damaged (" + why + ")");
        if (out.size() != stat.size)
            throw OpenFailure("the entry " + name + " is damaged: its length is not the one that the zip gives");
    }

    static constexpr std::uint64_t kAnySize = ~std::uint64_t{0};

private:
    zip_t* m_zip = nullptr;
    std::uint64_t m_fileSize;
};

std::uint64_t requireUnsigned(const JSONNode& node, const std::string& what) {
    const auto value = node.asUnsigned();
    if (!value)
        throw OpenFailure("the document is damaged: " + what + " is not an unsigned number");
    return *value;
}

std::string requireString(const JSONNode& node, const std::string& what) {
    auto value = node.asString();
    if (!value)
        throw OpenFailure("the document is damaged: " + what + " is not a string");
    return *value;
}

// The reference points into the node, so the parsed document must outlive its use.
const JSONNode::Array& requireArray(const JSONNode& node, const std::string& what) {
    if (!node.asArray())
        throw OpenFailure("the document is damaged: " + what + " is not an array");
    return *node.asArray();
}

/// Reads the document into a new asset, in the order that designs promise.
class Reader final : public LoadContext {
public:
    Reader(Archive& archive, std::wstring name) : m_archive(archive), m_name(std::move(name)) {}

    std::unique_ptr<Asset> read(Status& status) {
        std::vector<std::uint8_t> text;
        // The raw text must stay alive through the parse, which gets only a view of it.
        m_archive.read(kDocumentEntry, Archive::kAnySize, text);
        const auto document =
            JSONNode::parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        if (!document)
            throw OpenFailure("the document is damaged: it is not valid JSON");
        checkFormat(*document);

        auto asset = std::make_unique<Asset>(assetTypeOf(*document));
        // Migrators and hooks may ask which design they work in.
        asset->setName(m_name);
        m_asset = asset.get();
        const std::string guid = requireString((*document)["assetGuid"], "the asset guid");
        // Checked before it is stored, because reference keys are made from it.
        if (!uuidFromString(guid))
            throw OpenFailure("the document is damaged: the asset guid is not a uuid");
        m_asset->setGuid(guid);
        readMetaTypes((*document)["metaTypes"]);
        // Needs readMetaTypes to have run, since that sets m_older. One older entity type is
        // enough, even when the asset's own version is current.
        m_asset->setMigrating(m_asset->version() < m_asset->type()->version() || m_older);
        // All entities exist before any member is read, so entity 5 may refer to entity 9, and two
        // entities may refer to each other.
        makeEntities((*document)["entities"]);
        // Done before hooks and migrators run, as these may make entities of their own.
        m_asset->segment()->reserveEntityIds(requireUnsigned((*document)["nextEntityId"], "the next entity id"));
        for (const JSONNode& stored : requireArray((*document)["entities"], "entities"))
            readMembers(stored);
        // The root is resolved like a member reference, and a failure there should not name the
        // last entity read.
        m_where = "the root";
        m_asset->setRoot(reference((*document)["root"]));
        finish(status);
        return asset;
    }

    Entity* reference(const JSONNode& stored) override {
        if (stored.isNull())
            return nullptr;
        const auto id = stored.asUnsigned();
        if (!id)
            fail("a reference is not an entity id");
        // Finds only what makeEntities has made, so an id that the file does not list ends the
        // open instead of becoming null.
        Entity* target = m_asset->segment()->entity(*id);
        if (!target)
            fail("a reference names entity " + std::to_string(*id) + ", which the file does not hold");
        return target;
    }

    void bytes(const JSONNode& stored, std::vector<std::uint8_t>& bytes) override {
        const auto entry = stored["entry"].asString();
        const auto size = stored["size"].asUnsigned();
        // The prefix keeps a byte member from naming the document entry or anything else outside
        // that folder.
        if (!entry || !size || !entry->starts_with("bytes/"))
            fail("expected a byte entry and its size");
        m_archive.read(*entry, *size, bytes);
    }

    // Never returning lets callers use a value straight after its check. The message takes its
    // place from m_where, which must be set before anything that can fail.
    [[noreturn]] void fail(const std::string& cause) override {
        throw OpenFailure("the document is damaged: " + m_where + ": " + cause);
    }

private:
    void checkFormat(const JSONNode& document) {
        // A missing format compares unequal too and is refused.
        if (document["format"].asString() != kFormatName)
            throw OpenFailure("the file is not a design");
        if (requireUnsigned(document["formatVersion"], "the format version") > kFormatVersion)
            throw OpenFailure("it was written by a newer version of VolField");
    }

    AssetType* assetTypeOf(const JSONNode& document) {
        const std::string identifier = requireString(document["assetType"], "the asset type");
        AssetType* type = AssetSDK::assetType(identifier);
        if (!type)
            throw OpenFailure("its asset type " + identifier + " is unknown");
        if (requireUnsigned(document["assetVersion"], "the asset version") > type->version())
            throw OpenFailure("its content was written by a newer version of " + identifier);
        // Kept as the file gives it: the migrators newer than it run once the entities are read.
        m_assetVersion = static_cast<unsigned>(document["assetVersion"].asUnsigned().value_or(0));
        return type;
    }

    void readMetaTypes(const JSONNode& stored) {
        // The asset was constructed at its type's newest version. The stored one has to replace it
        // before read compares the two and migrate chooses what to run.
        m_asset->version(m_assetVersion);
        for (const JSONNode& entry : requireArray(stored, "metaTypes")) {
            const std::string identifier = requireString(entry["id"], "a meta type id");
            const std::string name = entry["name"].asString().value_or(identifier);
            const std::uint64_t version = requireUnsigned(entry["version"], "the version of " + name);
            EntityMetaType* type = MetaTypeMgr::get()->metaType(UniqueString::find(identifier));
            if (!type)
                throw OpenFailure("it holds entities of an unknown type, " + name + " (" + identifier + ")");
            if (version > type->version())
                throw OpenFailure("its entities of type " + name + " were written by a newer version (" +
                                  std::to_string(version) + ", this one reads up to " +
                                  std::to_string(type->version()) + ")");
            // Remembered for readMembers, which picks each level's member set by it.
            m_asset->segment()->persistedMetaTypeVersion(type, static_cast<unsigned>(version));
            m_older = m_older || version < type->version();
            m_stored.insert(type);
        }
    }

    void makeEntities(const JSONNode& stored) {
        for (const JSONNode& entry : requireArray(stored, "entities")) {
            const std::uint64_t id = requireUnsigned(entry["id"], "an entity id");
            const std::string typeId = requireString(entry["type"], "the type of entity " + std::to_string(id));
            EntityMetaType* type = MetaTypeMgr::get()->metaType(UniqueString::find(typeId));
            // An undeclared type would have no stored version to read its members with.
            if (!type || !m_stored.contains(type))
                throw OpenFailure("the document is damaged: entity " + std::to_string(id) +
                                  " has a type that the document does not declare");
            // Id 0 is refused along with duplicates, which show up because the earlier entity is
            // already in the segment.
            if (id == 0 || m_asset->segment()->entity(id))
                throw OpenFailure("the document is damaged: entity id " + std::to_string(id) + " is not unique");
            StrongRef<Entity> entity = type->create(m_asset->segment(), id);
            if (!entity)
                throw OpenFailure("the document is damaged: entity " + std::to_string(id) +
                                  " is of the abstract type " + type->name());
            // Holds every entity while references and the root are still being filled in, and
            // gives finish its list to walk.
            m_entities.push_back(std::move(entity));
        }
    }

    // Each level is read with the member set of the version at which the file stored it.
    void readMembers(const JSONNode& stored) {
        // Dereferenced unchecked because makeEntities has already validated this id and made its
        // entity.
        Entity& entity = *m_asset->segment()->entity(*stored["id"].asUnsigned());
        const JSONNode& levels = stored["members"];
        if (!levels.asObject())
            throw OpenFailure("the document is damaged: entity " + std::to_string(entity.id()) + " has no members");
        std::size_t levelsRead = 0;
        for (EntityMetaType* type : metaTypeChain(entity)) {
            if (!m_stored.contains(type))
                throw OpenFailure("the document is damaged: the type " + type->name() + " is not declared");
            const unsigned version = m_asset->segment()->persistedMetaTypeVersion(type);
            if (version < type->version() && m_asset->isMigrating()) {
                entity.migratingVersion(type, version);
                // Marks the entity for onPostMigrate in finish; one older level in its chain is
                // enough.
                entity.markMigrating();
            }
            const MemberSet* set = type->migratingMemberSetIfNeeded(entity, version);
            m_where = "entity " + std::to_string(entity.id()) + " (" + set->name() + ")";
            const JSONNode* members = levels.find(set->name());
            if (!members || !members->asObject())
                fail("the members of " + set->name() + " are missing");
            // Together with the loop below this demands an exact match: for members a and b, a
            // stored c fails here and an absent b fails there.
            for (const auto& [name, value] : *members->asObject())
                if (!set->find(name))
                    fail("unknown member '" + name + "'");
            for (const Member& member : set->members()) {
                const JSONNode* value = members->find(member.name);
                if (!value)
                    fail("the member '" + member.name + "' is missing");
                // Narrowed to the member, so that a failure inside load, such as a bad reference,
                // names it.
                m_where = "entity " + std::to_string(entity.id()) + ", member '" + member.name + "'";
                member.type->load(member.in(entity), *value, *this);
            }
            ++levelsRead;
        }
        // Each level of the chain was found above, so a difference means extra ones: three classes
        // but four stored levels is refused.
        if (levelsRead != levels.asObject()->size())
            throw OpenFailure("the document is damaged: entity " + std::to_string(entity.id()) +
                              " has members of a class that it is not");
    }

    void finish(Status& status) {
        // What was read is where undo starts, so that what the hooks change is all that a change made while opening
        // counts as changed: a stored design is not one big edit.
        m_asset->setOpening(true);
        m_asset->history().reset();
        // Separate loops, so that every callback has run on every entity before the first
        // post-migrate hook starts.
        for (const StrongRef<Entity>& entity : m_entities)
            for (EntityMetaType* type : metaTypeChain(*entity))
                if (DataModelCallback* callback = type->dataModelCallback())
                    callback->onPostSegmentLoad(entity.get());
        for (const StrongRef<Entity>& entity : m_entities)
            if (entity->isMigrating())
                entity->onPostMigrate();
        // Runs after the hooks, with the entities that were queued by migrator name.
        m_asset->type()->migrate(*m_asset, status);
        // Both flags are cleared before the event, so its listeners meet an ordinary open asset.
        m_asset->setMigrating(false);
        m_asset->setOpening(false);
        // The second reset drops what hooks and migrators recorded, so undo cannot lead back into
        // half-migrated content.
        m_asset->history().reset();
        AssetEvent event(m_asset, &status);
        AssetEventSource::get()->fire(&AssetEventSite::assetFullyInitialized, &event);
    }

    Archive& m_archive;
    std::wstring m_name;
    Asset* m_asset = nullptr;
    unsigned m_assetVersion = 0;
    bool m_older = false;
    // Types that the document declares; entities and their class levels may use no others.
    std::set<const EntityMetaType*> m_stored;
    std::vector<StrongRef<Entity>> m_entities;
    // What is being read just now, for the text of fail.
    std::string m_where;
};

} // namespace

std::unique_ptr<Asset> open(const std::filesystem::path& path, Status& status) {
    try {
        Archive archive(path);
        // Kept apart until the read succeeds: after a failure the caller gets the one error below,
        // without messages from a design that never opened.
        Status migration;
        auto asset = Reader(archive, path.stem().wstring()).read(migration);
        status.append(migration);
        return asset;
    } catch (const std::exception& failure) {
        status.addError(L"Cannot open " + ToIString(path.string()) + L": " + ToIString(failure.what()));
    }
    return nullptr;
}

} // namespace Zo::DesignFile
