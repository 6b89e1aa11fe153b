/// Whether an object is shown, as the browser's bulb sets it.
#pragma once

namespace Zo {
class ObjectPath;
}

namespace Zo::CommonData {

/// An object that the user can show and hide.
class IVisibilityToggle {
public:
    virtual ~IVisibilityToggle() = default;
    /// The object's own flag; `path`, when given, names the occurrence it is seen through, which the flag ignores.
    virtual bool isVisible(const ObjectPath* path) const = 0;
    virtual void visible(bool visible) = 0;
    bool isVisibleForObjectPath(const ObjectPath& path) const { return isVisible(&path); }
};

/// A group whose flag hides everything in it.
class IGroupVisibilityToggle : public IVisibilityToggle {
public:
    using Extends = IVisibilityToggle;
};

} // namespace Zo::CommonData
