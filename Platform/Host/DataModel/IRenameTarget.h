/// What the user can rename: a name it shows, the rules by which it takes a new one, and the unique form of a name
/// that is taken already.
#pragma once

#include <string>

namespace Zo::DataModel {

class IRenameTarget {
public:
    virtual ~IRenameTarget() = default;

    virtual std::wstring userName() const = 0;
    virtual bool hasDefaultUserName() const = 0;
    virtual bool onCanRename() const { return true; }
    /// The text that a rename starts from.
    virtual std::wstring onRenameText() const { return userName(); }
    virtual void onRename(const std::wstring& name) = 0;
    virtual bool isUniqueName(const std::wstring& name) const = 0;

    /// Renames, where the target allows it.
    bool rename(const std::wstring& name) {
        if (!onCanRename())
            return false;
        onRename(name);
        return true;
    }

    /// `name` where it is unique; else the first of "name (2)", "name (3)", ... that is.
    std::wstring getUniqueName(const std::wstring& name) const {
        if (isUniqueName(name))
            return name;
        for (unsigned n = 2;; ++n)
            if (const std::wstring numbered = name + L" (" + std::to_wstring(n) + L")"; isUniqueName(numbered))
                return numbered;
    }
};

} // namespace Zo::DataModel
