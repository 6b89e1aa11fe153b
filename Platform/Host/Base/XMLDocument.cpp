/*
 * Reads, edits and writes XML through pugixml, which stays hidden behind raw node and attribute
 * pointers. A document is filled by load or createRoot; root then hands out light handles, and
 * these lead on to children and attributes. The handles point into the tree that the document
 * owns, so a change made through one is what save writes.
 */
#include "Platform/Host/Base/XMLDocument.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Translation/AtomicFile.h"

#include <pugixml.hpp>

namespace Zo {

struct XMLDocument::Document {
    pugi::xml_document xml;
};

std::string XMLAttribute::key() const {
    return pugi::xml_attribute(m_attribute).name();
}

std::string XMLAttribute::value() const {
    return pugi::xml_attribute(m_attribute).value();
}

std::string XMLNode::key() const {
    return pugi::xml_node(m_node).name();
}

std::size_t XMLNode::childNodes() const {
    std::size_t count = 0;
    // Text and comments are siblings of the elements too, so they are skipped here and in child(),
    // which keeps the count and the indices in step.
    for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling())
        count += child.type() == pugi::node_element;
    return count;
}

XMLNode XMLNode::child(std::size_t index) const {
    // The index drops only at elements. With children text, a, comment, b, child(1) passes a,
    // taking the index to 0, and returns b.
    for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && index-- == 0)
            return XMLNode(child.internal_object());
    return XMLNode();
}

std::vector<XMLAttribute> XMLNode::attributes() const {
    std::vector<XMLAttribute> all;
    for (pugi::xml_attribute attribute : pugi::xml_node(m_node).attributes())
        all.emplace_back(attribute.internal_object());
    return all;
}

XMLNode XMLNode::appendChild(const std::string& key) {
    // On a missing node pugixml appends nothing, and the result is a missing node as well.
    return XMLNode(pugi::xml_node(m_node).append_child(key.c_str()).internal_object());
}

void XMLNode::setAttribute(const std::string& key, const std::string& value) {
    pugi::xml_node node(m_node);
    // An attribute that exists keeps its place in the order and only changes its value; a new one
    // goes last.
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    attribute.set_value(value.c_str());
}

XMLDocument::XMLDocument(bool /*flag*/) : m_document(std::make_unique<Document>()) {}
// Defined here because the unique_ptr can only delete a Document whose type is complete.
XMLDocument::~XMLDocument() = default;

bool XMLDocument::load(const std::filesystem::path& path, Status& status) {
    // Drops the old tree first, so handles taken before a load must not be used after it. A
    // malformed file can leave a partial tree behind, so isValid decides, not whether root()
    // exists.
    const pugi::xml_parse_result result = m_document->xml.load_file(path.c_str());
    m_valid = bool(result) && m_document->xml.document_element();
    if (!result)
        status.addError(ToIString(path.string() + ": " + result.description()));
    else if (!m_valid)
        status.addError(ToIString(path.string() + ": no document element"));
    return m_valid;
}

XMLNode XMLDocument::root() const {
    pugi::xml_node element = m_document->xml.document_element();
    return XMLNode(element ? element.internal_object() : nullptr);
}

XMLNode XMLDocument::createRoot(const std::string& key) {
    // Ends the life of all earlier nodes, and of the handles on them.
    m_document->xml.reset();
    m_valid = true;
    return XMLNode(m_document->xml.append_child(key.c_str()).internal_object());
}

bool XMLDocument::save(const std::filesystem::path& path, Status& status, bool, bool) const {
    try {
        KLV::AtomicFile file(path, KLV::AtomicFile::Durability::Disk);
        // The tree goes to the temporary path, and commit() comes only after a complete write; a
        // failed write returns before it. Exceptions on the way end up in status, like the write
        // error.
        if (!m_document->xml.save_file(file.temporaryPath().c_str(), "  ")) {
            status.addError(ToIString("Could not write " + path.string() + "."));
            return false;
        }
        file.commit();
        return true;
    } catch (const std::exception& failure) {
        status.addError(ToIString("Could not write " + path.string() + ": " + failure.what()));
        return false;
    }
}

} // namespace Zo
