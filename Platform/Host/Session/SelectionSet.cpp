#include "Platform/Host/Session/SelectionSet.h"

namespace Zu {

bool SelectionSet::select(const Zo::ObjectPath& path) {
    Zo::StrongRef<Zo::LogicalSelection> selection = Zo::makeSelection(path);
    if (!selection)
        return false;
    add(selection);
    return true;
}

void SelectionSet::add(const Zo::StrongRef<Zo::Selection>& selection) {
    if (selection)
        m_selections.push_back(selection);
}

} // namespace Zu
