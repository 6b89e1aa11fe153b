// Pictures of a model as the viewport draws the host's scene: the ray-marched volume agrees with the volume's mesh,
// and what the display state and the user change shows.
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Viewport/SceneView.h"
#include "Tests/VolField/FieldGraph/GyroidOnCubeFixture.h"
#include "Tests/VolField/Model/DisplayState.h"
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/Description/TextureDesc.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace Test {
namespace {

using Zo::Viewport::Image;

// Pictures are 240 x 240, or 57600 pixels. The tests state their limits as shares of this: a tenth
// is 5760 pixels, a fiftieth 1152.
constexpr int kSize = 240;

/// How far a pixel is from the background: nothing drawn, a faded body alone in front of it, or something solid.
enum class Pixel { Background, Faint, Solid };

// Takes the largest difference from the background over red, green and blue, leaving alpha aside.
// No difference at all is background, 1 to 40 is faint and 41 or more is solid; a pixel off by (5,
// 40, 12) is still faint.
Pixel classify(const Image& image, int x, int y) {
    // Rows lie one after another with four bytes to a pixel: at width 240 the pixel (3, 2) starts
    // at byte (2 * 240 + 3) * 4 = 1932.
    const std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
    int far = 0;
    for (int c = 0; c < 3; ++c)
        far = std::max(far, std::abs(int(p[c]) - int(Zo::Viewport::Viewport::background[c])));
    return far == 0 ? Pixel::Background : far <= 40 ? Pixel::Faint : Pixel::Solid;
}

// Hands `test` a pointer to the first of each pixel's four bytes; a true result adds one.
std::size_t count(const Image& image, const std::function<bool(const std::uint8_t*)>& test) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < image.rgba.size(); at += 4)
        n += test(&image.rgba[at]);
    return n;
}

std::size_t countOf(const Image& image, Pixel kind) {
    std::size_t n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            n += classify(image, x, y) == kind;
    return n;
}

class ModelPictures : public GyroidOnCube, protected DisplayState {
public:
    using GyroidOnCube::build;
    using GyroidOnCube::curve;
    using GyroidOnCube::faceThrough;
    using GyroidOnCube::m_context;
    using GyroidOnCube::m_cubePath;
    using GyroidOnCube::side;

protected:
    // One viewport serves all tests of a suite. When it can't be made the reason is reported here
    // once, and the assertion in `SetUp()` then keeps the tests from drawing with a null pointer.
    static void SetUpTestSuite() {
        Zo::Status status;
        s_viewport = Zo::Viewport::Viewport::create(kSize, kSize, status);
        if (!s_viewport)
            ADD_FAILURE() << Zo::toUtf8(status.toString());
    }
    static void TearDownTestSuite() { s_viewport.reset(); }

    void SetUp() override { ASSERT_TRUE(s_viewport); }

    /// The cube's body and what shows in its place, seen from the front, the right and above.
    Image picture() {
        // Display settings are changed between pictures without telling the model, so each picture
        // asks for a redraw first.
        m_model->induceRedraw();
        const auto* body = dynamic_cast<Zo::Scene::IBodyBaseNodeSource*>(m_cubePath.leaf());
        const auto items = Zo::Viewport::sceneItems(body->groupNode());
        Zo::BBox cube;
        // The view is fitted to the cube and not to what happens to be drawn, so the camera is the
        // same for each picture and two of them can be compared pixel by pixel.
        cube.set({0, 0, 0}, {side, side, side});
        Zo::Status status;
        Image image = s_viewport->draw(items, Zo::Viewport::View::threeQuarter(cube, 1), status);
        EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
        return image;
    }

    /// The picture as a volume and as a mesh, and the share of the pixels that either covers solidly that both do.
    double agreement() {
        const Image volume = picture();
        ZaVF::VolFieldSceneState::get()->setForceDisplayAsMesh(true);
        const Image mesh = picture();
        // Set back before anything is compared, so that the next picture shows the volume again.
        ZaVF::VolFieldSceneState::get()->setForceDisplayAsMesh(false);
        std::size_t both = 0, either = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Faint pixels count as not covered. The faded body is in both pictures and would
                // otherwise make them agree even where the model differs.
                const bool inVolume = classify(volume, x, y) == Pixel::Solid;
                const bool inMesh = classify(mesh, x, y) == Pixel::Solid;
                both += inVolume && inMesh;
                either += inVolume || inMesh;
            }
        // A share computed from a few pixels would say little, so more than 5760 of them have to
        // be covered.
        EXPECT_GT(either, std::size_t(kSize * kSize / 10)) << "the model fills a good part of the picture";
        // With 5400 pixels in both pictures and 6000 in either the result is 0.9. Two pictures
        // without anything solid give 0, so an absent model counts as disagreement and not as 0 /
        // 0.
        return either ? double(both) / double(either) : 0;
    }

public:
    // Public, like the names above, because the fillings are free functions that get the fixture
    // from outside.
    void lattice(const ZaVF::UnitCellShape& cell, double density) {
        ZaVF::BaseModelDesc desc(ZaVF::GeomRefDesc(m_cubePath, "", ""), cell, density, {5, 5, 5}, {}, {},
                                 ZaVF::BaseModelDesc::CellDimensions);
        ASSERT_TRUE(ZaVF::GraphMutators::createBaseLattice(m_context, desc));
    }

protected:
    static inline std::unique_ptr<Zo::Viewport::Viewport> s_viewport;
};

TEST_F(ModelPictures, OfTheWholeSceneFitWhatIsShownAndSaveAsPng) {
    build(0.35);
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    Zo::Status status;
    const Image scene = Zo::Viewport::drawScene(*s_viewport, status);
    ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    EXPECT_GT(scene.coveredPixels(), std::size_t(kSize * kSize / 10));
    // Walks the four borders at once. A covered pixel on one of them would mean that the view did
    // not fit the scene.
    for (int i = 0; i < kSize; ++i)
        EXPECT_FALSE(scene.covered(i, 0) || scene.covered(i, kSize - 1) || scene.covered(0, i) ||
                     scene.covered(kSize - 1, i))
            << "cut at the edge, at " << i;

    const auto file = std::filesystem::temp_directory_path() / "volfield-scene-test.png";
    EXPECT_TRUE(Zo::Viewport::saveScenePicture(file, 320, 200, status)) << Zo::toUtf8(status.toString());
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
    // Saving into a folder that does not exist has to fail both in the return value and in the
    // status, which was good after the successful save.
    EXPECT_FALSE(Zo::Viewport::saveScenePicture(file.parent_path() / "no such folder" / "x.png", 32, 32, status));
    EXPECT_FALSE(status.isOk());
}

/// A model on the cube, built by the fixture.
struct Filling {
    // Becomes part of the test's name, for which GoogleTest takes letters, digits and underscores
    // and wants no duplicates.
    const char* name;
    // A plain function pointer, so a lambda stored here can capture nothing and works through the
    // fixture it is given.
    void (*make)(ModelPictures&);
};

class VolumeAndMesh : public ModelPictures, public testing::WithParamInterface<Filling> {};

TEST_P(VolumeAndMesh, TheRayMarchedModelCoversWhatItsMeshCovers) {
    GetParam().make(*this);
    // The filling has just changed the graph; the model has to take that in before the pictures
    // are drawn.
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    EXPECT_GT(agreement(), 0.9);
}

const Filling fillings[] = {
    {"Formula",
     [](ModelPictures& t) {
         // The sum of the cosines lies between -3 and 3, so the formula stays between 0 and 1: at
         // the origin it is 1 - (3 + 3) / 6 = 0, and where all three cosines are -1 it is 1.
         t.lattice(ZaVF::UnitCellShape("1-(cos(x*pi2) + cos(y*pi2) + cos(z*pi2)+3.0)/6.0",
                                       ZaVF::UnitCellShape::ImplicitFormula | ZaVF::UnitCellShape::Volume3D),
                   0.45);
     }},
    {"Beams", [](ModelPictures& t) { t.lattice(ZaVF::UnitCellShape::objectById("UnitCellShapeBNCross"), 0.3); }},
    {"Graded",
     [](ModelPictures& t) {
         t.build(0.3);
         // Positions run from 0 to 1 along the curve, so the profile goes from 0.15 at the face x
         // = 0 to 0.7 at the opposite one. Sparse and dense regions are thus compared in one
         // picture.
         std::vector<ZaVF::CurvePoint> profile{{.position = 0.0, .value = 0.15}, {.position = 1.0, .value = 0.7}};
         ZaVF::DensityAlongCurveDesc along({t.curve({{0, 10, 10}, {ModelPictures::side, 10, 10}})}, profile);
         ASSERT_TRUE(ZaVF::GraphMutators::addDensityAlongCurve(t.m_context, along));
     }},
    {"VoronoiTexture",
     [](ModelPictures& t) {
         // The middle of the cube's upper side, at z = `side`, picks the top face; the texture is
         // laid on that face and not on the whole body.
         const Zo::ObjectPath top =
             t.faceThrough(t.m_cubePath, {ModelPictures::side / 2, ModelPictures::side / 2, ModelPictures::side});
         ZaVF::TextureDesc texture(ZaVF::GeomRefDesc(t.m_cubePath, "", ""), {ZaVF::GeomRefDesc(top, "", "")},
                                   ZaVF::TextureDesc::TexturePattern(1), 2.0, {5, 5, 5}, {}, {});
         ASSERT_TRUE(ZaVF::GraphMutators::createTexture(t.m_context, texture));
     }},
};

INSTANTIATE_TEST_SUITE_P(Fillings, VolumeAndMesh, testing::ValuesIn(fillings),
                         [](const testing::TestParamInfo<Filling>& info) { return std::string(info.param.name); });

TEST_F(ModelPictures, ShowTheBodyFadedBehindTheModelAndWholeOnceTheModelOrItsRootIsHidden) {
    build(0.3);
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    const Image shown = picture();
    const std::size_t faint = countOf(shown, Pixel::Faint), solid = countOf(shown, Pixel::Solid);
    EXPECT_GT(faint, std::size_t(kSize * kSize / 50)) << "the faded body shows between the struts";

    const auto root = m_model->getParentModelsRoot();
    // The model and its root are different types, so both are cast to the interface that they
    // share and go through the same steps.
    for (Zo::CommonData::IVisibilityToggle* hidden : {static_cast<Zo::CommonData::IVisibilityToggle*>(m_model.get()),
                                                      static_cast<Zo::CommonData::IVisibilityToggle*>(root.get())}) {
        hidden->visible(false);
        m_model->induceRedraw();
        const Image whole = picture();
        // With the model hidden the body is drawn whole. What was faint between the struts turns
        // solid, so the faint count collapses and the solid count rises above that of the model
        // alone.
        EXPECT_LT(countOf(whole, Pixel::Faint), faint / 10) << "the body drawn whole, over its silhouette's edge alone";
        EXPECT_GT(countOf(whole, Pixel::Solid), solid);
        // Shown again within the loop, so that the second round hides the root alone.
        hidden->visible(true);
    }
    // Byte for byte the first picture, which shows that hiding and showing leave nothing behind.
    EXPECT_EQ(picture().rgba, shown.rgba);
}

TEST_F(ModelPictures, ASectionViewCutsTheModelAndPaintsItsCutFace) {
    build(0.35);
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    // Clearly red: a strong first channel with the other two weak. The section below is given the
    // colour (1, 0, 0, 1), and the count of 0 before the cut shows that nothing else in the
    // picture passes.
    const auto red = [](const std::uint8_t* p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; };
    EXPECT_EQ(count(picture(), red), 0u);
    // The upper half cut away: the cut face at z = 10 faces the eye.
    ZaVF::VolFieldSceneState::get()->updateSectionPlane({{0, 0, 10}, {0, 0, -1}}, true, {1, 0, 0, 1});
    const Image cut = picture();
    EXPECT_GT(count(cut, red), std::size_t(kSize * kSize / 50));
    ZaVF::VolFieldSceneState::get()->disableSectionView();
    EXPECT_EQ(count(picture(), red), 0u);

    // As a mesh the section cuts it through its body's slice cap, and fills its cut face.
    ZaVF::VolFieldSceneState::get()->setForceDisplayAsMesh(true);
    // Counted anew as a mesh without a section, so that the cut mesh is measured against a picture
    // of its own kind.
    const std::size_t whole = countOf(picture(), Pixel::Solid);
    ZaVF::VolFieldSceneState::get()->updateSectionPlane({{0, 0, 10}, {0, 0, -1}}, true, {1, 0, 0, 1});
    const Image cutMesh = picture();
    // The two limits hold the cut between too little and too much: of 30000 solid pixels fewer
    // than 27000 but more than 10000 have to remain.
    EXPECT_LT(countOf(cutMesh, Pixel::Solid), whole * 9 / 10);
    EXPECT_GT(countOf(cutMesh, Pixel::Solid), whole / 3);
}

TEST_F(ModelPictures, AColourChannelPaintsTheModel) {
    build(0.35);
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    // The spread between the strongest and the weakest channel. Grey has three equal channels and
    // a spread of 0; a pixel of (200, 120, 150) has 80 and counts as coloured.
    const auto coloured = [](const std::uint8_t* p) {
        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
    };
    EXPECT_EQ(count(picture(), coloured), 0u) << "the body's grey appearance";

    const auto node =
        orusdk::create_field_node(m_context.context.get(), ZaVF::FieldNodeCatalogue::FunctionVectorToColor);
    ASSERT_TRUE(node);
    // Each of red, green and blue swings between 0 and 1 along its own axis, repeating after 6 pi,
    // about 18.8 units, so the colour varies over the model. Alpha stays at 1.
    for (const auto& [key, formula] :
         {std::pair{"r", "0.5+0.5*sin(x/3)"}, {"g", "0.5+0.5*sin(y/3)"}, {"b", "0.5+0.5*cos(z/3)"}, {"a", "1"}})
        ASSERT_TRUE(node->node_properties().set(key, std::string(formula)));
    ASSERT_TRUE(volumeGraph().add_node(node).ok());
    // Adding the node does not yet give it an effect; the connector leads its result to the colour
    // channel. The node has to be in the graph before it can be connected.
    ASSERT_TRUE(
        ZaVF::GraphMutators::addConnector(volumeGraph(), *node, channel(orusdk::ChannelDescriptor::color())).ok());
    // Tells the model of the changed graph, without which the next picture could still be the grey
    // one.
    ASSERT_TRUE(m_model->onGraphChanged(false, false));
    const Image painted = picture();
    EXPECT_GT(count(painted, coloured), std::size_t(kSize * kSize / 20));
}

} // namespace
} // namespace Test
