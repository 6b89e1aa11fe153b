// How a model shows in the host's scene: the volume material with its shader, uniforms and lookup textures, the
// body faded and capped behind it, the mesh shown in its place, and the colours of each.
#include "Platform/Host/Scene/GraphicsOptionGroup.h"
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/Scene.h"
#include "Platform/Host/Scene/VolumetricVisualMaterial.h"
#include "Platform/Host/Types/VisualMaterial.h"
#include "Platform/Kernel/Display/VolumeShaderSampler.h"
#include "Tests/VolField/FieldGraph/GyroidOnCubeFixture.h"
#include "Tests/VolField/Model/DisplayState.h"
#include "VolField/Model/VolFieldSceneState.h"
#include "VolField/Model/VolumetricTexture.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace Test {
namespace {

using Zo::Scene::VolumetricUniform;
using Zo::Scene::VolumetricVisualMaterial;
using Float3 = std::array<float, 3>;
using Float4 = std::array<float, 4>;

// A test calls showLattice() first, changes something, and then reads through material(),
// uniform() or texture(). These three bring the scene up to date themselves; a test that looks at
// nodes directly may have to call realize() beforehand.
class ModelAppearance : public GyroidOnCube, protected DisplayState {
protected:
    /// The gyroid on the cube, stored and realised.
    void showLattice(double density = 0.35) {
        build(density);
        // The model learns of the built graph through this call, and realize() then brings the
        // scene's nodes up to date with the model.
        ASSERT_TRUE(m_model->onGraphChanged(false, false));
        Zo::Scene::Scene::get().realize();
    }

    Zo::Scene::IBodyBaseNodeSource& body() const {
        return *dynamic_cast<Zo::Scene::IBodyBaseNodeSource*>(m_cubePath.leaf());
    }

    /// The volume material of the model's node, after the scene was read; null when it has none.
    std::shared_ptr<const VolumetricVisualMaterial> material() const {
        // Applies pending changes first, so that a caller sees the result of what it has just done
        // to the model.
        Zo::Scene::Scene::get().realize();
        const auto* held =
            std::get_if<std::shared_ptr<const VolumetricVisualMaterial>>(&m_model->groupNode()->material());
        // The node's material can be of several kinds; get_if gives null when it is not a volume
        // material. The returned pointer shares ownership, so it stays usable for comparison after
        // the node has changed.
        return held ? *held : nullptr;
    }

    // Records a failure and returns a default value when the uniform is missing or has another
    // type, so the test runs on without reading a wrong alternative. The type has to match
    // exactly: oru_steps is read as int, uLightMode as float.
    template <class T>
    T uniform(const wchar_t* name) const {
        const auto held = material();
        const VolumetricUniform* found = held ? held->uniform(name) : nullptr;
        EXPECT_TRUE(found && std::holds_alternative<T>(found->value)) << Zo::toUtf8(name);
        return found && std::holds_alternative<T>(found->value) ? std::get<T>(found->value) : T{};
    }

    /// The upload behind a lookup texture of the material.
    Zo::Scene::SimpleTexture texture(const wchar_t* name) const {
        const auto held = uniform<std::shared_ptr<const Zo::Scene::IVolumetricTexture>>(name);
        // Without a texture object the result is an empty upload, which isNull() tells apart.
        return held ? held->GetVolumeTexture() : Zo::Scene::SimpleTexture();
    }

    // Goes from a channel of the graph to the node that feeds it, whose properties hold the value
    // to edit. feederOf() returns a const node, hence the cast.
    orusdk::PropertyMap& feederProperties(orusdk::FieldGraph& graph, const orusdk::ChannelDescriptor& channel) {
        const orusdk::Node* fed = graph.get_channel(channel);
        return const_cast<orusdk::Node*>(feederOf(graph, *fed))->node_properties();
    }
};

TEST_F(ModelAppearance, IsDrawnByTheKernelsShaderWithTheSamplersTexturesThenItsOwnUniformsInOrder) {
    showLattice();
    const auto drawn = material();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->shader(), orusdk::volume_shader_text());
    EXPECT_TRUE(drawn->isShaderOk()) << "the shader declares every uniform";

    std::vector<std::wstring> names;
    for (const VolumetricUniform& u : drawn->uniforms())
        names.push_back(u.name);
    // Three names are checked at the front and eight at the back, so fewer than eleven would make
    // the ranges overlap or run outside the vector. Whatever lies between them is left open.
    ASSERT_GE(names.size(), 11u);
    EXPECT_EQ(std::vector(names.begin(), names.begin() + 3),
              (std::vector<std::wstring>{L"oru_volume", L"oru_color", L"oru_cells"}));
    EXPECT_EQ(
        std::vector(names.end() - 8, names.end()),
        (std::vector<std::wstring>{L"oru_steps", L"oru_max_backtracks", L"oru_use_sw_interp", L"oru_backtrack_steps",
                                   L"uLightMode", L"uSliceCol", L"uSlicePlane", L"uDiffuse"}));
    EXPECT_EQ(uniform<int>(L"oru_steps"), 256);
    EXPECT_EQ(uniform<int>(L"oru_max_backtracks"), 4);
    EXPECT_EQ(uniform<int>(L"oru_use_sw_interp"), 1);
    EXPECT_EQ(uniform<int>(L"oru_backtrack_steps"), 32);
    EXPECT_EQ(uniform<float>(L"uLightMode"), 2.f);
    // The plane's value while no section plane has been given.
    EXPECT_EQ(uniform<Float4>(L"uSlicePlane"), (Float4{0, 0, 0, 100}));
    EXPECT_EQ((uniform<Float3>(L"uDiffuse")), (Float3{1, 1, 1}));
    const Zo::Color cycling = view().bracket->cyclingColor();
    // Without a colour for the section, the cut face takes the cycling colour of the component,
    // made opaque.
    EXPECT_EQ(uniform<Float4>(L"uSliceCol"), (Float4{cycling.red, cycling.green, cycling.blue, 1}));

    // The grid spans the cube and one cell more on every side, at about 64 samples a side.
    const auto counts = uniform<Float3>(L"oru_grid_counts");
    const auto low = uniform<Float3>(L"oru_box_min");
    EXPECT_EQ(counts, (Float3{66, 66, 66}));
    // A side of 20 with 64 samples has 63 gaps of about 0.317. The extra sample on each side makes
    // 66 and puts the lower corner one gap below zero.
    EXPECT_NEAR(low[0], -20.0 / 63, 1e-4);
    const Zo::Scene::TextureAttribute& space = texture(L"oru_volume").attribute();
    EXPECT_EQ(space.width, 66u);
    EXPECT_EQ(space.format, Zo::Scene::Objects::eFormatRGBA16Float);
    EXPECT_EQ(texture(L"oru_cells").attribute().width, 64u);
}

TEST_F(ModelAppearance, AChangeOfDensityOrCellUploadsOnlyTheTextureItChangesAndKeepsTheMaterial) {
    showLattice();
    const auto first = material();
    ASSERT_TRUE(first);
    // Later checks compare with these handles: an equal one means that the upload was kept, a
    // different one that it was made again.
    const auto space = texture(L"oru_volume"), cells = texture(L"oru_cells");
    ASSERT_FALSE(space.isNull() || cells.isNull());

    m_model->induceRedraw();
    EXPECT_EQ(material(), first);
    EXPECT_EQ(texture(L"oru_volume"), space) << "an unchanged model uploads nothing again";
    EXPECT_EQ(texture(L"oru_cells"), cells);

    // The density lives in the volume's graph, so only the space texture depends on it; the cell's
    // shape, changed further down, lives in the cell graph and touches only the other texture.
    ASSERT_TRUE(feederProperties(volumeGraph(), orusdk::ChannelDescriptor::lattice_density()).set("value", 0.6));
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    // The pointer is the same as at the start, so the new texture went into the existing material.
    EXPECT_EQ(material(), first);
    EXPECT_EQ(material()->shader(), orusdk::volume_shader_text());
    EXPECT_NE(texture(L"oru_volume"), space) << "the density is sampled anew";
    EXPECT_EQ(texture(L"oru_cells"), cells);

    // Taken anew, because the change of density has replaced the first upload, and the change of
    // the cell must leave this one alone.
    const auto spaceAfter = texture(L"oru_volume");
    ASSERT_TRUE(feederProperties(*m_context.volume->get_cellgraph(), orusdk::ChannelDescriptor::lattice_cellshape())
                    .set("function", std::string("1-(cos(x*pi2) + cos(y*pi2) + cos(z*pi2)+3.0)/6.0")));
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    EXPECT_EQ(material(), first);
    EXPECT_NE(texture(L"oru_cells"), cells) << "the cell is sampled anew";
    EXPECT_EQ(texture(L"oru_volume"), spaceAfter);
}

TEST_F(ModelAppearance, FadesItsBodyAndCapsItsSectionWhileTheModelShows) {
    showLattice();
    const Zo::Scene::GroupNode& group = *body().groupNode();
    ASSERT_TRUE(group.opacity());
    EXPECT_EQ(*group.opacity(), (Zo::Scene::Opacity{0.1f, true, Zo::Scene::eFadedBodyPriority}));
    EXPECT_FLOAT_EQ(body().secondaryDisplayNode()->shownOpacity(), 0.1f);
    EXPECT_FLOAT_EQ(m_model->geometryNode()->shownOpacity(), 1.f) << "the model shows as the body would";
    // There is no cap as long as no section plane has been set.
    EXPECT_FALSE(group.sliceCap());

    const RkGePlane plane({0, 0, 10}, {0, 0, -1});
    ZaVF::VolFieldSceneState::get()->updateSectionPlane(plane, true, {1, 0, 0, 1});
    m_model->induceRedrawAppearance();
    // The plane is stored as its normal and an offset d = −(n·p): with the normal (0, 0, −1)
    // through (0, 0, 10) that is 10.
    EXPECT_EQ(uniform<Float4>(L"uSlicePlane"), (Float4{0, 0, -1, 10}));
    // The colour given with the section plane takes the place of the cycling colour.
    EXPECT_EQ(uniform<Float4>(L"uSliceCol"), (Float4{1, 0, 0, 1}));
    ASSERT_TRUE(group.sliceCap());
    EXPECT_EQ(group.sliceCap()->plane, (Float4{0, 0, -1, 10}));

    // Hidden, the model leaves its body whole and uncut; so does a model that leaves the scene.
    m_model->visible(false);
    Zo::Scene::Scene::get().realize();
    EXPECT_FALSE(group.opacity());
    EXPECT_FALSE(group.sliceCap());
    // Shown once more so that the body is faded again and disconnectScene() has something to take
    // back. No realize() follows the disconnection, so it has to restore the body at once.
    m_model->visible(true);
    Zo::Scene::Scene::get().realize();
    EXPECT_TRUE(group.opacity());
    m_model->disconnectScene();
    EXPECT_FALSE(group.opacity());
    EXPECT_FALSE(group.sliceCap());
}

TEST_F(ModelAppearance, ABodyThatTheModelLeavesForAnotherIsShownWholeAndUncutAgain) {
    showLattice();
    ZaVF::VolFieldSceneState::get()->updateSectionPlane(RkGePlane({0, 0, 10}, {0, 0, -1}), true, {1, 0, 0, 1});
    m_model->induceRedrawAppearance();
    Zo::Scene::Scene::get().realize();
    // Refers to the cube's node, which body() would still find after the change, since m_cubePath
    // is not altered by giving the model another path.
    const Zo::Scene::GroupNode& left = *body().groupNode();
    // Both have to be present before the move, or their absence afterwards would show nothing.
    ASSERT_TRUE(left.opacity() && left.sliceCap());

    // A second body beside the cube, starting at x = 30 where the cube ends at 20.
    const Zo::ObjectPath other = addBlock({30, 0, 0}, {50, 20, 20});
    m_model->setBoundaryBodyObjectPath(other);
    Zo::Scene::Scene::get().realize();
    EXPECT_FALSE(left.opacity());
    EXPECT_FALSE(left.sliceCap());
    const Zo::Scene::GroupNode& taken = *dynamic_cast<Zo::Scene::IBodyBaseNodeSource&>(*other.leaf()).groupNode();
    EXPECT_TRUE(taken.opacity()) << "the body that the model now fills fades behind it";
}

TEST_F(ModelAppearance, AsAMeshShowsTheVolumesSurfaceInTheBodysAppearanceInPlaceOfTheBody) {
    dynamic_cast<Zo::IPhysicalMaterialProvider*>(m_cubePath.leaf())->setPhysicalMaterial(L"Steel");
    showLattice();
    // Counted while the volume is drawn on the body's own triangles; it is the measure for the
    // mesh and for the return to the volume.
    const std::size_t bodyTriangles = m_model->geometryNode()->geometry()->triangleCount();

    // The switch belongs to the scene state, not to the model, so the model has to be redrawn to
    // take it up.
    ZaVF::VolFieldSceneState::get()->setForceDisplayAsMesh(true);
    m_model->induceRedraw();
    Zo::Scene::Scene::get().realize();
    const Zo::Scene::GeometryNode& node = *m_model->geometryNode();
    const auto& mesh = *node.geometry();
    EXPECT_GT(mesh.triangleCount(), 10 * bodyTriangles) << "a lattice's surface";
    EXPECT_EQ(node.clientType(), Zo::Scene::eDisplayMeshClientType);
    // Positions have three numbers per vertex and texture coordinates two: 300 position values
    // stand for 100 vertices and need 200 coordinates.
    ASSERT_EQ(mesh.textureCoordinates.size(), mesh.positions.size() / 3 * 2);
    EXPECT_TRUE(std::ranges::all_of(mesh.textureCoordinates, [](float t) { return t == 0.5f; }));
    // Kept in a local variable, because get_if returns a pointer into it.
    const Zo::Scene::Material shownMaterial = node.shownMaterial();
    const auto* appearance = std::get_if<std::shared_ptr<const Zo::VisualMaterial>>(&shownMaterial);
    ASSERT_TRUE(appearance);
    EXPECT_EQ((*appearance)->appearance, L"Steel");
    EXPECT_FALSE(body().secondaryDisplayNode()->isShown()) << "the mesh takes the body's place whole";

    // And back: the volume on the body's triangles again, the body faded rather than hidden.
    ZaVF::VolFieldSceneState::get()->setForceDisplayAsMesh(false);
    m_model->induceRedraw();
    // This check comes first for a reason: material() realises the scene, which the two direct
    // looks at the nodes below depend on.
    EXPECT_TRUE(material());
    EXPECT_EQ(m_model->geometryNode()->geometry()->triangleCount(), bodyTriangles);
    EXPECT_TRUE(body().secondaryDisplayNode()->isShown());
}

TEST_F(ModelAppearance, IsPaintedInTheBodysColourItsColourChannelOrItsComponentsCyclingColour) {
    showLattice();
    const Zo::Color cycling = view().bracket->cyclingColor();
    // Gives the colour of the volume first and that of its cut face second, after a redraw of the
    // appearance alone.
    const auto colours = [&] {
        m_model->induceRedrawAppearance();
        return std::pair{uniform<Float4>(L"oru_base_color"), uniform<Float4>(L"uSliceCol")};
    };
    const Float4 cyclingSlice{cycling.red, cycling.green, cycling.blue, 1};
    // With no colour channel, the volume takes the body's colour while the cut face takes the
    // cycling colour.
    EXPECT_EQ(colours(), std::pair(Float4{0.75f, 0.75f, 0.78f, 1}, cyclingSlice)) << "default appearance";
    EXPECT_EQ(m_model->boundaryBodyMaterialColor(), (Zo::Color{0.75f, 0.75f, 0.78f, 1}));
    dynamic_cast<Zo::IPhysicalMaterialProvider*>(m_cubePath.leaf())->setPhysicalMaterial(L"Glass");
    // The opacity of the body's material is not taken over, even for glass.
    EXPECT_EQ(m_model->boundaryBodyMaterialColor().alpha, 1.f) << "a volume is painted opaque";

    // A colour channel paints the volume and its cut face.
    const auto paint = orusdk::create_field_node(m_context.context.get(), ZaVF::FieldNodeCatalogue::ConstantColor);
    ASSERT_TRUE(paint);
    // The node has to be in the graph before the connector that joins it to the colour channel.
    ASSERT_TRUE(volumeGraph().add_node(paint).ok());
    ASSERT_TRUE(
        ZaVF::GraphMutators::addConnector(volumeGraph(), *paint, channel(orusdk::ChannelDescriptor::color())).ok());
    // The new node's colour was not set and arrives as four zeros. That the cut face's alpha is 0
    // as well shows that it now follows the channel and no longer the cycling colour, whose alpha
    // is 1.
    EXPECT_EQ(colours().first, (Float4{0, 0, 0, 0}));
    EXPECT_EQ(colours().second[3], 0.f);

    // Cycling colours win over both, the cut face's too.
    Zo::Scene::GraphicsOptionGroup::get()->setMaterialColorCycling(true);
    EXPECT_EQ(colours(), std::pair(cyclingSlice, cyclingSlice));
}

TEST_F(ModelAppearance, DrawsWhateverResolutionsADesignOrACommandStored) {
    showLattice();
    struct Case {
        int volumeRes, cellRes;
        float counts; ///< samples along each side of the cube's grid, give or take the rounding of a cube root
        std::uint32_t cell;
    };
    // Values that are too small, zero or negative end at the lower limits, about 4 samples a side
    // and a cell of 2; values that are too large end at about 257 and 128.
    for (const Case& c : {Case{1, 1, 4, 2}, Case{-7, 0, 4, 2}, Case{100000, 100000, 257, 128}}) {
        SCOPED_TRACE(c.volumeRes);
        // Starts from the model's present options, so that only the two resolutions differ.
        ZaVF::VolFieldModel::RenderingOptions options = m_model->getRenderingOptions();
        options.volumeRes = c.volumeRes;
        options.cellRes = c.cellRes;
        m_model->setRenderingOptions(options);
        const Float3 counts = uniform<Float3>(L"oru_grid_counts");
        for (const float count : counts)
            EXPECT_NEAR(count, c.counts, 1);
        // The cell's resolution is compared exactly, unlike the grid counts, which may be off by
        // one from rounding.
        EXPECT_EQ(texture(L"oru_cells").attribute().width, c.cell);
    }
}

TEST_F(ModelAppearance, UnderAVisibilityOverrideShowsAsTheOverrideSaysAndTakesItBack) {
    showLattice();
    // The behaviour belongs to the model's node, yet it also has to steer the body, which
    // otherwise shows faded behind the model.
    const auto behaviour = m_model->sceneVisibilityOverrideBehavior(Zo::Scene::NodePath(*m_model->groupNode()));
    ASSERT_TRUE(behaviour);
    Zo::Scene::NodeChange change(*m_model->groupNode());
    Zo::Scene::GroupNode& group = *body().groupNode();

    // The first flag puts the override on or takes it off, and the second says whether the model
    // is to show. Overridden to hidden, the model gives way to its body at full opacity.
    behaviour->apply(change, true, false);
    EXPECT_FALSE(m_model->geometryNode()->isShown());
    EXPECT_FLOAT_EQ(group.opacity()->value, 1.f);
    EXPECT_TRUE(body().secondaryDisplayNode()->isShown()) << "the body whole in the model's place";
    // Overridden to shown, the model stands alone: the body keeps its faded opacity but is not
    // shown.
    behaviour->apply(change, true, true);
    EXPECT_TRUE(m_model->geometryNode()->isShown());
    EXPECT_FLOAT_EQ(group.opacity()->value, 0.1f);
    EXPECT_FALSE(body().secondaryDisplayNode()->isShown());
    // Taking the override back clears the visibility set on the model's group and on the body's
    // node, and the opacity set on the body's group, whatever the second flag says.
    behaviour->apply(change, false, true);
    EXPECT_FALSE(m_model->groupNode()->visibility());
    EXPECT_FALSE(group.opacity());
    EXPECT_FALSE(body().secondaryDisplayNode()->visibility());
}

TEST(VolumetricTexture, HoldsWhatWasLastUploadedAndIgnoresAnUploadOfNothing) {
    ZaVF::VolumetricTexture texture;
    EXPECT_FALSE(texture.isValid());
    // One value per texel of a 2 × 3 × 4 block, 24 in all, each of them 1.0 as a half float.
    const std::vector<std::uint16_t> halves(2 * 3 * 4, 0x3C00);
    texture.setFormatAndData({2, 3, 4}, Zo::Scene::Objects::eFormatR16Float, halves.data());
    ASSERT_TRUE(texture.isValid());
    const Zo::Scene::SimpleTexture uploaded = texture.GetVolumeTexture();
    EXPECT_EQ(uploaded.components().size(), 24u);
    EXPECT_EQ(texture.GetFormat(), Zo::Scene::Objects::eFormatR16Float);
    const Zo::Scene::TextureAttribute& a = uploaded.attribute();
    EXPECT_EQ((std::array{a.width, a.height, a.depth, a.mipLevels, a.layers, std::uint32_t(a.type)}),
              (std::array<std::uint32_t, 6>{2, 3, 4, 1, 1, 6}));

    // A zero extent and a missing format each count as nothing to upload: the earlier texture
    // stays as it was. Only clear() empties it.
    texture.setFormatAndData({0, 3, 4}, Zo::Scene::Objects::eFormatR16Float, halves.data());
    texture.setFormatAndData({2, 3, 4}, Zo::Scene::Objects::eFormatNone, halves.data());
    EXPECT_EQ(texture.GetVolumeTexture(), uploaded);
    texture.clear();
    EXPECT_FALSE(texture.isValid());
    EXPECT_EQ(texture.GetFormat(), Zo::Scene::Objects::eFormatNone);
}

TEST(HalfConversion, RoundsToNearestEvenKeepsTheSignOfZeroAndOverflowsToInfinity) {
    // Kept out of the table because the exact bits of a converted NaN are not laid down, only
    // their pattern.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A half has ten fraction bits, so its neighbours just above 1 are 1/1024 apart and 1/2048
    // lies halfway. 1 + 3/2048 lies between 0x3C01 and 0x3C02 and goes to the even 0x3C02. Above
    // 65504 the next step would be 65536, which makes 65520 the midpoint.
    const std::pair<float, std::uint16_t> cases[] = {
        {0.f, 0x0000},
        {-0.f, 0x8000},
        {1.f, 0x3C00},
        {-2.f, 0xC000},
        {65504.f, 0x7BFF},
        {1.0e10f, 0x7C00},
        {-1.0e10f, 0xFC00},
        {65520.f, 0x7C00},          // halfway past the largest half: to infinity
        {1.f + 1.f / 2048, 0x3C00}, // halfway between 1 and its successor: even
        {1.f + 3.f / 2048, 0x3C02}, // halfway above an odd one: up to even
        {5.96046448e-8f, 0x0001},   // the smallest subnormal
    };
    std::vector<float> values;
    for (const auto& [value, bits] : cases)
        values.push_back(value);
    // Appended last, so it is found at halves.back(), while the loop below runs over the table's
    // entries only.
    values.push_back(nan);
    const std::vector<std::uint16_t> halves = ZaVF::toHalves(values);
    ASSERT_EQ(halves.size(), values.size());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(halves[i], cases[i].second) << cases[i].first;
    // All exponent bits are set for infinity as well as for NaN; the nonzero fraction checked next
    // is what tells them apart, since infinity is exactly 0x7C00.
    EXPECT_EQ(halves.back() & 0x7C00, 0x7C00);
    EXPECT_NE(halves.back() & 0x03FF, 0) << "not a number stays not a number";
}

} // namespace
} // namespace Test
