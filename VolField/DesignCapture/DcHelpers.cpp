/*
 * Small shared steps for nodes of the design timeline: reading object paths, making parameters
 * that a feature owns, listing them in a dialog section and declaring them as inputs. The
 * functions keep no state. Optional parameters are passed as null references, which the dialog
 * functions leave out.
 */
#include "VolField/DesignCapture/DcHelpers.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/Timeline/DcFeature.h"
#include "VolField/AddIn/VolFieldErrors.h"

#include <algorithm>

namespace ZaVF::DesignCapture::DcHelpers {

// The parent is the last path entry but one. A path without a parent, or whose parent is not a
// group, counts as not detached.
bool isOutOfItsGroup(const Zo::ObjectPath& path) {
    if (path.size() < 2)
        return false;
    const auto* group = dynamic_cast<const Zo::Managed::ManagedGroupEntity*>(path.stack()[path.size() - 2].get());
    // Children are compared by address, so an equal copy in the group does not count as the leaf.
    return group && std::ranges::find(group->children(), path.leaf(),
                                      &Zo::StrongRef<Zo::Managed::ManagedEntity>::get) == group->children().end();
}

Zo::ObjectPath contextPathOf(const Zo::ObjectPath& bodyPath) {
    Zo::ObjectPath context = bodyPath;
    context.pop_to(bodyPath.nearest<Za::BrevantComponent>());
    return context;
}

Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> makeParameter(const Za::DesignCapture::DcFeature& feature,
                                                                  double value, const std::wstring& name,
                                                                  Za::DesignCapture::EDcUnitType unit) {
    // Callers hold the feature as const, but the parameter takes a mutable owner. The feature
    // object itself must therefore not be a const one.
    auto& owner = const_cast<Za::DesignCapture::DcFeature&>(feature);
    return Za::DesignCapture::DcDoubleParameter::make(owner.designFragment(), value, &owner, name, unit);
}

Zo::StrongRef<Za::DesignCapture::DcIntParameter> makeIntParameter(const Za::DesignCapture::DcFeature& feature,
                                                                  int value, const std::wstring& name,
                                                                  Za::DesignCapture::EDcUnitType unit) {
    auto& owner = const_cast<Za::DesignCapture::DcFeature&>(feature);
    return Za::DesignCapture::DcIntParameter::make(owner.designFragment(), value, &owner, name, unit);
}

void addEntry(Za::DesignCapture::ParameterSection& section, const Label& label,
              const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>& parameter) {
    if (parameter)
        section.addParameter(std::make_shared<Za::DesignCapture::ConfigurableParameter>(
            localizedString(stringTableName(), label.key, label.english), parameter, L""));
}

void addSizeEntries(Za::DesignCapture::ParameterSection& section, const Label (&labels)[3],
                    const std::array<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>, 3>& sizes) {
    // The first size stands for all three: a null there hides the whole group, even if the others
    // are set.
    if (!sizes[0])
        return;
    for (std::size_t axis = 0; axis < 3; ++axis)
        addEntry(section, labels[axis], sizes[axis]);
}

void addAsInputs(Za::DesignCapture::DcDependencies& dependencies,
                 std::initializer_list<const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>*> parameters) {
    // The list holds pointers to the callers' references, which must not be null themselves.
    for (const auto* parameter : parameters)
        dependencies.add(parameter->get(), Za::DesignCapture::eDcDependencyInput);
}

} // namespace ZaVF::DesignCapture::DcHelpers
