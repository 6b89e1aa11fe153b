/// The persistent volumetric model of one boundary body, a solid body or a mesh body, of a component. It lives in
/// the component's models root, owns the reference store through which its field graphs name outside geometry, and
/// keeps the kernel state of those graphs as the kernel's own JSON: the kernel objects live only in memory and are
/// rebuilt from that text after a load, an undo or a redo.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Base/BBox.h"
#include "Platform/Host/Base/Color.h"
#include "Platform/Host/CommonData/IComponentObject.h"
#include "Platform/Host/CommonData/IDerivedEntity.h"
#include "Platform/Host/CommonData/IVisibilityToggle.h"
#include "Platform/Host/Component/OccurrencePath.h"
#include "Platform/Host/DataModel/AssetEvent.h"
#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/IDeletable.h"
#include "Platform/Host/DataModel/IRenameTarget.h"
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/Scene/INodeSource.h"
#include "Platform/Host/Scene/SceneNode.h"
#include "Platform/Host/Selection/Selection.h"
#include "Platform/Host/Timeline/DeriveFeatureEvents.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"
#include "VolField/AddIn/VolFieldPersisted.h"
#include "VolField/FieldGraph/OruModelContext.h"
#include "VolField/Model/VolFieldStateEvents.h"
#include "VolField/OruInterop/OruRefStore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Za {
class BrevantComponent;
}
namespace Zo::BREP {
class Body;
}
namespace Zo::Scene {
class IBodyBaseNodeSource;
class VolumetricVisualMaterial;
} // namespace Zo::Scene
namespace orusdk {
class VolumeShaderSampler;
}
namespace ZaMesh::MREP {
class IMeshBody;
}

namespace ZaVF {

class IndexedMesh;
class VolFieldModelsRoot;
class VolumetricTexture;

/// What the field graph of a model's volume holds.
enum class VolFieldModelType : std::uint32_t { None = 0, Lattice = 1, Texture = 2, LatticeAndTexture = 3 };

/// The client type of a path that ends in a mesh body, as the host names mesh bodies.
inline constexpr std::uint32_t meshBodyClientType = 0x4000000;

/// The model follows its boundary body as an observer: a change, move or preview of the body is carried into the
/// graph and the display, and a body that is deleted takes the model out of the scene. In the scene the model hangs
/// its own group under the body's, shown on the body's triangulation.
class VolFieldModel final
    : public Persisted<VolFieldModel, Zo::Managed::ManagedEntity, Zo::CommonData::IComponentObject,
                       Zo::CommonData::IVisibilityToggle, Zo::DataModel::IRenameTarget, Zo::Scene::INodeSource,
                       Zo::AssetEventSite, Zo::ILogicalSelectionSource, Zo::IEntityObserver,
                       Zo::CommonData::IDerivedEntity, Za::DesignCapture::DeriveFeatureEventSite,
                       VolFieldStateEventSite, Zo::DataModel::IDeletable> {
public:
    static constexpr TypeInfo kType{
        .name = "ZaVF::VolFieldModel", .guid = "0C14F44F-C8F8-4DBB-A1B7-1E69E3E8A669", .version = 1};
    /// The load constructor, and the meta type's.
    VolFieldModel(Zo::Segment* segment, Zo::EntityId id);
    /// Leaves the scene, whose nodes would otherwise outlive their source.
    ~VolFieldModel() override;

    /// The display settings. Only the two resolutions are stored; the others keep these values in a loaded model.
    struct RenderingOptions {
        std::int32_t volumeRes = 64;
        std::int32_t cellRes = 64;
        std::int32_t steps = 256;
        std::int32_t backtrackSteps = 32;
        std::int32_t lightMode = 2;
        /// The volume keeps its own colours, where its graph has any, in place of the body's material colour.
        bool useColorChannel = true;
    };

    // Lookups from a body to its model. None of them makes a model, except `ensure…`; each gives null when there is
    // nothing to find.

    static Zo::StrongRef<VolFieldModel> getVolFieldModelForBody(const Zo::Entity* body);
    static Zo::StrongRef<VolFieldModel> getVolFieldModelForBodyPath(const Zo::ObjectPath& bodyPath);
    /// The body's model, made together with the component's models root when the body has none.
    static Zo::StrongRef<VolFieldModel> ensureVolFieldModelForBodyPath(const Zo::ObjectPath& bodyPath);
    /// False when the body has no model.
    static bool removeVolFieldModelForBody(const Zo::Entity* body);

    // The place in the document.

    Zo::StrongRef<VolFieldModelsRoot> getParentModelsRoot() const;
    /// Detaches the model from its root; it lives on while someone holds it. False without a root.
    bool removeFromParent();
    Zo::Comp::OccurrencePath getModelOccurrencePath() const { return m_modelOccPath; }
    /// The path of the occurrence that holds the body's component; empty when there is none.
    Zo::ObjectPath getParentComponentObjectPath() const { return m_modelOccPath.objectPath(); }
    /// That path, then the models root and the model; empty without an occurrence path.
    Zo::ObjectPath getModelObjectPath() const;
    /// The path of the boundary body, as the reference store registers it; empty once the body is gone.
    Zo::ObjectPath getBoundaryBodyObjectPath() const;
    Zo::Entity* getBoundaryEntity() const { return m_boundaryEntity.get(); }
    /// Points the model at another body of the same occurrence path, as one change.
    void setBoundaryBodyObjectPath(const Zo::ObjectPath& bodyPath);
    /// Moves the model to the root of the body's component; with `resetContext` its graphs start empty. False when
    /// the body has no component; the model then already holds the new body, outside any root.
    bool reinitialize(const Zo::ObjectPath& bodyPath, bool resetContext);

    // Identity and name.

    /// Given once, when the model is made for a root; it numbers the default name.
    unsigned creationIndex() const { return m_creationIndex; }
    Zo::EntityId entityId() const { return id(); }
    /// The stored name, or the default name while none is stored.
    std::wstring userName() const override { return hasDefaultUserName() ? defaultUserName() : m_userName; }
    bool hasDefaultUserName() const override { return m_userName.empty(); }
    /// "Volumetric Model 3" for creation index 3; without a root the plain text.
    std::wstring defaultUserName() const;
    /// No other model of the root shows this name, case-sensitively.
    bool isUniqueName(const std::wstring& name) const override;
    void onRename(const std::wstring& name) override { setUserName(name); }

    // Derivation, in VolFieldModelDerivation.cpp.

    /// The derived-component feature that made this model in a design that derives its component; null otherwise.
    Zo::PassiveRef<Zo::Entity> owningDeriveFeature() const override { return m_owningDeriveFeature; }
    void owningDeriveFeature(const Zo::PassiveRef<Zo::Entity>& feature) override;
    /// Makes or updates this model's copy in the deriving design of `owningFeature`, a derived base feature: the
    /// copy gets this model's name, visibility, references and graph, and a root in the derived component. It has
    /// no body until the derive has computed (`onDeriveFeatureComputed`), which copies the body. A copy that
    /// `derivedMap` holds already is updated in place; `transform` and `nodes` are not used.
    void clone(const Zo::PassiveRef<Zo::Entity>& owningFeature, const RkGeMatrix3d& transform,
               const std::set<Zo::Geometry::IDesignCaptureNode*>& nodes, DerivedMap& derivedMap) override;
    /// Once its own derive feature has computed, the copy takes the copy of its source body, or none when the source
    /// model had none; it listens no longer.
    void onDeriveFeatureComputed(Za::DesignCapture::DeriveFeatureEvent* event) override;

    bool isVisible(const Zo::ObjectPath* /*path*/) const override { return m_isVisible; }
    void visible(bool show) override;
    /// While the user isolates or hides by a path: the model's node follows the override, and the body is faded
    /// while the model shows and drawn whole while it does not. Null without the body's scene.
    std::unique_ptr<Zo::CommonData::ISceneVisibilityOverride>
    sceneVisibilityOverrideBehavior(const Zo::Scene::NodePath& path) override;

    /// A `VolFieldModelSelection` of the model.
    Zo::StrongRef<Zo::LogicalSelection> onCreateLogicalSelection(const Zo::ObjectPath& path) override;

    // Deletion, in VolFieldModelDeletion.cpp.

    /// True for a path that ends in this model.
    bool onCanDelete(const Zo::ObjectPath& path) override;
    /// In a design modelled directly, a `VolFieldDeleteModelRequest` of the model; in one with a timeline, the
    /// deletion of the feature that created the model, and null when no feature did.
    Zo::Request* onProvideDeleteRequest(const Zo::ObjectPath& path) override;

    // The kernel state.

    std::shared_ptr<orusdk::Context> getOruContext() const { return m_ORUContext; }
    std::shared_ptr<orusdk::TexturedLatticeVolume> getOruVolume() const { return m_ORUVolume; }
    Zo::StrongRef<OruRefStore> getOruRefStore() const { return m_ORURefStore; }
    /// Records a change only when the store is another one.
    void setOruRefStore(const Zo::StrongRef<OruRefStore>& store);
    bool checkRefUuidExists(const std::string& uuidText) const;

    /// Rebuilds the kernel objects from a stored state, resolving geometry through the reference store, and stores
    /// the rebuilt state. Without `force`, a state that the live context already serialises to changes nothing.
    /// False, and no kernel objects, for a state that the kernel refuses or that holds no volume: the model is then
    /// invalid, and its stored state stays as it was. An empty state changes nothing.
    bool createORUContextFromPersistedState(const std::string& json, bool force);
    /// The live context as JSON. Without a context: the stored state, when it is damaged, and empty otherwise.
    std::string getORUContextPersistedState() const;
    const std::string& persistedState() const { return m_ORUStateJSON; }
    /// Builds the kernel objects from the stored state if there are none yet, telling no deriving design. False
    /// when the kernel refuses the state.
    bool ensureLoadingCompleted();

    /// What every editor of the graph calls when done. A preview changes only the live graph, and records a change
    /// that stores nothing so that the model is drawn again; anything else stores the graph as "ORUStateJSON". With
    /// `recreateContext` the live objects are then rebuilt from what was stored.
    bool onGraphChanged(bool recreateContext, bool isPreview);

    /// A live view of the model's kernel objects for the graph builders and queries.
    OruModelContext oruModelContext() const;

    /// Re-registers the body and its occurrence transform in the graph and redraws; stores the graph only for a
    /// committing transaction. False without a volume or a body.
    bool updateBoundaryBodyOruRef(const RkGeMatrix3d& bodyTransform, unsigned transact);

    VolFieldModelType getModelType() const;
    /// Switches the halves of the volume on and off as the graph's density inputs say. False without a volume.
    bool updateOruVolumeType();

    RenderingOptions getRenderingOptions() const { return m_renderingOptions; }
    void setRenderingOptions(const RenderingOptions& options);

    // Validity and the boundary body.

    /// The first problem of the model, as a "VF_" code, in this order: a damaged stored state, no volume, no scene
    /// node, no models root, no boundary body, a body in another component than the root's, a body that cannot bound a
    /// volume. Empty for a valid model.
    std::string isValid() const;
    /// Whether the model belongs to `body`; the workers ask before they give a body a model.
    bool checkIfUsingBoundaryBody(const Zo::Entity* body) const;

    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> entity, unsigned transact, unsigned types,
                                    Zo::DataChange* details) override;
    void onObservedEntityPreDeletion(Zo::StrongRef<Zo::Entity> entity, unsigned transact) override;

    void onPreChange() override;
    void onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) override;
    void onPreDeletion(unsigned transact) override;
    /// Completes a load: the kernel state, the subscriptions to the body and the scene.
    void assetFullyInitialized(Zo::AssetEvent* event) override;
    void visibilityUpdate(VolFieldStateEvent* event) override;

    // The scene.

    /// The client type of the models' nodes, "VolumetricModel".
    static std::uint32_t sceneClientType();
    /// The boundary body's group; the body's scene is connected first when it is not.
    Zo::Scene::GroupNode* parentGroupNode() override;
    Zo::Scene::GroupNode* groupNode() const override { return m_groupNode.get(); }
    Zo::Scene::GeometryNode* geometryNode() const { return m_geometryNode.get(); }
    void onCreateScene(Zo::Scene::NodeChange& change) override;
    void realizeChildNodes(Zo::Scene::NodeChange& change) override;
    /// Cancels the body's own transform, under whose group the model hangs.
    void realizeTransform(Zo::Scene::NodeChange& change) override;
    void realizeGeometry(Zo::Scene::NodeChange& change) override;
    /// Hides the model while it is hidden, invalid or hidden in the workspace; fades the body and caps its section
    /// while the model shows; then paints the mesh with the body's appearance, or has the volume drawn by the
    /// kernel's shader from lookup textures that are uploaded again only where the sampler has new data.
    void realizeAppearance(Zo::Scene::NodeChange& change) override;
    void releaseScene() override;
    unsigned getChangeTypesThatAffectScene() const override {
        return Zo::DataChange::eAppearance | Zo::DataChange::eGeometry;
    }
    Zo::EntityId sourceId() const override { return id(); }

    /// Ask the scene to realise the model again.
    void induceRedraw() { onPostChangeScene(Zo::DataChange::eAppearance | Zo::DataChange::eGeometry); }
    void induceRedrawAppearance() { onPostChangeScene(Zo::DataChange::eAppearance); }
    void induceRedrawGeometry() { onPostChangeScene(Zo::DataChange::eGeometry); }

    /// The node source of the boundary body; null without a body.
    Zo::Scene::IBodyBaseNodeSource* boundaryBodyNodeSource() const;
    Zo::Scene::GroupNode* boundaryBodySceneNode() const;
    /// False without a body.
    bool isBoundaryBodyVisible() const;
    void setBoundaryBodyVisibility(bool show);
    /// The body's triangles: a solid faceted, finer for display than for conversion, or a mesh body's own. Null
    /// without a body.
    Zo::StrongRef<IndexedMesh> makeIndexedMeshFromBoundaryBody(bool display) const;
    /// The colour of the body's appearance, opaque; white when the library has none for it.
    Zo::Color boundaryBodyMaterialColor() const;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

    /// Rebuilds a model's kernel state once its file has been read.
    class DataModelCallback final : public Zo::DataModelCallback {
    public:
        void onPostSegmentLoad(Zo::Entity* entity) override;
    };

protected:
    /// Stores the name, or its unique form when another model of the root shows it.
    void setUserName(const std::wstring& name);
    const Zo::BREP::Body* boundaryBREPBody() const;
    const ZaMesh::MREP::IMeshBody* boundaryMeshBody() const;
    /// What the body's geometry and placement are now, as its references hash them; 0 without a body.
    std::uint64_t getBoundaryBodyHash() const;
    /// In the body's component; empty without a body.
    Zo::BBox getBoundaryBodyBBox() const;
    /// What the model observes of its body: the body and its component's body list.
    std::vector<Zo::Entity*> boundaryObjects() const;
    void subscribeToBoundaryObjects();
    void unsubscribeFromBoundaryObjects();
    void onPostCreation() override;
    /// The scene of the body while it has one and no other model owns the body's display; null otherwise.
    Zo::Scene::IBodyBaseNodeSource* ownedBodyScene(Zo::Entity* body) const;
    /// The body's display fades while `on`, when no other model owns the body.
    void adjustBoundaryOpacity(Zo::Entity* body, bool on);
    /// The body is capped by the section plane while `on` and a section view is active.
    void adjustBoundarySlicePlane(Zo::Entity* body, bool on);
    /// The body's triangles placed where the body is being dragged to; empty without a body.
    std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> makeSceneMeshFromBoundaryBody() const;
    /// The volume's surface meshed over its bounds at about 128 samples a side, shaded by its triangles; empty when
    /// the kernel fails.
    std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> makeSceneMeshFromVolume() const;
    void reconnectScene() {
        disconnectScene();
        connectScene();
    }

private:
    explicit VolFieldModel(const Zo::PassiveRef<VolFieldModelsRoot>& root);
    static Zo::StrongRefCreator<VolFieldModel> make(const Zo::PassiveRef<VolFieldModelsRoot>& root,
                                                    const Zo::ObjectPath& bodyPath);
    /// A model of the root without a body, for a copy in a deriving design.
    static Zo::StrongRefCreator<VolFieldModel> makeDerived(const Zo::PassiveRef<VolFieldModelsRoot>& root);
    /// Adds that this model's root, store and references have their copies in those of `derived`.
    void gatherDerivedDependentMap(const Zo::StrongRef<VolFieldModel>& derived, DerivedMap& map) const;
    /// Points a copy at the copy of its source body, or at none when its source had none.
    void handleDeferredDerive();

    void setBodyFromPath(const Zo::ObjectPath& bodyPath);
    void createEmptyORUContext();
    bool restoreORUContextFromPersistedState(bool force) {
        return createORUContextFromPersistedState(m_ORUStateJSON, force);
    }
    bool updateORUContextPersistedState();
    /// The steps of the volume's appearance; each false ends it, leaving what was shown before.
    void realizeVolumeColors();
    bool ensureSampled();
    void updateVolumeMaterial();
    /// Brings the kernel objects in line with "ORUStateJSON" after a load, an undo or a redo.
    void followPersistedState();
    /// Tells designs that derive the component that the state changed.
    void induceDeriveUpdate();

    std::wstring m_userName;
    unsigned m_creationIndex = 0;
    bool m_isVisible = true;
    Zo::PassiveRef<Zo::Entity> m_owningDeriveFeature;
    Zo::Comp::OccurrencePath m_modelOccPath;
    Zo::PassiveRef<Zo::Entity> m_boundaryEntity;
    std::string m_ORUStateJSON;
    Zo::StrongRef<OruRefStore> m_ORURefStore;
    RenderingOptions m_renderingOptions;
    /// Not persisted: the body of a copy's source model, in the source design, as the last clone saw it.
    Zo::ObjectPath m_deriveSourceBodyPath;

    bool m_loading = false;
    /// Not persisted: the kernel refused the stored state when the model was last rebuilt from it, as it refuses a
    /// damaged file's. "ORUStateJSON" keeps what the design held, so that saving again loses nothing of it.
    bool m_storedStateDamaged = false;
    /// Set while the model is destroyed, when the design around it may be half gone.
    bool m_destroying = false;
    std::shared_ptr<orusdk::Context> m_ORUContext;
    std::shared_ptr<orusdk::TexturedLatticeVolume> m_ORUVolume;
    std::shared_ptr<orusdk::VolumeShaderSampler> m_shaderSampler;
    /// Made on the first volume appearance and kept: its shader text never changes.
    std::shared_ptr<Zo::Scene::VolumetricVisualMaterial> m_material;
    std::unordered_map<std::string, std::shared_ptr<VolumetricTexture>> m_lookupTextures;
    /// The colour of the section's cut face, "uSliceCol"; alpha 0 leaves it to the colour channel.
    std::array<float, 4> m_sliceColor{1, 1, 1, 1};
    Zo::StrongRef<Zo::Scene::GroupNode> m_groupNode;
    Zo::StrongRef<Zo::Scene::GeometryNode> m_geometryNode;
    /// The last move-preview transform of the body, in the body's coordinates.
    RkGeMatrix3d m_bodyTransform;
    /// What the body was as a change of the model began.
    Zo::PassiveRef<Zo::Entity> m_preChangeBody;
    std::uint64_t m_preChangeBodyHash = 0;
    bool m_hasParentGroupNode = false;
    /// Whether the model was valid when its appearance was last realised.
    bool m_realizedAsValid = false;
};

} // namespace ZaVF
