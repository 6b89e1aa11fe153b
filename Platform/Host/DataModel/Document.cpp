/*
 * Keeps the register of open documents and the links between them. A document enters the
 * `DocumentMgr` list in its constructor and leaves it in its destructor, which also removes the
 * links that others hold to it. Both lists store raw pointers that the lookups follow unchecked,
 * so this cleanup is what keeps them valid. The lookups scan in list order and return the first
 * match.
 */
#include "Platform/Host/DataModel/Document.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"

#include <algorithm>

namespace Zo {

LinkMgr* LinkMgr::get(Document* document) {
    return document ? &document->linkMgr() : nullptr;
}

void LinkMgr::addLink(Document* referenced) {
    // Null and already linked documents are ignored, so `m_links` holds one entry per document.
    if (referenced && linkInfo(referenced).empty())
        m_links.push_back({referenced});
}

void LinkMgr::removeLink(const Document* referenced) {
    std::erase_if(m_links, [&](const LinkInfo& link) { return link.referenced == referenced; });
}

std::vector<LinkInfo> LinkMgr::linkInfo(const Document* document) const {
    std::vector<LinkInfo> found;
    std::ranges::copy_if(m_links, std::back_inserter(found),
                         [&](const LinkInfo& link) { return document && link.referenced == document; });
    return found;
}

Document::Document() {
    DocumentMgr::get()->m_documents.push_back(this);
}

// Delegates to the default constructor, which does the registering.
Document::Document(std::vector<Asset*> assets) : Document() {
    m_assets = std::move(assets);
}

Document::~Document() {
    std::vector<Document*>& documents = DocumentMgr::get()->m_documents;
    std::erase(documents, this);
    // Without this, `findAssetInRefdDocuments` would follow a link into a destroyed document.
    for (Document* other : documents)
        other->m_links.removeLink(this);
}

Asset* Document::findAsset(std::string_view typeIdentifier) const {
    const auto found = std::ranges::find_if(
        m_assets, [&](const Asset* asset) { return asset->type() && asset->type()->identifier() == typeIdentifier; });
    return found != m_assets.end() ? *found : nullptr;
}

bool Document::holds(const Asset* asset) const {
    return asset && std::ranges::find(m_assets, asset) != m_assets.end();
}

// Looks only at directly linked documents: with A linked to B and B to C, A does not find an asset
// of C.
Asset* Document::findAssetInRefdDocuments(const std::string& guid) const {
    for (const LinkInfo& link : m_links.links())
        for (Asset* asset : link.referenced->m_assets)
            if (asset->guid() == guid)
                return asset;
    return nullptr;
}

DocumentMgr* DocumentMgr::get() {
    // Built at the latest during the first `Document` constructor, so it is destroyed after any
    // static document, whose destructor still needs it.
    static DocumentMgr manager;
    return &manager;
}

Document* DocumentMgr::document(std::size_t index) const {
    return index < m_documents.size() ? m_documents[index] : nullptr;
}

// A null asset gives null, since `holds` is false for it.
Document* DocumentMgr::documentOf(const Asset* asset) const {
    const auto found =
        std::ranges::find_if(m_documents, [&](const Document* document) { return document->holds(asset); });
    return found != m_documents.end() ? *found : nullptr;
}

Asset* DocumentMgr::findAsset(const std::string& guid) const {
    for (const Document* document : m_documents)
        for (Asset* asset : document->m_assets)
            if (asset->guid() == guid)
                return asset;
    return nullptr;
}

} // namespace Zo
