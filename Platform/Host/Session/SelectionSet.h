/// What the user has selected in a document, in the order of picking.
#pragma once

#include "Platform/Host/Selection/Selection.h"

#include <vector>

namespace Zu {

class SelectionSet {
public:
    const std::vector<Zo::StrongRef<Zo::Selection>>& selections() const { return m_selections; }
    /// Adds what the host selects for the path's leaf (`Zo::makeSelection`); false, and nothing added, for a path
    /// that names nothing.
    bool select(const Zo::ObjectPath& path);
    void add(const Zo::StrongRef<Zo::Selection>& selection);
    void clear() { m_selections.clear(); }

private:
    std::vector<Zo::StrongRef<Zo::Selection>> m_selections;
};

} // namespace Zu
