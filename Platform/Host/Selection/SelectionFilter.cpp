#include "Platform/Host/Selection/SelectionFilter.h"

#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/MeshBody/IMeshBody.h"

#include <algorithm>
#include <mutex>

namespace Zo {
namespace {

const Register<SelectionFilter> selectionFilter;
const Register<BREP::BodySelectionFilter> bodySelectionFilter;
const Register<ZaMesh::MREP::BaseMeshBodySelectionFilter> meshBodySelectionFilter;

// Finders come and go with the static objects of modules, on any thread that loads or unloads one.
std::mutex& findersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<const SelectionFilterFinder*>& finders() {
    static std::vector<const SelectionFilterFinder*> living;
    return living;
}

} // namespace

SelectionFilterFinder::SelectionFilterFinder() {
    const std::lock_guard lock(findersMutex());
    finders().push_back(this);
}

SelectionFilterFinder::~SelectionFilterFinder() {
    const std::lock_guard lock(findersMutex());
    std::erase(finders(), this);
}

SelectionFilter* SelectionFilterFinder::find(const UniqueString* selectionType) {
    const std::lock_guard lock(findersMutex());
    for (const SelectionFilterFinder* finder : finders())
        if (SelectionFilter* filter = finder->onFindFilter(selectionType))
            return filter;
    return nullptr;
}

std::vector<const UniqueString*> SelectionFilterFinder::allSelectionTypes() {
    const std::lock_guard lock(findersMutex());
    std::vector<const UniqueString*> types;
    for (const SelectionFilterFinder* finder : finders())
        finder->onSelectionTypes(types);
    return types;
}

} // namespace Zo

namespace Zo::BREP {

StrongRef<Selection> BodySelectionFilter::onFilter(const StrongRef<Selection>& selection) const {
    const auto* body = dynamic_cast<const BodySelection*>(selection.get());
    return body && body->isBodyType(m_bodyTypes) ? selection : nullptr;
}

} // namespace Zo::BREP

namespace ZaMesh::MREP {

Zo::StrongRef<Zo::Selection>
BaseMeshBodySelectionFilter::onFilter(const Zo::StrongRef<Zo::Selection>& selection) const {
    const auto* logical = dynamic_cast<const Zo::LogicalSelection*>(selection.get());
    return logical && dynamic_cast<const IMeshBody*>(logical->logicalPath().leaf()) ? selection : nullptr;
}

} // namespace ZaMesh::MREP
