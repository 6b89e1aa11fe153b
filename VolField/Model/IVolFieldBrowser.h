/// What the browser needs of the module that shows volumetric models to the user: their icons, and word of the
/// pointer over a model's row. That module installs itself in `m_pInstance`; without it the rows show no icons.
#pragma once

namespace Zo {
class ImageSetResource;
}
namespace Zo::BrowserDM {
class Input;
}

namespace ZaVF {

class VolFieldModelBrowserEntry;

class IVolFieldBrowser {
public:
    /// Null until another module installs itself; it may change between any two calls, so read it each time.
    __attribute__((visibility("default"))) static IVolFieldBrowser* m_pInstance;
    static IVolFieldBrowser* get() { return m_pInstance; }

    /// Told as the pointer enters (`entered`) or leaves a model's row.
    virtual void hoverChanged(VolFieldModelBrowserEntry* entry, const Zo::BrowserDM::Input& input, bool entered) = 0;
    /// The icon of a model's row and of a models root's.
    virtual Zo::ImageSetResource* entryIcon() = 0;
    /// The icon of a model's status, shown with the message of its validity problem.
    virtual Zo::ImageSetResource* statusIcon() = 0;

protected:
    IVolFieldBrowser() = default;
    IVolFieldBrowser(const IVolFieldBrowser&) = default;
    IVolFieldBrowser& operator=(const IVolFieldBrowser&) = default;
    virtual ~IVolFieldBrowser() = default;
};

} // namespace ZaVF
