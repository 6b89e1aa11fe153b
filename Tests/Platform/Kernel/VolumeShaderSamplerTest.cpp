/*
 * Checks how a volume's fed channels become texture buffers and uniforms for a shader, and that
 * the shader text compiles. The fixture builds a small lattice volume and attaches a sampler to
 * it. A test then calls `ensure` with a grid and a cell resolution, and reads the buffers and
 * uniforms that result. Which buffers carry new data depends on what changed since they were last
 * handed out, so the order of `ensure` and `buffers` calls matters. The last test needs no volume,
 * just an OpenGL context without a window.
 */
#include "Platform/Kernel/Display/VolumeShaderSampler.h"

#include "Tests/Platform/Kernel/KernelFixture.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace {

using orusdk::BoxWithGrid;
using orusdk::ChannelDescriptor;
using orusdk::ShaderTextureBuffer;
using orusdk::ShaderUniform;

/// A lattice of cubic cells of 4 in a sphere of radius 10, and a texture of its own.
class VolumeShaderSampler : public Testing::KernelFixture {
protected:
    // The texture gets a density but deliberately no cell shape, so tests can see a half-fed
    // structure stay switched off. The sampler is initialized last, on the finished graph, but
    // samples nothing until a test calls `ensure`.
    void SetUp() override {
        boundary = add(graph(), "FunctionVectorToScalar", {{"function", std::string("sqrt(x*x+y*y+z*z)-10")}});
        feed(graph(), ChannelDescriptor::boundary_sdf(), boundary);
        density = add(graph(), "ConstantScalar", {{"value", 0.3}});
        feed(graph(), ChannelDescriptor::lattice_density(), density);
        auto* mapping = add(graph(), "TransformCoords", {{"scaling", oru::Vec3d{4, 4, 4}}});
        feed(graph(), ChannelDescriptor::lattice_cellmapping(), mapping);
        cell = add(cells(), "FunctionVectorToScalar", {{"function", std::string("x*y+z")}});
        feed(cells(), ChannelDescriptor::lattice_cellshape(), cell);
        texture = add(graph(), "FunctionVectorToScalar", {{"function", std::string("0.5+0*x")}});
        feed(graph(), ChannelDescriptor::voltex_density(), texture);
        ASSERT_TRUE(sampler.initialize(volume).ok());
    }

    // Taking the buffers also uses up their new-data flags, so a later call reports just what
    // changed in between. It uses `EXPECT` because GoogleTest's `ASSERT` macros can't be used in a
    // function that returns a value.
    std::vector<ShaderTextureBuffer> buffers() {
        auto [outcome, result] = sampler.get_texture_buffers();
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        return result;
    }

    // Keeps the order of the buffers, so the expected lists in the tests must follow it: volume,
    // colour, cells.
    static std::vector<std::string> withNewData(const std::vector<ShaderTextureBuffer>& all) {
        std::vector<std::string> names;
        for (const ShaderTextureBuffer& buffer : all)
            if (buffer.has_new_data)
                names.push_back(buffer.name);
        return names;
    }

    // Returns a reference into `all`, so the vector must outlive its use. A temporary vector will
    // do only where the value is read within the same expression.
    static const ShaderUniform& uniform(const std::vector<ShaderUniform>& all, const std::string& name) {
        const auto found = std::ranges::find(all, name, &ShaderUniform::name);
        EXPECT_NE(found, all.end()) << name;
        return *found;
    }

    // The three counts differ so that swapped axes would show up in the dimensions and the
    // indices.
    const BoxWithGrid grid{{-10, -10, -10, 10, 10, 10}, {5, 6, 7}};
    orusdk::Node* boundary = nullptr;
    orusdk::Node* density = nullptr;
    orusdk::Node* cell = nullptr;
    orusdk::Node* texture = nullptr;
    orusdk::VolumeShaderSampler sampler;
};

TEST_F(VolumeShaderSampler, PacksTheChannelsOverTheGridAndTheCellShapesOverOnePeriodicCell) {
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    const auto all = buffers();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(withNewData(all), (std::vector<std::string>{"oru_volume", "oru_cells"})) << "no colour channel is fed";

    const ShaderTextureBuffer& space = all[0];
    EXPECT_EQ(space.kind, ShaderTextureBuffer::Colours);
    EXPECT_EQ(space.dimensions, (std::array<int, 3>{5, 6, 7}));
    ASSERT_EQ(space.data.size(), 5u * 6 * 7 * 4);
    // Texels run with x fastest, then y, then z, each holding four floats. Point (2, 0, 3) is
    // texel 2 + 5 * (0 + 6 * 3) = 92, so its floats start at 368.
    const std::size_t corner = 0, centre = 2 + 5 * (0 + 6 * 3);
    EXPECT_NEAR(space.data[4 * corner], std::sqrt(300.0) - 10, 1e-4);
    // Points include both ends of the box, so this is (0, -10, 0), on the sphere, with an expected
    // distance of 0. The corner above lies at sqrt(300) - 10, about 7.32.
    const oru::Vec3d p = grid.point({2, 0, 3});
    EXPECT_NEAR(space.data[4 * centre], std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 10, 1e-4);
    // The second float holds the lattice density and the third the texture density, both constant
    // over the grid.
    EXPECT_FLOAT_EQ(space.data[4 * centre + 1], 0.3f);
    EXPECT_FLOAT_EQ(space.data[4 * centre + 2], 0.5f);

    const ShaderTextureBuffer& cellTexels = all[2];
    EXPECT_EQ(cellTexels.dimensions, (std::array<int, 3>{8, 8, 8}));
    // Texel (3, 5, 1) sits at (3, 5, 1) / 8 of the cell.
    EXPECT_NEAR(cellTexels.data[4 * (3 + 8 * (5 + 8 * 1))], 3.0 / 8 * 5.0 / 8 + 1.0 / 8, 1e-6);
    // Same texel, 3 + 8 * (5 + 8 * 1) = 107, whose first float is 15/64 + 1/8 = 0.359375. Texels
    // sit at i / 8, so the last is at 7/8 and the cell's far face, equal to its near one by
    // periodicity, is not stored twice.
    EXPECT_FLOAT_EQ(cellTexels.data[4 * (3 + 8 * (5 + 8 * 1)) + 1], 0) << "the texture's cell shape is unfed";

    const auto uniforms = sampler.get_dynamic_uniforms();
    EXPECT_EQ(uniform(uniforms, "oru_lattice_on").integer, 1);
    EXPECT_EQ(uniform(uniforms, "oru_voltex_on").integer, 0) << "a half without its cell shape is not drawn";
    EXPECT_EQ(uniform(uniforms, "oru_cell_res").integer, 8);
    EXPECT_FLOAT_EQ(uniform(uniforms, "oru_lattice_scale").values[0], 2) << "half the cell size";
    // The mapping into cell space divides by the cell size, and the shader takes it column by column.
    const ShaderUniform& map = uniform(uniforms, "oru_lattice_map");
    EXPECT_EQ(map.kind, ShaderUniform::Matrix4);
    // Entries 0 and 5 are the x and y scales on the diagonal, 1 / 4 each; entry 15 is the
    // homogeneous 1.
    EXPECT_FLOAT_EQ(map.values[0], 0.25f);
    EXPECT_FLOAT_EQ(map.values[5], 0.25f);
    EXPECT_FLOAT_EQ(map.values[15], 1);
    EXPECT_FLOAT_EQ(uniform(uniforms, "oru_box_max").values[1], 10);
}

TEST_F(VolumeShaderSampler, HandsOutNewDataOnlyForWhatChangedAndKeepsOneShaderText) {
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    // The result is dropped on purpose: this call takes the first upload, so that the next one can
    // show that nothing is new.
    buffers();
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    EXPECT_TRUE(withNewData(buffers()).empty()) << "an unchanged model uploads nothing again";

    const auto text = volume->get_shader_text();
    ASSERT_TRUE(density->node_properties().set("value", 0.6));
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    const auto afterDensity = buffers();
    EXPECT_EQ(withNewData(afterDensity), std::vector<std::string>{"oru_volume"});
    // Float 1 of the first texel is the lattice density, now the changed value.
    EXPECT_FLOAT_EQ(afterDensity[0].data[1], 0.6f);

    ASSERT_TRUE(cell->node_properties().set("function", "x"));
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    // The cell shape is sampled apart from the grid, so editing it leaves the volume buffer
    // untouched.
    EXPECT_EQ(withNewData(buffers()), std::vector<std::string>{"oru_cells"});
    EXPECT_EQ(volume->get_shader_text(), text) << "a change of density or cell needs no new shader";

    auto* colour = add(graph(), "ConstantColor", {{"value", oru::Vec4d{1, 0, 0, 1}}});
    feed(graph(), ChannelDescriptor::color(), colour);
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    const auto afterColour = buffers();
    // Feeding colour fills the buffer that was listed without new data before; the volume and
    // cells are not sent again.
    EXPECT_EQ(withNewData(afterColour), std::vector<std::string>{"oru_color"});
    EXPECT_FLOAT_EQ(afterColour[1].data[0], 1);
    EXPECT_EQ(uniform(sampler.get_dynamic_uniforms(), "oru_has_color").integer, 1);

    ASSERT_TRUE(sampler.ensure(BoxWithGrid({-10, -10, -10, 10, 10, 10}, {4, 4, 4}), 8).ok());
    // The cells are absent because they depend on the cell resolution, still 8, and not on the
    // grid.
    EXPECT_EQ(withNewData(buffers()), (std::vector<std::string>{"oru_volume", "oru_color"})) << "a new grid";
}

TEST_F(VolumeShaderSampler, RefusesWhatItCannotSample) {
    orusdk::VolumeShaderSampler fresh;
    EXPECT_FALSE(fresh.ensure(grid, 8).ok()) << "before it follows a volume";
    EXPECT_FALSE(fresh.get_texture_buffers().ok());
    EXPECT_TRUE(fresh.get_dynamic_uniforms().empty());

    EXPECT_FALSE(sampler.ensure(BoxWithGrid({-1, -1, -1, 1, 1, 1}, {0, 4, 4}), 8).ok());
    EXPECT_FALSE(sampler.ensure(grid, 0).ok());
    // 4096 cubed is 2^36 points, past the range of a 32-bit count; at four floats each they would
    // take 1 TiB.
    EXPECT_FALSE(sampler.ensure(BoxWithGrid({-1, -1, -1, 1, 1, 1}, {1 << 12, 1 << 12, 1 << 12}), 8).ok());

    // After the refusals the sampler must still accept a valid grid, here with a changed boundary.
    ASSERT_TRUE(boundary->node_properties().set("function", "x"));
    ASSERT_TRUE(sampler.ensure(grid, 8).ok());
    // Both the context and the fixture hold the volume, so both must let go before it can expire.
    ASSERT_TRUE(context.delete_object(volume->get_uuid()).ok());
    volume.reset();
    EXPECT_FALSE(sampler.ensure(grid, 8).ok()) << "the sampler does not keep its volume alive";
}

TEST_F(VolumeShaderSampler, SamplesTheDistanceToTheBoundsWhereTheBoundaryIsUnfed) {
    // Shadows the fixture's context, so this volume has no fed boundary. Declared first, it is
    // destroyed after the volume and the sampler that use it.
    orusdk::Context context;
    const auto empty = orusdk::prepare_clean_textured_lattice_volume(&context, true);
    empty->set_bounds({0, 0, 0, 4, 4, 4});
    orusdk::VolumeShaderSampler bounded;
    ASSERT_TRUE(bounded.initialize(empty).ok());
    // Three points an axis over a side of 4 are 2 apart. The first is (-2, 0, 0), 2 outside the
    // bounds; texel 2 + 3 * (1 + 3 * 1) = 14 is (2, 2, 2), 2 from each face and so at -2.
    ASSERT_TRUE(bounded.ensure(BoxWithGrid({-2, 0, 0, 2, 4, 4}, {3, 3, 3}), 4).ok());
    const auto [outcome, all] = bounded.get_texture_buffers();
    ASSERT_TRUE(outcome.ok());
    EXPECT_FLOAT_EQ(all[0].data[0], 2) << "outside by 2";
    EXPECT_FLOAT_EQ(all[0].data[4 * (2 + 3 * (1 + 3 * 1))], -2) << "at the centre of a face of the bounds";
}

/// Compiles one stage under a surfaceless context; the text of the compiler's complaint on failure.
std::string compileStage(GLenum stage, const std::string& text) {
    // The entry points are looked up at run time, and calling them needs a current context, which
    // the caller must set up first.
    const auto create = reinterpret_cast<PFNGLCREATESHADERPROC>(eglGetProcAddress("glCreateShader"));
    const auto source = reinterpret_cast<PFNGLSHADERSOURCEPROC>(eglGetProcAddress("glShaderSource"));
    const auto compile = reinterpret_cast<PFNGLCOMPILESHADERPROC>(eglGetProcAddress("glCompileShader"));
    const auto query = reinterpret_cast<PFNGLGETSHADERIVPROC>(eglGetProcAddress("glGetShaderiv"));
    const auto log = reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(eglGetProcAddress("glGetShaderInfoLog"));
    // GLSL wants `#version` before anything else, so it is put in front here together with the
    // define that picks the stage from the shared text.
    const std::string prefixed = std::string("#version 330 core\n#define ") +
                                 (stage == GL_VERTEX_SHADER ? "ORU_VERTEX" : "ORU_FRAGMENT") + "\n" + text;
    const GLuint shader = create(stage);
    // Points into `prefixed`, which must live until `glShaderSource` has copied it. The null
    // length array means the string ends at its zero.
    const char* chars = prefixed.c_str();
    source(shader, 1, &chars, nullptr);
    compile(shader);
    GLint compiled = 0;
    query(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return "";
    char message[4096] = {};
    log(shader, sizeof message, nullptr, message);
    return message;
}

TEST(VolumeShaderText, CompilesAsBothStagesOfTheShadingLanguage) {
    const auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display =
        getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    // A machine without such a display skips the test; once a display is initialized, failures to
    // create or bind a context count as errors.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        GTEST_SKIP() << "no OpenGL without a display here";
    // Must come before the context is created, because EGL otherwise defaults to OpenGL ES. The
    // 3.3 core profile asked for below matches the `#version 330 core` prefix.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    ASSERT_NE(context, EGL_NO_CONTEXT);
    // No surface is needed, as shaders are compiled and nothing is drawn.
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context));

    const std::string& text = *orusdk::volume_shader_text();
    EXPECT_EQ(compileStage(GL_VERTEX_SHADER, text), "");
    EXPECT_EQ(compileStage(GL_FRAGMENT_SHADER, text), "");

    // Releases the context first, since EGL puts off destroying one that is still current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
}

} // namespace
