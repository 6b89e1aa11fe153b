/// The parameters of a component that the user can find by name: the search helper of its parameter table. It keeps
/// no parameter alive and is not stored; a parameter that is gone is found no more.
#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/PassiveRef.h"

#include <string_view>
#include <vector>

namespace Za::DesignCapture {
class DcDoubleParameter;
}

namespace Zo::Parameters {

class ParameterTable {
public:
    /// Makes the parameter findable by its name; adding it again, or a null one, does nothing.
    void addParameterToSearchHelper(const StrongRef<Za::DesignCapture::DcDoubleParameter>& parameter);
    /// The live parameters of that name, in the order they were added.
    std::vector<Za::DesignCapture::DcDoubleParameter*> findParameters(std::wstring_view name) const;

private:
    std::vector<PassiveRef<Entity>> m_searchable;
};

} // namespace Zo::Parameters
