/// A file open in the host as the add-in sees it: the assets that it holds, found by their type. The document does
/// not own them: whoever opened them keeps them for as long as the document is open.
///
/// A document opened for reference is one that the user did not open: the host opened it because another document
/// refers to it, such as the source of a derived component. Each document keeps its links to the documents that it
/// refers to (`LinkMgr`). Every document lives in `DocumentMgr` while it exists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zo {

class Asset;
class Document;

/// What one document refers to in another.
struct LinkInfo {
    Document* referenced = nullptr;
};

/// The links of one document to the documents that it refers to.
class LinkMgr {
public:
    /// The document's link manager; null for null.
    static LinkMgr* get(Document* document);

    /// Linking twice is linking once.
    void addLink(Document* referenced);
    void removeLink(const Document* referenced);
    /// The links to `document`; empty when this document refers to nothing in it.
    std::vector<LinkInfo> linkInfo(const Document* document) const;
    const std::vector<LinkInfo>& links() const { return m_links; }

private:
    std::vector<LinkInfo> m_links;
};

class Document {
public:
    Document();
    explicit Document(std::vector<Asset*> assets);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    /// Leaves `DocumentMgr`, and every link to it goes.
    ~Document();

    void addAsset(Asset& asset) { m_assets.push_back(&asset); }
    /// The first asset whose type has that identifier; null when there is none.
    Asset* findAsset(std::string_view typeIdentifier) const;
    bool holds(const Asset* asset) const;

    bool openedForReference() const { return m_openedForReference; }
    void setOpenedForReference(bool forReference) { m_openedForReference = forReference; }

    /// The asset of that guid in a document that this one links to; null when there is none.
    Asset* findAssetInRefdDocuments(const std::string& guid) const;

    LinkMgr& linkMgr() { return m_links; }

private:
    friend class DocumentMgr;
    std::vector<Asset*> m_assets;
    bool m_openedForReference = false;
    LinkMgr m_links;
};

/// The open documents, in the order in which they were opened.
class DocumentMgr {
public:
    static DocumentMgr* get();

    std::size_t count() const { return m_documents.size(); }
    /// Null beyond the count.
    Document* document(std::size_t index) const;
    /// The open document that holds the asset; null when none does.
    Document* documentOf(const Asset* asset) const;
    /// The asset of that guid in any open document; null when none holds one.
    Asset* findAsset(const std::string& guid) const;

private:
    friend class Document;
    std::vector<Document*> m_documents;
};

} // namespace Zo
