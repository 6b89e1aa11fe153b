/// What the user has picked: a selection names an object of the design by its path, and tells the host how to show
/// it. The host asks the picked object for its selection where the object makes its own (`ILogicalSelectionSource`);
/// otherwise the kind of the leaf decides (`makeSelection`).
#pragma once

#include "Platform/Host/Base/BBox.h"
#include "Platform/Host/Base/Object.h"
#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/ObjectPath.h"

#include <string>

namespace Zo {

/// Named by what it shows, and by nothing else: the host's texts call the public operations, classes override the
/// protected ones.
class Selection : public Implements<Selection, Object>, public RefCounted {
public:
    std::wstring userName() const { return onUserName(); }
    std::wstring typeName() const { return onTypeName(); }
    std::wstring userNamePlural() const { return onUserNamePlural(); }
    /// False, and the box unchanged, when the selection has no bounds to show.
    bool calculateBounds(BBox& box) const { return onCalculateBounds(box); }

protected:
    virtual std::wstring onUserName() const { return {}; }
    virtual std::wstring onTypeName() const { return {}; }
    /// The type name with an "s".
    virtual std::wstring onUserNamePlural() const { return typeName() + L"s"; }
    virtual bool onCalculateBounds(BBox& /*box*/) const { return false; }
};

/// A selection of the object at the leaf of a path. It does not keep the object alive.
class LogicalSelection : public Implements<LogicalSelection, Selection> {
public:
    static StrongRefCreator<LogicalSelection> make(const ObjectPath& path) { return new LogicalSelection(path); }

    const ObjectPath& logicalPath() const { return m_path; }

protected:
    explicit LogicalSelection(ObjectPath path) : m_path(std::move(path)) {}
    /// The leaf's name where it can be renamed.
    std::wstring onUserName() const override;

private:
    ObjectPath m_path;
};

/// An object that makes its own selection when it is picked.
class ILogicalSelectionSource {
public:
    virtual ~ILogicalSelectionSource() = default;
    virtual StrongRef<LogicalSelection> onCreateLogicalSelection(const ObjectPath& path) = 0;
};

/// A heading under which the host lists the filters of a pick.
class SelectionCategory {
public:
    explicit SelectionCategory(std::wstring name) : m_name(std::move(name)) {}
    const std::wstring& name() const { return m_name; }

private:
    std::wstring m_name;
};

/// What the host selects when the user picks the leaf of `path`: the leaf's own selection where it makes one, else a
/// body, occurrence or feature selection by the leaf's kind, else a plain logical selection. Null for an empty path.
StrongRef<LogicalSelection> makeSelection(const ObjectPath& path);

} // namespace Zo

namespace Zo::BREP {

class Body;

/// What a solid body is, as bits that a body has all of when `isBodyType` holds.
enum BodyType : unsigned {
    /// Its shells enclose a volume: every edge bounds two faces.
    eSolidBody = 2,
    /// Every body; the mask of a filter that takes them all.
    eAnyBody = 4,
    /// Some face has a free edge.
    eSheetBody = 16,
};

class BodySelection final : public Implements<BodySelection, LogicalSelection> {
public:
    static StrongRefCreator<BodySelection> make(const ObjectPath& path) { return new BodySelection(path); }

    /// Null once the body is gone.
    Body* body() const;
    /// Whether the body has every bit of `types`; false once the body is gone.
    bool isBodyType(unsigned types) const;

private:
    using Implements::Implements;
};

} // namespace Zo::BREP

namespace Zo::Comp {

class ComponentInstanceSelection final : public Implements<ComponentInstanceSelection, LogicalSelection> {
public:
    static StrongRefCreator<ComponentInstanceSelection> make(const ObjectPath& path) {
        return new ComponentInstanceSelection(path);
    }

private:
    using Implements::Implements;
};

} // namespace Zo::Comp

namespace Za {

/// A selection of a timeline feature, named as the timeline names it.
class FeatureSelection : public Zo::Implements<FeatureSelection, Zo::LogicalSelection> {
public:
    static Zo::StrongRefCreator<FeatureSelection> make(const Zo::ObjectPath& path) {
        return new FeatureSelection(path);
    }

protected:
    using Implements::Implements;
    std::wstring onUserName() const override;
};

} // namespace Za
