/*
 * Draws boxes, extracted meshes and ray-marched volumes into images and judges them by the pixels
 * covered. A test builds DrawItems, fits a View around their bounds and calls draw(). For a
 * volume, add() and feed() fill the field graph, a VolumeShaderSampler turns it into textures, and
 * materialOf() attaches these with the shader to a box item. The sampler therefore has to be
 * initialized and ensured before materialOf() is called.
 */
#include "Platform/Viewport/Viewport.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Kernel/Display/VolumeShaderSampler.h"
#include "Platform/Kernel/Graph/Context.h"
#include "Platform/Kernel/Meshing/VolumeToMesh.h"
#include "Platform/Kernel/Volumes/TexturedLatticeVolume.h"

#include <Imath/half.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace {

using Zo::Viewport::DrawItem;
using Zo::Viewport::Image;

/// The twelve triangles of a box, outward.
DrawItem boxItem(const RkGePoint3d& low, const RkGePoint3d& high) {
    // The bits of a corner's number choose high or low: 1 for x, 2 for y, 4 for z. Corner 5 is
    // (high.x, low.y, high.z). The triangle table below relies on this numbering, two triangles
    // for each face; 0, 2, 3 faces -z.
    DrawItem item;
    for (int corner = 0; corner < 8; ++corner)
        for (const double value :
             {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z})
            item.positions.push_back(float(value));
    item.triangles = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return item;
}

// Returns null after recording the failure with its reason, so callers check the pointer before
// drawing.
std::unique_ptr<Zo::Viewport::Viewport> viewport(int width, int height) {
    Zo::Status status;
    auto made = Zo::Viewport::Viewport::create(width, height, status);
    if (!made)
        ADD_FAILURE() << Zo::toUtf8(status.toString());
    return made;
}

Zo::BBox boxOf(const RkGePoint3d& low, const RkGePoint3d& high) {
    Zo::BBox box;
    box.extend(low);
    box.extend(high);
    return box;
}

TEST(Viewport, FitsWhatItDrawsInAThreeQuarterViewAndSavesItAsPng) {
    auto view = viewport(320, 240);
    ASSERT_TRUE(view);
    DrawItem box = boxItem({0, 0, 0}, {10, 20, 5});
    // The corners stay near the origin while the view is fitted around x = 100 to 110. If the
    // transform were ignored, the box would not be where the view looks.
    box.transform = RkGeMatrix3d::translation({100, 0, 0});
    const Zo::BBox bounds = boxOf({100, 0, 0}, {110, 20, 5});
    Zo::Status status;
    const Image image = view->draw({box}, Zo::Viewport::View::threeQuarter(bounds, 320.0 / 240), status);
    ASSERT_TRUE(status.isOk());
    ASSERT_EQ(image.rgba.size(), 320u * 240 * 4);

    // Drawn in the middle, within the picture, and large.
    EXPECT_TRUE(image.covered(160, 120));
    for (int x = 0; x < 320; ++x)
        EXPECT_FALSE(image.covered(x, 0) || image.covered(x, 239)) << "cut at the edge, column " << x;
    // An eighth of the picture is 9600 pixels.
    EXPECT_GT(image.coveredPixels(), 320u * 240 / 8);
    // Lit from the eye: the three visible faces differ in brightness.
    std::set<int> shades;
    for (int y = 0; y < 240; y += 4)
        for (int x = 0; x < 320; x += 4)
            if (image.covered(x, y))
                shades.insert(image.rgba[(std::size_t(y) * 320 + x) * 4] / 8);
    EXPECT_GE(shades.size(), 3u);

    const auto file = std::filesystem::temp_directory_path() / "viewport-test.png";
    ASSERT_TRUE(Zo::Viewport::writePng(file, image, status));
    std::FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_TRUE(in);
    png_image read{};
    // libpng's simplified reader requires the version to be set before the first call.
    read.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_stdio(&read, in));
    EXPECT_EQ(read.width, 320u);
    EXPECT_EQ(read.height, 240u);
    // Only the header was read, so the reader's state has to be released by hand. The stream still
    // belongs to the test, which closes it afterwards.
    png_image_free(&read);
    std::fclose(in);
    std::filesystem::remove(file);

    // An image without pixels must be refused.
    EXPECT_FALSE(Zo::Viewport::writePng(file, Image{}, status));
}

orusdk::Node* add(orusdk::Context& context, orusdk::FieldGraph& graph, std::string_view kind,
                  std::initializer_list<std::pair<std::string_view, orusdk::PropertyValue>> properties) {
    // The description is dereferenced at once, so `kind` must be a name the kernel knows.
    auto node = orusdk::create_field_node(&context, *orusdk::get_node_description_by_name(kind));
    for (const auto& [key, value] : properties)
        EXPECT_TRUE(node->node_properties().set(key, value));
    // Taken before the move, after which the graph owns the node. The pointer serves for feed()
    // while the graph keeps the node.
    orusdk::Node* raw = node.get();
    EXPECT_TRUE(graph.add_node(std::move(node)).ok());
    return raw;
}

// Connects slot 0 of the node to slot 0 of the channel's node. A failed ASSERT leaves this
// function but not the test that called it.
void feed(orusdk::FieldGraph& graph, const orusdk::ChannelDescriptor& channel, const orusdk::Node* node) {
    ASSERT_TRUE(graph.add_connector({node->get_uuid(), 0, graph.get_channel(channel)->get_uuid(), 0}).ok());
}

/// The volume's display material, as the add-in hands it to the scene.
std::shared_ptr<Zo::Viewport::VolumeMaterial> materialOf(orusdk::VolumeShaderSampler& sampler,
                                                         const orusdk::TexturedLatticeVolume& volume) {
    auto material = std::make_shared<Zo::Viewport::VolumeMaterial>();
    material->shader = volume.get_shader_text();
    const auto [outcome, buffers] = sampler.get_texture_buffers();
    EXPECT_TRUE(outcome.ok());
    for (const orusdk::ShaderTextureBuffer& buffer : buffers) {
        auto texture = std::make_shared<Zo::Viewport::Texture3D>();
        texture->dimensions = buffer.dimensions;
        // Texels are kept as the bit patterns of 16-bit floats: 1.0 becomes 0x3c00.
        for (const float value : buffer.data)
            texture->halves.push_back(Imath::half(value).bits());
        material->uniforms.push_back({buffer.name, Zo::Viewport::Uniform::Texture, 0, {}, texture});
    }
    // The kind is cast by number, so the two enumerations must number their kinds alike.
    for (const orusdk::ShaderUniform& uniform : sampler.get_dynamic_uniforms())
        material->uniforms.push_back(
            {uniform.name, Zo::Viewport::Uniform::Kind(uniform.kind), uniform.integer, uniform.values, nullptr});
    const auto integer = [&](const char* name, int value) {
        material->uniforms.push_back({name, Zo::Viewport::Uniform::Int, value, {}, nullptr});
    };
    // The uniforms from here on are set by hand, besides those the sampler supplies.
    integer("oru_steps", 256);
    integer("oru_max_backtracks", 4);
    integer("oru_use_sw_interp", 1);
    integer("oru_backtrack_steps", 32);
    material->uniforms.push_back({"uLightMode", Zo::Viewport::Uniform::Float, 0, {2}, nullptr});
    material->uniforms.push_back({"uSlicePlane", Zo::Viewport::Uniform::Float4, 0, {0, 0, 0, 100}, nullptr});
    material->uniforms.push_back({"uDiffuse", Zo::Viewport::Uniform::Float3, 0, {1, 1, 1}, nullptr});
    return material;
}

DrawItem meshItem(const orusdk::TriMeshData& mesh) {
    DrawItem item;
    item.positions.assign(mesh.vertices.begin(), mesh.vertices.end());
    item.normals.assign(mesh.normals.begin(), mesh.normals.end());
    item.triangles.assign(mesh.indices.begin(), mesh.indices.end());
    return item;
}

// The two pictures of one solid: ray-marched through its lookup textures on the triangles of its box, and its
// extracted mesh. Where they differ, the shader does not read the textures as the kernel defines the solid.
TEST(Viewport, TheRayMarchedVolumeCoversWhatItsMeshCovers) {
    // Cells of 6 in a sphere of radius 12: a gyroid at density 0.35, and beams of a cross.
    const std::pair<const char*, std::string> cells[] = {
        {"gyroid", "(sin(x*6.2832)*cos(y*6.2832)+sin(y*6.2832)*cos(z*6.2832)+sin(z*6.2832)*cos(x*6.2832))*0.333+0.5"},
        {"beams", "1-2*min(norm(y-floor(y)-0.5,z-floor(z)-0.5),norm(x-floor(x)-0.5,z-floor(z)-0.5),"
                  "norm(x-floor(x)-0.5,y-floor(y)-0.5))"},
    };
    auto view = viewport(240, 240);
    ASSERT_TRUE(view);
    for (const auto& [name, formula] : cells) {
        SCOPED_TRACE(name);
        orusdk::Context context;
        const auto volume = orusdk::prepare_clean_textured_lattice_volume(&context, true);
        orusdk::FieldGraph& graph = *volume->get_graph();
        orusdk::FieldGraph& cellGraph = *volume->get_cellgraph();
        // The distance is negative inside: -12 at the center and 0 on the sphere.
        feed(graph, orusdk::ChannelDescriptor::boundary_sdf(),
             add(context, graph, "FunctionVectorToScalar", {{"function", std::string("norm(x,y,z)-12")}}));
        feed(graph, orusdk::ChannelDescriptor::lattice_density(),
             add(context, graph, "ConstantScalar", {{"value", 0.35}}));
        // Cells of 6 make four across the sphere's diameter of 24.
        feed(graph, orusdk::ChannelDescriptor::lattice_cellmapping(),
             add(context, graph, "TransformCoords", {{"scaling", oru::Vec3d{6, 6, 6}}}));
        // The formula works in cell units, where one cell has length 1: 6.2832 is about two pi, so
        // the gyroid repeats once per cell. The beams' value is 1 on the lines through the cell's
        // middle and falls with the distance, to 0.5 at a distance of 0.25.
        feed(cellGraph, orusdk::ChannelDescriptor::lattice_cellshape(),
             add(context, cellGraph, "FunctionVectorToScalar", {{"function", formula}}));

        // Half a unit wider than the sphere on each side, so the box does not cut the surface. The
        // mesh, the textures and the marched box all use these bounds.
        const orusdk::OruBBox<double> box{-12.5, -12.5, -12.5, 12.5, 12.5, 12.5};
        const auto [fieldOutcome, field] = volume->get_field();
        ASSERT_TRUE(fieldOutcome.ok());
        // Made from the field itself and not from the sampler's textures, which makes it an
        // independent measure for the shader.
        const auto [meshed, mesh] = orusdk::volume_to_mesh(field, nullptr, box, {128, 128, 128}, 0, nullptr);
        ASSERT_TRUE(meshed.ok());

        volume->set_base_color({0.75f, 0.75f, 0.78f, 1});
        orusdk::VolumeShaderSampler sampler;
        ASSERT_TRUE(sampler.initialize(volume).ok());
        ASSERT_TRUE(sampler.ensure(orusdk::BoxWithGrid(box, {96, 96, 96}), 64).ok());
        DrawItem marched = boxItem({-12.5, -12.5, -12.5}, {12.5, 12.5, 12.5});
        marched.volume = materialOf(sampler, *volume);

        // Both pictures share this view, since they are compared pixel by pixel.
        const auto fitted = Zo::Viewport::View::threeQuarter(boxOf({-12.5, -12.5, -12.5}, {12.5, 12.5, 12.5}), 1);
        Zo::Status status;
        const Image ofMesh = view->draw({meshItem(mesh)}, fitted, status);
        const Image ofVolume = view->draw({marched}, fitted, status);
        ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());

        // The pixels covered in both pictures are divided by those covered in at least one, so
        // missing and surplus pixels both lower the result. With 9600 of 10000 it is 0.96 and
        // passes; exactly 0.95 fails.
        std::size_t both = 0, either = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x) {
                both += ofMesh.covered(x, y) && ofVolume.covered(x, y);
                either += ofMesh.covered(x, y) || ofVolume.covered(x, y);
            }
        // More than 5760 pixels must be covered. Two nearly empty pictures would otherwise agree,
        // and the division below could be by zero.
        ASSERT_GT(ofMesh.coveredPixels(), 240u * 240 / 10);
        EXPECT_GT(double(both) / double(either), 0.95) << both << " of " << either;
    }
}

// The process has one display: a viewport that ends does not take the others' contexts with it.
TEST(Viewport, DrawsOnAfterAnotherViewportOfTheProcessIsGone) {
    orusdk::Context context;
    const auto volume = orusdk::prepare_clean_textured_lattice_volume(&context, true);
    // Only the boundary is connected here: a sphere of radius 1, in a box reaching 1.2.
    feed(*volume->get_graph(), orusdk::ChannelDescriptor::boundary_sdf(),
         add(context, *volume->get_graph(), "FunctionVectorToScalar", {{"function", std::string("norm(x,y,z)-1")}}));
    const orusdk::OruBBox<double> box{-1.2, -1.2, -1.2, 1.2, 1.2, 1.2};
    orusdk::VolumeShaderSampler sampler;
    ASSERT_TRUE(sampler.initialize(volume).ok());
    ASSERT_TRUE(sampler.ensure(orusdk::BoxWithGrid(box, {24, 24, 24}), 8).ok());
    DrawItem sphere = boxItem({-1.2, -1.2, -1.2}, {1.2, 1.2, 1.2});
    sphere.volume = materialOf(sampler, *volume);
    const auto view = Zo::Viewport::View::threeQuarter(boxOf({-1.2, -1.2, -1.2}, {1.2, 1.2, 1.2}), 1);

    auto first = viewport(64, 64);
    ASSERT_TRUE(first);
    Zo::Status status;
    // Made and destroyed while `first` is alive and before it draws. The order matters: were it
    // destroyed before `first` was created, the shared display would not be put to the test.
    viewport(32, 32).reset();
    const Image image = first->draw({sphere}, view, status);
    EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    // A successful status is not enough: at least 513 pixels must show the sphere.
    EXPECT_GT(image.coveredPixels(), 64u * 64 / 8);
}

} // namespace
