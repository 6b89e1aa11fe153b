/// XML files as the host's tests and validations read and write them: a tree of named nodes with attributes in
/// order.
#pragma once

#include "Platform/Host/Base/Status.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

namespace Zo {

class XMLAttribute {
public:
    explicit XMLAttribute(pugi::xml_attribute_struct* attribute = nullptr) : m_attribute(attribute) {}
    std::string key() const;
    std::string value() const;

private:
    pugi::xml_attribute_struct* m_attribute;
};

/// A handle on a node of a document; it does not outlive the document. A missing node answers empty.
class XMLNode {
public:
    explicit XMLNode(pugi::xml_node_struct* node = nullptr) : m_node(node) {}

    bool exists() const { return m_node != nullptr; }
    std::string key() const;
    std::size_t childNodes() const;
    /// The element children only, in order; a missing node past the last.
    XMLNode child(std::size_t index) const;
    std::vector<XMLAttribute> attributes() const;

    /// A new element at the end of the children.
    XMLNode appendChild(const std::string& key);
    void setAttribute(const std::string& key, const std::string& value);

private:
    pugi::xml_node_struct* m_node;
};

class XMLDocument {
public:
    /// The flag is the host's, and not read.
    explicit XMLDocument(bool flag = false);
    ~XMLDocument();

    /// Reports into `status` a file that cannot be read or is not well formed; the document is then not valid.
    bool load(const std::filesystem::path& path, Status& status);
    bool isValid() const { return m_valid; }
    /// The document element; missing in an empty document.
    XMLNode root() const;
    /// Makes the document element, replacing any, and makes the document valid.
    XMLNode createRoot(const std::string& key);
    /// Replaces the file only once it is written whole. The flags are the host's, and not read.
    bool save(const std::filesystem::path& path, Status& status, bool flag1 = false, bool flag2 = false) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
    bool m_valid = false;
};

} // namespace Zo
