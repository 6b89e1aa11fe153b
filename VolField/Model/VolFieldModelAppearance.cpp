// How the model shows in the scene: hidden or shown, the boundary body faded and capped while the model shows, and
// the volume painted either as a mesh in the body's appearance or by the kernel's one ray-marching shader from the
// sampler's lookup textures and uniforms.
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Scene/GraphicsOptionGroup.h"
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/VolumetricVisualMaterial.h"
#include "Platform/Host/Types/VisualMaterial.h"
#include "Platform/Kernel/Display/VolumeShaderSampler.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Model/VolFieldSceneState.h"
#include "VolField/Model/VolumetricTexture.h"

#include <algorithm>

namespace ZaVF {
namespace {

using Zo::Scene::AttributeType;
using Zo::Scene::NodeChange;
using Zo::Scene::VolumetricUniform;

// How much of a body shows through while a model shows its inside.
constexpr float kFadedBodyOpacity = 0.1f;
// Nothing lies on the cut side of this plane: 0 x + 0 y + 0 z + 100 is never below 0.
constexpr std::array<float, 4> kNoSlicePlane{0, 0, 0, 100};
// "oru_max_backtracks": how often the march steps back where it meets the solid.
constexpr int kMaxBacktracks = 4;

// What a design or a command may have stored is bounded by what the display can sample: a grid of volumeRes^3
// samples of four floats, and a cell of cellRes^3. Each axis needs two samples for a spacing.
constexpr int kMinResolution = 2;
constexpr int kMaxVolumeResolution = 256;
constexpr int kMaxCellResolution = 128;

std::array<float, 4> coefficients(const RkGePlane& plane) {
    double a, b, c, d;
    plane.getCoefficients(a, b, c, d);
    return {float(a), float(b), float(c), float(d)};
}

/// The sampling grid of the volume's box at about `resolution`^3 samples, with one more cell on every side so that
/// the solid's surface at the box's faces lies inside the grid.
orusdk::BoxWithGrid displayGrid(const orusdk::OruBBox<double>& box, int resolution) {
    std::array<int, 3> counts = Utils::cellCountsForElementSize(box, Utils::meanExtentRatio(box, resolution));
    oru::Vec3d low = box.minP(), high = box.maxP();
    const oru::Vec3d extents = box.extents();
    for (int axis = 0; axis < 3; ++axis) {
        counts[axis] = std::max(counts[axis], kMinResolution);
        const double spacing = extents[axis] / (counts[axis] - 1);
        low[axis] -= spacing;
        high[axis] += spacing;
        counts[axis] += 2;
    }
    return orusdk::BoxWithGrid({low, high}, counts);
}

/// The kernel's texture kinds as the scene stores them: 1 or 4 half floats a texel; three-float vectors have no
/// format and are not uploaded.
Zo::Scene::Objects::EFormat formatOf(orusdk::ShaderTextureBuffer::Kind kind) {
    switch (kind) {
    case orusdk::ShaderTextureBuffer::Scalars: return Zo::Scene::Objects::eFormatR16Float;
    case orusdk::ShaderTextureBuffer::Colours: return Zo::Scene::Objects::eFormatRGBA16Float;
    case orusdk::ShaderTextureBuffer::Vectors: break;
    }
    return Zo::Scene::Objects::eFormatNone;
}

VolumetricUniform::Value valueOf(const orusdk::ShaderUniform& uniform) {
    const auto& v = uniform.values;
    switch (uniform.kind) {
    case orusdk::ShaderUniform::Int: return uniform.integer;
    case orusdk::ShaderUniform::Float: return v[0];
    case orusdk::ShaderUniform::Float3: return std::array<float, 3>{v[0], v[1], v[2]};
    case orusdk::ShaderUniform::Float4: return std::array<float, 4>{v[0], v[1], v[2], v[3]};
    case orusdk::ShaderUniform::Matrix4: break;
    }
    // The kernel's matrices are in column order.
    RkGeMatrix3d matrix;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix(row, column) = v[4 * column + row];
    return matrix;
}

/// While the user isolates or hides by a path: the model's node follows the override, and its body is faded while
/// the model shows, drawn whole while it does not.
class VFModelSceneVisibilityOverride final : public Zo::CommonData::ISceneVisibilityOverride {
public:
    VFModelSceneVisibilityOverride(Zo::Scene::NodePath path, Zo::Scene::IBodyBaseNodeSource* body)
        : m_path(std::move(path)), m_body(body) {}

    void apply(NodeChange& /*change*/, bool active, bool visible) override {
        if (active)
            NodeChange::overrideVisibility(m_path, visible);
        else
            NodeChange::removeAttribute(m_path, AttributeType::Visibility);
        if (Zo::Scene::GroupNode* group = m_body->groupNode()) {
            NodeChange body(*group);
            if (active)
                body.opacity(visible ? kFadedBodyOpacity : 1.f, true, Zo::Scene::eAddInOverridePriority);
            else
                body.removeAttribute(AttributeType::Opacity);
        }
        if (Zo::Scene::GeometryNode* display = m_body->secondaryDisplayNode()) {
            NodeChange own(*display);
            if (active)
                own.visibility(!visible, false, Zo::Scene::eAddInOverridePriority);
            else
                own.removeAttribute(AttributeType::Visibility);
        }
    }

private:
    Zo::Scene::NodePath m_path;
    Zo::Scene::IBodyBaseNodeSource* m_body;
};

} // namespace

void VolFieldModel::realizeAppearance(NodeChange& change) {
    if (!m_groupNode)
        return;
    realizeTransform(change);
    const VolFieldSceneState& state = *VolFieldSceneState::get();
    m_realizedAsValid = isValid().empty();
    const bool hidden = state.isHiddenInCurrentWorkspace() || !m_realizedAsValid;

    // The models root hides its models as one: its component has no node of its own in this scene. An invalid model
    // shows nothing, whatever the user asks.
    const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot();
    const bool rootVisible = !root || root->isVisible(nullptr);
    if (hidden)
        change.visibility(false, true, Zo::Scene::eAddInOverridePriority);
    else if (!m_isVisible || !rootVisible)
        change.visibility(false, false, Zo::Scene::eUserPriority);
    else
        change.removeAttribute(AttributeType::Visibility);

    const bool shown = m_isVisible && rootVisible && !hidden;
    Zo::Entity* body = getBoundaryBodyObjectPath().leaf();
    adjustBoundaryOpacity(body, shown);
    adjustBoundarySlicePlane(body, shown);
    // The body's group fades everything below it; the model shows as the body would.
    if (const Zo::Scene::IBodyBaseNodeSource* source = boundaryBodyNodeSource())
        change.opacity(source->opacityValue(), true, Zo::Scene::eAddInOverridePriority);

    if (state.hasForceDisplayAsMesh()) {
        const Zo::ObjectPath path = getBoundaryBodyObjectPath();
        if (const auto* provider = dynamic_cast<const Zo::IVisualMaterialProvider*>(path.leaf()))
            change.fenwelEffect(provider->getVisualMaterial(path));
        return;
    }
    if (!m_realizedAsValid || !m_ORUVolume || !m_shaderSampler)
        return;
    realizeVolumeColors();
    if (!ensureSampled() || !m_ORUVolume->get_shader_text())
        return;
    if (!m_material) {
        m_material = Zo::Scene::VolumetricVisualMaterial::makeDynamicVolume();
        m_material->update_dynamic_shader(m_ORUVolume->get_shader_text());
    }
    updateVolumeMaterial();
    if (m_material->isShaderOk())
        m_material->apply(change);
}

void VolFieldModel::realizeVolumeColors() {
    const VolFieldSceneState& state = *VolFieldSceneState::get();
    const Zo::StrongRef<VolFieldModelsRoot> root = getParentModelsRoot();
    const Za::BrevantComponent* component = root ? root->getParentComponent() : nullptr;
    const Zo::Color cycling = component ? component->cyclingColor() : Zo::Color{1, 1, 1, 1};
    const bool hasColour = GraphMutators::hasColorInput(oruModelContext());
    const bool useMaterialColour = !(m_renderingOptions.useColorChannel && hasColour);

    m_sliceColor = {cycling.red, cycling.green, cycling.blue, 1};
    Zo::Color custom;
    if (state.isSectionViewActive() && state.getSectionCustomColor(custom))
        m_sliceColor = {custom.red, custom.green, custom.blue, 1};
    if (Zo::Scene::GraphicsOptionGroup::get()->MaterialColorCycling()) {
        m_ORUVolume->set_base_color({cycling.red, cycling.green, cycling.blue, 1});
    } else if (useMaterialColour) {
        const Zo::Color material = boundaryBodyMaterialColor();
        m_ORUVolume->set_base_color({material.red, material.green, material.blue, 1});
    } else {
        // The colour channel paints the volume, and its cut face too.
        m_ORUVolume->set_base_color({0, 0, 0, 0});
        m_sliceColor[3] = 0;
    }
}

bool VolFieldModel::ensureSampled() {
    const int volumeRes = std::clamp(m_renderingOptions.volumeRes, kMinResolution, kMaxVolumeResolution);
    const int cellRes = std::clamp(m_renderingOptions.cellRes, kMinResolution, kMaxCellResolution);
    const orusdk::BoxWithGrid grid = displayGrid(m_ORUVolume->get_bounds(), volumeRes);
    if (m_shaderSampler->ensure(grid, cellRes).ok())
        return true;
    // The sampler follows its volume from the first time it is needed.
    return m_shaderSampler->initialize(m_ORUVolume).ok() && m_shaderSampler->ensure(grid, cellRes).ok();
}

void VolFieldModel::updateVolumeMaterial() {
    auto [outcome, buffers] = m_shaderSampler->get_texture_buffers();
    if (!outcome.ok())
        return;
    std::vector<VolumetricUniform> uniforms;
    for (const orusdk::ShaderTextureBuffer& buffer : buffers) {
        std::shared_ptr<VolumetricTexture>& texture = m_lookupTextures[buffer.name];
        if (!texture)
            texture = std::make_shared<VolumetricTexture>();
        // Only new data is uploaded: an unchanged volume costs nothing here.
        if (buffer.outcome.ok() && buffer.has_new_data)
            texture->setFormatAndData(buffer.dimensions, formatOf(buffer.kind), toHalves(buffer.data).data());
        uniforms.push_back({Zo::ToIString(buffer.name), std::shared_ptr<const Zo::Scene::IVolumetricTexture>(texture)});
    }
    for (const orusdk::ShaderUniform& uniform : m_shaderSampler->get_dynamic_uniforms())
        uniforms.push_back({Zo::ToIString(uniform.name), valueOf(uniform)});

    const VolFieldSceneState& state = *VolFieldSceneState::get();
    const std::array<float, 4> slicePlane =
        state.isSectionViewActive() ? coefficients(state.getSectionPlane()) : kNoSlicePlane;
    uniforms.insert(uniforms.end(), {
                                        {L"oru_steps", m_renderingOptions.steps},
                                        {L"oru_max_backtracks", kMaxBacktracks},
                                        {L"oru_use_sw_interp", 1},
                                        {L"oru_backtrack_steps", m_renderingOptions.backtrackSteps},
                                        {L"uLightMode", float(m_renderingOptions.lightMode)},
                                        {L"uSliceCol", m_sliceColor},
                                        {L"uSlicePlane", slicePlane},
                                        {L"uDiffuse", std::array<float, 3>{1, 1, 1}},
                                    });
    m_material->update_dynamic_uniforms(std::move(uniforms));
    m_material->ensureShaderOk();
}

Zo::Scene::IBodyBaseNodeSource* VolFieldModel::ownedBodyScene(Zo::Entity* body) const {
    // Another model owns the body's display.
    if (const auto owner = getVolFieldModelForBody(body); owner && owner.get() != this)
        return nullptr;
    auto* source = dynamic_cast<Zo::Scene::IBodyBaseNodeSource*>(body);
    return source && source->groupNode() ? source : nullptr;
}

void VolFieldModel::adjustBoundaryOpacity(Zo::Entity* body, bool on) {
    Zo::Scene::IBodyBaseNodeSource* source = ownedBodyScene(body);
    if (!source)
        return;
    NodeChange group(*source->groupNode());
    if (on)
        group.opacity(kFadedBodyOpacity, true, Zo::Scene::eFadedBodyPriority);
    else
        group.removeAttribute(AttributeType::Opacity);
    if (Zo::Scene::GeometryNode* display = source->secondaryDisplayNode()) {
        // The volume's mesh takes the body's place whole.
        NodeChange own(*display);
        if (on && VolFieldSceneState::get()->hasForceDisplayAsMesh())
            own.visibility(false, false, Zo::Scene::eUserPriority);
        else
            own.removeAttribute(AttributeType::Visibility);
    }
}

void VolFieldModel::adjustBoundarySlicePlane(Zo::Entity* body, bool on) {
    Zo::Scene::IBodyBaseNodeSource* source = ownedBodyScene(body);
    if (!source)
        return;
    NodeChange group(*source->groupNode());
    const VolFieldSceneState& state = *VolFieldSceneState::get();
    if (on && state.isSectionViewActive())
        group.sliceCap({coefficients(state.getSectionPlane())});
    else
        group.removeAttribute(AttributeType::SliceCap);
}

Zo::Color VolFieldModel::boundaryBodyMaterialColor() const {
    Zo::Color color{1, 1, 1, 1};
    const Zo::ObjectPath path = getBoundaryBodyObjectPath();
    if (const auto* provider = dynamic_cast<const Zo::IVisualMaterialProvider*>(path.leaf()))
        if (Zo::FenwelManager::get()->GetAssetInstanceColor(*provider->getVisualMaterial(path), color))
            color.alpha = 1;
    return color;
}

std::unique_ptr<Zo::CommonData::ISceneVisibilityOverride>
VolFieldModel::sceneVisibilityOverrideBehavior(const Zo::Scene::NodePath& path) {
    Zo::Scene::IBodyBaseNodeSource* source = boundaryBodyNodeSource();
    if (!source)
        return nullptr;
    return std::make_unique<VFModelSceneVisibilityOverride>(path, source);
}

} // namespace ZaVF
