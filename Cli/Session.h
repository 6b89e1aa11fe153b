/// What the program holds while it runs its steps: the loaded add-in and one design.
#pragma once

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/ObjectPath.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Za {
class BrevantComponent;
}
namespace Zo {
class Document;
}

namespace Cli {

class ProgressBar;

/// A body of the design, solid or mesh, as a modelling step names it.
struct DesignBody {
    Zo::Entity* body = nullptr;
    std::string name;
    /// The path that the add-in's descriptions take.
    Zo::ObjectPath path;
};

class Session {
public:
    /// Loads the add-in from the library folder beside the program, and starts an empty design.
    Session();
    ~Session();

    Zo::Asset& design() { return *m_design; }
    Za::BrevantComponent& rootComponent();
    /// Takes a design that was opened in place of the current one.
    void replaceDesign(std::unique_ptr<Zo::Asset> design);

    /// The solid bodies, then the mesh bodies, of the root component, hidden ones too.
    std::vector<DesignBody> bodies();
    /// The body of that name, or with an empty name the first for which `accept` holds; null, having told the user
    /// what to change, when there is none. `wanted` says what `accept` asks of a body, and what to do about it.
    std::optional<DesignBody> findBody(const std::string& name,
                                       const std::function<bool(const DesignBody&)>& accept = {},
                                       const std::string& wanted = {});

    /// Runs `change` as one request, one undo step, in which the timeline computes what the change touched.
    Zo::Status runRequest(const std::function<void(Zo::Status&)>& change);

    /// A result, on standard output.
    void result(const std::string& line) const;
    /// A message for the user, on standard error: what went wrong and, where it helps, what to change.
    void message(const std::string& line) const;
    /// The messages of a status for the user: codes become their texts, the add-in's context tags are left out.
    static std::string textOf(const Zo::Status& status);
    static std::string textOf(const std::wstring& statusMessage);

    /// Shows a bar for long work on a terminal, until `endProgress`.
    void beginProgress(const std::string& label);
    void endProgress();

    /// True once the user asked the run to stop.
    static bool interrupted();

private:
    static std::unique_ptr<Zo::Asset> newDesign();

    std::unique_ptr<Zo::Asset> m_design;
    std::unique_ptr<Zo::Document> m_document;
    std::unique_ptr<ProgressBar> m_progress;
};

} // namespace Cli
