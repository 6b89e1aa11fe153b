// What the utilities read of models: the beam diameter of a lattice, and whether a document holds any model.
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <algorithm>

namespace ZaVF::Utils {

bool calcBeamDiameter(Zo::StrongRef<VolFieldModel> model, double& diameter) {
    if (!model)
        return false;
    OruModelContext context = model->oruModelContext();
    std::pair<double, double> range;
    double density = 0;
    double size[3];
    if (!GraphMutators::getCellShapeValueRange(context, range) ||
        !GraphMutators::getLatticeDensityValue(context, density) || !GraphMutators::getLatticeCellSize(context, size))
        return false;
    // Solid where the cell's distance is below density x its largest sampled distance, in cell units.
    diameter = 2 * (range.second * density * std::max({size[0], size[1], size[2]}));
    return true;
}

bool hasDocVolumetricModel(Zo::Document* document) {
    if (!document)
        document = Zu::ActiveAssetUtils::getActiveDocument();
    Zo::Asset* design = document ? document->findAsset(Za::brevantAssetTypeIdentifier()) : nullptr;
    Za::BrevantComponent* root = design ? Zo::Comp::ComponentAssetAdapter(*design).rootComponent() : nullptr;
    if (!root)
        return false;
    return std::ranges::any_of(collectComponents(root), [](const Zo::StrongRef<Zo::Comp::Component>& component) {
        const Zo::StrongRef<VolFieldModelsRoot> models =
            VolFieldModelsRoot::get(dynamic_cast<Za::BrevantComponent*>(component.get()));
        return models && models->getVolFieldModelCount() > 0;
    });
}

} // namespace ZaVF::Utils
