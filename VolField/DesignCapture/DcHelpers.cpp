#include "VolField/DesignCapture/DcHelpers.h"

#include "Platform/Host/Timeline/DcFeature.h"
#include "VolField/AddIn/VolFieldErrors.h"

namespace ZaVF::DesignCapture::DcHelpers {

Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> makeParameter(const Za::DesignCapture::DcFeature& feature,
                                                                  double value, const std::wstring& name,
                                                                  Za::DesignCapture::EDcUnitType unit) {
    auto& owner = const_cast<Za::DesignCapture::DcFeature&>(feature);
    return Za::DesignCapture::DcDoubleParameter::make(owner.designFragment(), value, &owner, name, unit);
}

void addEntry(Za::DesignCapture::ParameterSection& section, const Label& label,
              const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>& parameter) {
    if (parameter)
        section.addParameter(std::make_shared<Za::DesignCapture::ConfigurableParameter>(
            localizedString(stringTableName(), label.key, label.english), parameter, L""));
}

} // namespace ZaVF::DesignCapture::DcHelpers
