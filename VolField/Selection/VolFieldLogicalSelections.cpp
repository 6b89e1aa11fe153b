/*
 * Gives the add-in's selections their display names and finds the objects behind them. A feature
 * selection takes its object from the path's leaf on each call, while the model and root
 * selections carry a passive reference beside the path and so can outlive their object. The three
 * registration objects are constructed with the library's other statics.
 */
#include "VolField/Selection/VolFieldLogicalSelections.h"

#include "Platform/Host/DataModel/Register.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/DesignCapture/DcVolFieldBase.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF {
namespace {

const Zo::Register<VolFieldDcFeatureSelection> featureSelection;
const Zo::Register<VolFieldModelSelection> modelSelection;
const Zo::Register<VolFieldModelsRootSelection> modelsRootSelection;

/// Read on every call, so that a table loaded later shows.
std::wstring text(const char* key, const char* english) {
    return localizedString(stringTableName(), key, english);
}

} // namespace

DesignCapture::DcVolFieldBase* VolFieldDcFeatureSelection::getVolFieldFeature() const {
    return dynamic_cast<DesignCapture::DcVolFieldBase*>(logicalPath().leaf());
}

std::wstring VolFieldDcFeatureSelection::onTypeName() const {
    return text("VolFieldFeatureSelectionId", "Volumetric Feature");
}

std::wstring VolFieldDcFeatureSelection::onUserNamePlural() const {
    return text("VolFieldFeatureSelectionsId", "Volumetric Features");
}

// On false the box is left as the caller passed it. On true its former contents are discarded, so
// the caller must not expect bounds to be accumulated in it.
bool VolFieldDcFeatureSelection::onCalculateBounds(Zo::BBox& box) const {
    if (!getVolFieldFeature())
        return false;
    box.empty();
    return true;
}

VolFieldModelSelection::VolFieldModelSelection(const Zo::ObjectPath& path, const Zo::StrongRef<VolFieldModel>& model)
    : Implements(path), m_model(model) {}

std::wstring VolFieldModelSelection::onUserName() const {
    const VolFieldModel* model = m_model.get();
    return model ? model->userName() : std::wstring();
}

std::wstring VolFieldModelSelection::onTypeName() const {
    return text("VolFieldModelSelectionId", "Volumetric Model");
}

// The plural sits in another place in this key than in the feature's ("ModelsSelection",
// "FeatureSelections"). Keys must match the string table letter for letter.
std::wstring VolFieldModelSelection::onUserNamePlural() const {
    return text("VolFieldModelsSelectionId", "Volumetric Models");
}

VolFieldModelsRootSelection::VolFieldModelsRootSelection(const Zo::ObjectPath& path,
                                                         const Zo::StrongRef<VolFieldModelsRoot>& root)
    : Implements(path), m_root(root) {}

// Fixed text that does not read `m_root`, so it also works once the root is gone. Its key differs
// from the type name's by one "s", which lets the two be translated apart.
std::wstring VolFieldModelsRootSelection::onUserName() const {
    return text("VolFieldModelsRootSelectionsId", "Volumetric Models Root");
}

std::wstring VolFieldModelsRootSelection::onTypeName() const {
    return text("VolFieldModelsRootSelectionId", "Volumetric Models Root");
}

} // namespace ZaVF
