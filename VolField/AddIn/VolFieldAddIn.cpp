// The add-in object that the host gets from `GetIAddIn`, and the steps by which it attaches the add-in to the host.
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/ServiceMgr.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldIdentifiers.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Mesh/VolFieldKLVObjectsProvider.h"
#include "VolField/Model/VolFieldBrowserEntries.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Service/VolFieldServiceImpl.h"

#include <memory>

namespace {

// The browser's events are no interface that the host asks the add-in for by id.
class VolFieldAddIn final
    : public Zo::Implements<VolFieldAddIn, Zo::IApplicationServerAddIn, Zo::IAddInInitializeAsset>,
      public Zo::BrowserDM::PersistBrowserRootEventSite {
public:
    void initialize() override {
        if (Zo::AddInMgr::get()->addIn(ZaVF::VolFieldAddInIdentifier())) {
            // Without the design asset type there is no design to attach to, so nothing else is done either.
            Zo::AssetType* design = Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier());
            if (!design)
                return;
            appendAssetMigrators(*design);
            // Other modules ask about models through the service, without linking against the add-in. A service
            // made before goes once the new one has taken its place.
            auto service = std::make_unique<ZaVF::VolFieldServiceImpl>();
            std::swap(m_service, service);
            Zo::Services::ServiceMgr::get()->registerService(m_service.get());
            Za::IBrevantProducer::registerKLVObjectsProviderFactory(ZaVF::makeKLVObjectsProviderFactory());
        }
        Zo::BrowserDM::PersistBrowserRootEventSource::get()->subscribe(this);
        Za::BrevantErrorInterface::registerCodeToMessageFunction("VF_", ZaVF::volFieldCodeToMessage);
        // The models' nodes are of a client type of their own, "VolumetricModel".
        ZaVF::VolFieldModel::sceneClientType();
    }

    // The migrators, the service, the provider factory and the message function stay with the host: it unloads the
    // add-in after this, and a design opened by then has already been migrated.
    void terminate(bool unloading) override {
        if (unloading)
            Zo::BrowserDM::PersistBrowserRootEventSource::get()->unsubscribe(this);
    }

    /// Each browser root that the host makes shows models roots and models through the add-in's entries.
    void onPersistBrowserRootEvent(Zo::BrowserDM::PersistBrowserRootEvent* event) override {
        const Zo::StrongRef<Zo::BrowserDM::PersistBrowserRoot>& root = event->root();
        if (!root)
            return;
        root->registerFactory(ZaVF::VolFieldModelsRoot::interfaceId(),
                              ZaVF::VolFieldModelsRootBrowserEntry::makeEntryFromVFModelsRoot);
        root->registerFactory(ZaVF::VolFieldModel::interfaceId(),
                              ZaVF::VolFieldModelBrowserEntry::makeEntryFromVFModel);
    }

private:
    // Designs of the earlier format open as models and lattice features.
    static void appendAssetMigrators(Zo::AssetType& design) {
        using ZaVF::DesignCapture::DcVolFieldModelToMesh;
        const std::string author = ZaVF::VolFieldAddInIdentifier();
        design.appendAssetMigrator(ZaVF::parametricMigratorName, 1, author, "To parametric volumetric models.", author);
        design.appendAssetMigrator(DcVolFieldModelToMesh::toVersion1Migrator, 2, author,
                                   "Introduced Small Mesh Shells removal in Lattice to Mesh conversion", author);
        design.appendAssetMigrator(DcVolFieldModelToMesh::toVersion2Migrator, 3, author,
                                   "Changed stored int resolution value to be precise double elementSize.", author);
    }

    std::unique_ptr<ZaVF::VolFieldServiceImpl> m_service;
};

VolFieldAddIn addIn;
// Known to the host without a namespace, as "VolFieldAddIn".
const Zo::Register<VolFieldAddIn> addInRegistration;

} // namespace

extern "C" __attribute__((visibility("default"))) Zo::IAddIn* GetIAddIn() {
    return &addIn;
}
