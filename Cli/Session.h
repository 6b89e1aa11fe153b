/// What the program holds while it runs its steps: the loaded add-in and one design.
#pragma once

#include "Platform/Host/DataModel/Asset.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Za {
class BrevantComponent;
}

namespace Cli {

class Session {
public:
    /// Loads the add-in from the library folder beside the program, and starts an empty design.
    Session();
    ~Session();

    Zo::Asset& design() { return *m_design; }
    Za::BrevantComponent& rootComponent();
    /// Takes a design that was opened in place of the current one.
    void replaceDesign(std::unique_ptr<Zo::Asset> design);

    /// A result, on standard output.
    void result(const std::string& line) const;
    /// A message for the user, on standard error: what went wrong and, where it helps, what to change.
    void message(const std::string& line) const;

    /// True once the user asked the run to stop.
    static bool interrupted();

private:
    static std::unique_ptr<Zo::Asset> newDesign();

    std::unique_ptr<Zo::Asset> m_design;
};

} // namespace Cli
