/// What narrows a pick: a filter passes a selection on, or rejects it. Modules offer filters for the kinds of object
/// they know, and finders that hand the host a filter for a selection type by name.
#pragma once

#include "Platform/Host/Selection/Selection.h"

#include <vector>

namespace Zo {

class SelectionFilter : public Implements<SelectionFilter, Object> {
public:
    /// The selection, or another that stands for it, when the filter accepts it; null when it rejects it. A filter
    /// that is not enabled rejects everything.
    StrongRef<Selection> filter(const StrongRef<Selection>& selection) const {
        return selection && onIsEnabled() ? onFilter(selection) : nullptr;
    }
    /// Null for a filter that the host lists under no heading.
    SelectionCategory* selectionCategory() const { return onSelectionCategory(); }

protected:
    /// Called only for a selection, and only while the filter is enabled.
    virtual StrongRef<Selection> onFilter(const StrongRef<Selection>& selection) const = 0;
    virtual bool onIsEnabled() const { return true; }
    virtual SelectionCategory* onSelectionCategory() const { return nullptr; }
};

/// Hands the host the filter of a selection type. A finder is known to the host for as long as it lives.
class SelectionFilterFinder {
public:
    SelectionFilterFinder();
    SelectionFilterFinder(const SelectionFilterFinder&) = delete;
    virtual ~SelectionFilterFinder();

    /// The first filter that a living finder gives for the type; null when none does.
    static SelectionFilter* find(const UniqueString* selectionType);
    /// The types that the living finders serve, finder by finder.
    static std::vector<const UniqueString*> allSelectionTypes();

protected:
    virtual SelectionFilter* onFindFilter(const UniqueString* selectionType) const = 0;
    virtual void onSelectionTypes(std::vector<const UniqueString*>& types) const = 0;
};

} // namespace Zo

namespace Zo::BREP {

/// Passes the selections of solid bodies that have every bit of its body types.
class BodySelectionFilter : public Implements<BodySelectionFilter, SelectionFilter> {
protected:
    BodySelectionFilter(unsigned bodyTypes, bool enabled) : m_bodyTypes(bodyTypes), m_enabled(enabled) {}
    StrongRef<Selection> onFilter(const StrongRef<Selection>& selection) const override;
    bool onIsEnabled() const override { return m_enabled; }

private:
    unsigned m_bodyTypes;
    bool m_enabled;
};

} // namespace Zo::BREP

namespace ZaMesh::MREP {

/// Passes the logical selections of mesh bodies and of their face groups.
class BaseMeshBodySelectionFilter : public Zo::Implements<BaseMeshBodySelectionFilter, Zo::SelectionFilter> {
protected:
    Zo::StrongRef<Zo::Selection> onFilter(const Zo::StrongRef<Zo::Selection>& selection) const override;
};

} // namespace ZaMesh::MREP
