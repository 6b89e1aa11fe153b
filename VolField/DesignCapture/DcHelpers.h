/// What every description node does with its children: make its parameters, list them in a dialog, and take a child
/// out of its design fragment.
#pragma once

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcParameter.h"
#include "Platform/Host/Timeline/ParameterSection.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace ZaVF::DesignCapture::DcHelpers {

/// Detaches the node from its features and removes it from its fragment; the reference is null afterwards. A node
/// outside any fragment is reported as a broken invariant under `function` and left in place.
template <class Node>
void removeNode(Zo::StrongRef<Node>& node, std::string_view function,
                Zo::SourceLocation where = Zo::SourceLocation::current()) {
    if (!node)
        return;
    Za::DesignCapture::DcDesignFragment* fragment = node->designFragment();
    if (!fragment)
        return Zo::bugAlertInternal("pFragment", function, where);
    node->removeParentFeature();
    fragment->removeNode(node.get());
    node = nullptr;
}

/// True for a path whose leaf the group before it on the path has let go of: a reference still reaches the leaf,
/// but it is gone from the design.
bool isOutOfItsGroup(const Zo::ObjectPath& path);

/// The path in which a body's geometry references resolve: the body's path cut back to its nearest component.
Zo::ObjectPath contextPathOf(const Zo::ObjectPath& bodyPath);

/// A parameter that the feature owns, in the feature's fragment.
Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> makeParameter(const Za::DesignCapture::DcFeature& feature,
                                                                  double value, const std::wstring& name,
                                                                  Za::DesignCapture::EDcUnitType unit);
Zo::StrongRef<Za::DesignCapture::DcIntParameter> makeIntParameter(const Za::DesignCapture::DcFeature& feature,
                                                                  int value, const std::wstring& name,
                                                                  Za::DesignCapture::EDcUnitType unit);

/// A dialog label: a key of the add-in's string table and its English text.
struct Label {
    const char* key;
    const char* english;
};

/// Adds the labelled parameter to the section; nothing for a null parameter.
void addEntry(Za::DesignCapture::ParameterSection& section, const Label& label,
              const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>& parameter);

/// Adds the three labelled sizes along x, y and z; nothing while the first is null.
void addSizeEntries(Za::DesignCapture::ParameterSection& section, const Label (&labels)[3],
                    const std::array<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>, 3>& sizes);

/// Makes each parameter an input of the node's owner.
void addAsInputs(Za::DesignCapture::DcDependencies& dependencies,
                 std::initializer_list<const Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>*> parameters);

} // namespace ZaVF::DesignCapture::DcHelpers
