// The model in a design that derives its component: the copy that the derive makes of it, and the body that the
// copy takes once the derive has copied the bodies.
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF {
namespace {

using Za::DesignCapture::DcDerivedBaseFeature;
using Za::DesignCapture::DcDerivedComponentFeature;

} // namespace

Zo::StrongRefCreator<VolFieldModel> VolFieldModel::makeDerived(const Zo::PassiveRef<VolFieldModelsRoot>& root) {
    if (!root)
        return nullptr;
    Zo::StrongRef<VolFieldModel> model(new VolFieldModel(root));
    model->createEmptyORUContext();
    root->addChild(model);
    model->postCreation(Zo::DataChange::eRecorded);
    return model;
}

void VolFieldModel::owningDeriveFeature(const Zo::PassiveRef<Zo::Entity>& feature) {
    const Zo::EntityChange change(this, Zo::DataChange::eProperties);
    m_owningDeriveFeature = feature;
}

void VolFieldModel::gatherDerivedDependentMap(const Zo::StrongRef<VolFieldModel>& derived, DerivedMap& map) const {
    map[getParentModelsRoot().get()] = derived->getParentModelsRoot().get();
    if (m_ORURefStore && derived->m_ORURefStore)
        m_ORURefStore->gatherDerivedDependentMap(derived->m_ORURefStore, map);
}

void VolFieldModel::clone(const Zo::PassiveRef<Zo::Entity>& owningFeature, const RkGeMatrix3d& /*transform*/,
                          const std::set<Zo::Geometry::IDesignCaptureNode*>& /*nodes*/, DerivedMap& derivedMap) {
    auto* base = dynamic_cast<DcDerivedBaseFeature*>(owningFeature.get());
    DcDerivedComponentFeature* deriveFeature = base ? base->derivedComponentFeature() : nullptr;
    if (!deriveFeature)
        return;
    DerivedMap local;
    // The body as the deriving design sees it, where it places the source; else as it is in the source.
    Zo::ObjectPath sourceBodyPath = getBoundaryBodyObjectPath();
    if (!sourceBodyPath.empty())
        Utils::resolveReferencedPath(base->asset() ? base->asset()->document() : nullptr, sourceBodyPath);

    Zo::StrongRef<VolFieldModel> derived;
    if (const auto found = derivedMap.find(this); found != derivedMap.end() && found->second)
        derived = dynamic_cast<VolFieldModel*>(found->second.get());
    if (derived) {
        gatherDerivedDependentMap(derived, local);
    } else if (const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot()) {
        // A copy that the user deleted is made again.
        const Zo::StrongRef<VolFieldModelsRoot> derivedRoot = root->ensureDerived(base->brevantComponent(), local);
        derived = makeDerived(derivedRoot);
        if (derived) {
            derivedMap[this] = derived.get();
            deriveFeature->entityDerived(root.get(), derivedRoot.get());
        }
    }
    if (!derived) {
        Zo::bugAlertInternal("derivedThis.isNotNull()", "ZaVF::VolFieldModel::clone");
        return;
    }

    const Zo::StrongRef<OruRefStore> store = m_ORURefStore ? m_ORURefStore->ensureDerived(derived, local) : nullptr;
    static_cast<Zo::DataModel::IRenameTarget&>(*derived).rename(userName());
    derived->visible(m_isVisible);
    derived->setOruRefStore(store);
    {
        const Zo::EntityChange change(derived.get());
        derived->m_ORUStateJSON = m_ORUStateJSON;
    }
    // A source whose graph never changed stores no state: its copy has the empty objects of a new model.
    if (derived->m_ORUStateJSON.empty())
        derived->createEmptyORUContext();
    // The copy of a damaged model is as damaged, and as invalid.
    else if (!derived->createORUContextFromPersistedState(derived->m_ORUStateJSON, false) && !m_storedStateDamaged)
        Zo::bugAlertInternal("ok", "ZaVF::VolFieldModel::clone");
    derived->m_deriveSourceBodyPath = sourceBodyPath;
    derived->owningDeriveFeature(deriveFeature);
    Za::DesignCapture::DeriveFeatureEventSource::get()->subscribe(derived.get());
}

void VolFieldModel::onDeriveFeatureComputed(Za::DesignCapture::DeriveFeatureEvent* event) {
    if (!event || !event->feature() || event->feature() != m_owningDeriveFeature.get())
        return;
    Za::DesignCapture::DeriveFeatureEventSource::get()->unsubscribe(this);
    handleDeferredDerive();
}

void VolFieldModel::handleDeferredDerive() {
    if (!m_owningDeriveFeature)
        return;
    if (m_deriveSourceBodyPath.empty()) {
        if (!getBoundaryBodyObjectPath().empty())
            setBoundaryBodyObjectPath({});
        return;
    }
    const auto* feature = dynamic_cast<const DcDerivedComponentFeature*>(m_owningDeriveFeature.get());
    Zo::ObjectPath derivedBody;
    if (!feature || !feature->findDerivedObjectPath(m_deriveSourceBodyPath, derivedBody) || derivedBody.empty() ||
        derivedBody == getBoundaryBodyObjectPath())
        return;
    setBoundaryBodyObjectPath(derivedBody);
    if (getBoundaryBodyObjectPath().empty())
        Zo::bugAlertInternal("!checkPath.empty()", "ZaVF::VolFieldModel::handleDeferredDerive");
    reconnectScene();
}

bool VolFieldModel::checkIfUsingBoundaryBody(const Zo::Entity* body) const {
    // A copy belongs to the copy of its source body, which it may not have taken yet.
    if (const auto* feature = dynamic_cast<const DcDerivedComponentFeature*>(m_owningDeriveFeature.get());
        feature && !m_deriveSourceBodyPath.empty()) {
        Zo::ObjectPath derivedBody;
        if (feature->findDerivedObjectPath(m_deriveSourceBodyPath, derivedBody) && !derivedBody.empty())
            return derivedBody.leaf() == body;
    }
    return m_boundaryEntity && m_boundaryEntity.get() == body;
}

} // namespace ZaVF
