/*
 * Draws lists of meshes and volumes into memory with OpenGL, through an EGL context that needs no
 * window. `create` sets up the display, context, framebuffers and mesh shader, and a failure on
 * the way gives back what was made so far. `draw` renders into a multisampled framebuffer,
 * resolves it into a plain one and reads that back as rows from the top. OpenGL calls act on the
 * context that is current, so each draw and the teardown first make their own current.
 */
#define GL_GLEXT_PROTOTYPES
#include "Platform/Viewport/Viewport.h"

#include "Platform/Host/Base/Text.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace Zo::Viewport {
namespace {

// Samples for each pixel. The colour and depth buffers must have the same number, or their
// framebuffer is not complete.
constexpr int kSamples = 4;

/// Plainly lit meshes: a light at the eye, faceted where the mesh has no normals.
constexpr const char* kMeshVertex = R"glsl(#version 330 core
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)glsl";

// A fragment is kept where the plane's value is zero or more: the plane (0, 0, 1, -5) keeps z from
// 5 up. With no normals, the facet's own comes from how the position changes between neighbouring
// pixels. The absolute values light both sides alike, and brightness runs from 0.25 edge-on to 1
// facing the eye, before the highlight.
constexpr const char* kMeshFragment = R"glsl(#version 330 core
uniform vec3 uEyeWorld;
uniform vec4 uColor;
uniform int uHasNormals;
uniform int uSliced;
uniform vec4 uSlicePlane;
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
void main() {
    if (uSliced != 0) {
        if (dot(uSlicePlane.xyz, vWorld) + uSlicePlane.w < 0.0)
            discard;
        // Seen through the cut, the inside of a closed mesh stands for its cut face.
        if (!gl_FrontFacing) {
            fragColor = vec4(uColor.rgb * 0.7, uColor.a);
            return;
        }
    }
    vec3 normal = uHasNormals != 0 && length(vNormal) > 0.0 ? normalize(vNormal)
                                                             : normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = normalize(uEyeWorld - vWorld);
    float diffuse = abs(dot(normal, toEye));
    vec3 halfway = normalize(toEye + normalize(toEye + vec3(0.3, 0.5, 0.2)));
    float specular = pow(max(abs(dot(normal, halfway)), 0.0), 32.0);
    fragColor = vec4(uColor.rgb * (0.25 + 0.75 * diffuse) + vec3(0.2 * specular), uColor.a);
}
)glsl";

using Matrix = std::array<float, 16>;

/// Column order, as the shading language takes it.
Matrix columns(const RkGeMatrix3d& m) {
    // The element at row 0, column 3, the shift along x, goes to place 12.
    Matrix out{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[4 * column + row] = float(m(row, column));
    return out;
}

// The world as seen from the eye, looking along negative z. The eye must differ from the target,
// and `up` must not lie along the line of sight, or a direction here has no length. The last row
// is not set, so this counts on a new matrix being the identity.
RkGeMatrix3d lookAt(const View& view) {
    const RkGeVector3d forward = (view.target - view.eye).normal();
    const RkGeVector3d side = forward.crossProduct(view.up).normal();
    // Made anew so that it is square to the other two. Both are unit vectors at right angles, so
    // it needs no scaling.
    const RkGeVector3d up = side.crossProduct(forward);
    RkGeMatrix3d m;
    const RkGeVector3d rows[3] = {side, up, -forward};
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = rows[r].x;
        m(r, 1) = rows[r].y;
        m(r, 2) = rows[r].z;
        // Moves the eye to the origin: the row's product with the eye is taken off again.
        m(r, 3) = -rows[r].dotProduct(view.eye.asVector());
    }
    return m;
}

// The field of view is the vertical angle in radians; the aspect narrows or widens the horizontal
// one.
RkGeMatrix3d perspective(double fieldOfView, double aspect, double nearPlane, double farPlane) {
    RkGeMatrix3d m;
    const double f = 1 / std::tan(fieldOfView / 2);
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // Maps the near plane to -1 and the far plane to 1. With planes at 1 and 3 the two terms are
    // -2 and -3: a point at z = -1 gives -1 over 1, and one at z = -3 gives 3 over 3.
    m(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    m(3, 2) = -1;
    // Clears the 1 of an identity, so that the divisor is the depth alone.
    m(3, 3) = 0;
    return m;
}

/// A 4 x 4 product in full, since `RkGeMatrix3d::operator*` keeps to affine maps and a projection is not one.
RkGeMatrix3d product(const RkGeMatrix3d& a, const RkGeMatrix3d& b) {
    RkGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a(r, k) * b(k, c);
            m(r, c) = sum;
        }
    return m;
}

std::string compileLog(GLuint shader) {
    // Zeroed, so it reads as an empty text if nothing is written. A longer log is cut at 4095
    // characters.
    char log[4096] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

/// A linked program, or 0 with the compiler's complaint.
GLuint buildProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
    // Compiles one stage. On failure it leaves the log in `error`, deletes the shader and returns
    // 0.
    const auto stage = [&](GLenum kind, const std::string& text) -> GLuint {
        const GLuint shader = glCreateShader(kind);
        const char* chars = text.c_str();
        glShaderSource(shader, 1, &chars, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            error = compileLog(shader);
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint v = stage(GL_VERTEX_SHADER, vertex);
    // Skipped when the vertex stage failed, so `error` still holds that stage's complaint.
    const GLuint f = v ? stage(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!f) {
        // OpenGL ignores a shader named 0, so this holds whichever stage failed.
        glDeleteShader(v);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes when the program does, so nothing
    // but the program is left to look after.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[4096] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The program must be the one in use, as the calls below write to that one. New textures are added
// to `textures` for the caller to delete after drawing, and `textureUnit` moves on by one for
// each.
void setUniform(GLuint program, const Uniform& uniform, int& textureUnit, std::vector<GLuint>& textures) {
    // The place is -1 for a name the program does not use. Such a uniform is skipped, and a
    // texture then takes no unit.
    const GLint at = glGetUniformLocation(program, uniform.name.c_str());
    if (at < 0)
        return;
    switch (uniform.kind) {
    case Uniform::Int: glUniform1i(at, uniform.integer); break;
    case Uniform::Float: glUniform1f(at, uniform.values[0]); break;
    case Uniform::Float3: glUniform3fv(at, 1, uniform.values.data()); break;
    case Uniform::Float4: glUniform4fv(at, 1, uniform.values.data()); break;
    // Not transposed, since the values are already in column order.
    case Uniform::Matrix4: glUniformMatrix4fv(at, 1, GL_FALSE, uniform.values.data()); break;
    case Uniform::Texture: {
        const Texture3D* texture = uniform.texture.get();
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        GLuint name = 0;
        glGenTextures(1, &name);
        textures.push_back(name);
        glBindTexture(GL_TEXTURE_3D, name);
        // The default filter wants mipmaps. With just one level uploaded, such a texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_3D, wrap, GL_CLAMP_TO_EDGE);
        // OpenGL reads as many values as the dimensions call for, so the data must match them: 2 x
        // 2 x 2 texels of four components need 32 halves.
        const bool filled = texture &&
                            texture->halves.size() == std::size_t(texture->dimensions[0]) * texture->dimensions[1] *
                                                          texture->dimensions[2] * texture->components &&
                            !texture->halves.empty();
        // By default rows are taken to start at multiples of 4 bytes. A row of three single halves
        // has 6 bytes, and the next would be read from byte 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (filled) {
            const bool four = texture->components == 4;
            glTexImage3D(GL_TEXTURE_3D, 0, four ? GL_RGBA16F : GL_R16F, texture->dimensions[0], texture->dimensions[1],
                         texture->dimensions[2], 0, four ? GL_RGBA : GL_RED, GL_HALF_FLOAT, texture->halves.data());
        } else {
            // A texture with no data reads as zero, so the shader sees no colour rather than old memory.
            const std::uint16_t zero[4] = {};
            glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA16F, 1, 1, 1, 0, GL_RGBA, GL_HALF_FLOAT, zero);
        }
        // The shader's sampler holds the number of the unit, not the name of the texture.
        glUniform1i(at, textureUnit++);
        break;
    }
    }
}

// The OpenGL copy of one item's mesh, alive for one draw. The constructor leaves the vertex array
// bound, and the draw call relies on that. The context must be current at both ends of its life.
struct Buffers {
    GLuint vertexArray = 0;
    GLuint positions = 0;
    GLuint normals = 0;
    GLuint indices = 0;

    explicit Buffers(const DrawItem& item) {
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &positions);
        glBindBuffer(GL_ARRAY_BUFFER, positions);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(item.positions.size() * sizeof(float)), item.positions.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Slots 0 and 1 are the locations of position and normal in the mesh's vertex shader.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        // Otherwise slot 1 stays off. `draw` makes the same comparison for `uHasNormals`, and the
        // two must agree.
        if (item.normals.size() == item.positions.size()) {
            glGenBuffers(1, &normals);
            glBindBuffer(GL_ARRAY_BUFFER, normals);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(item.normals.size() * sizeof(float)), item.normals.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
        glGenBuffers(1, &indices);
        // The vertex array remembers this binding, so it must be bound before this line, and the
        // draw needs no binding of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(item.triangles.size() * sizeof(std::uint32_t)),
                     item.triangles.data(), GL_STATIC_DRAW);
    }
    Buffers(const Buffers&) = delete;
    ~Buffers() {
        // The normals may be 0 here, which OpenGL ignores.
        const GLuint buffers[] = {positions, normals, indices};
        glDeleteBuffers(3, buffers);
        glDeleteVertexArrays(1, &vertexArray);
    }
};

// The process has one surfaceless display, which EGL does not count the users of: the last viewport terminates it,
// or one viewport's end would take the others' contexts with it.
std::mutex displayUsersMutex;
// Successful initialisations not yet released; read and changed under the mutex.
int displayUsers = 0;

// The lock spans the initialisation too, so another thread cannot terminate the display between it
// and the count. A failure is not counted.
bool initializeDisplay(EGLDisplay display) {
    const std::lock_guard lock(displayUsersMutex);
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return false;
    ++displayUsers;
    return true;
}

// Must be called once for each success of `initializeDisplay`: once too often would end the
// display under a viewport still in use.
void releaseDisplay(EGLDisplay display) {
    const std::lock_guard lock(displayUsersMutex);
    if (--displayUsers == 0)
        eglTerminate(display);
}

} // namespace

// Owns what one viewport has from EGL and OpenGL. The members start out as none or 0, so the
// destructor also copes with a context that `create` gave up halfway.
struct Viewport::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0;
    int height = 0;
    GLuint multisampled = 0, resolved = 0;
    GLuint color = 0, depth = 0, resolvedColor = 0;
    GLuint meshProgram = 0;
    /// Built once for each shader text.
    std::map<std::string, GLuint> volumePrograms;

    ~Context() {
        if (context != EGL_NO_CONTEXT) {
            // The deletions below need this context current, or they would fall on whichever one
            // is.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
            for (const auto& [text, program] : volumePrograms)
                glDeleteProgram(program);
            glDeleteProgram(meshProgram);
            const GLuint framebuffers[] = {multisampled, resolved};
            glDeleteFramebuffers(2, framebuffers);
            const GLuint renderbuffers[] = {color, depth, resolvedColor};
            glDeleteRenderbuffers(3, renderbuffers);
            // A context that is still current is only marked by `eglDestroyContext`, so it is let
            // go first.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display comes last, since the calls above need it.
        if (display != EGL_NO_DISPLAY)
            releaseDisplay(display);
    }
};

Viewport::Viewport(std::unique_ptr<Context> context) : m_context(std::move(context)) {}
// Defined here because deleting the context needs its full type.
Viewport::~Viewport() = default;

std::unique_ptr<Viewport> Viewport::create(int width, int height, Status& status) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        status.addError(L"A picture is from 1 to 8192 pixels wide and high.");
        return nullptr;
    }
    auto context = std::make_unique<Context>();
    // An extension's function is looked up while running and may be missing, in which case the
    // display stays unset and is reported below.
    const auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getDisplay)
        context->display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A display that was initialised is released with the context; one that was not is not.
    if (context->display != EGL_NO_DISPLAY && !initializeDisplay(context->display))
        context->display = EGL_NO_DISPLAY;
    // EGL starts out with OpenGL ES, so the desktop API must be bound before the context is
    // created.
    if (context->display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) {
        status.addError(L"No OpenGL to draw with: a picture needs Mesa's EGL (libegl-mesa0, libgl1-mesa-dri).");
        return nullptr;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No configuration is named, as nothing is drawn to an EGL surface; the framebuffers below are
    // the viewport's own.
    context->context = eglCreateContext(context->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context->context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context)) {
        status.addError(L"No OpenGL 3.3 context to draw with.");
        return nullptr;
    }
    context->width = width;
    context->height = height;

    glGenRenderbuffers(1, &context->color);
    glBindRenderbuffer(GL_RENDERBUFFER, context->color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &context->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, context->depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &context->multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, context->multisampled);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context->color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, context->depth);

    // `glReadPixels` cannot read a multisampled framebuffer, so the picture is resolved into this
    // plain one. It needs no depth.
    glGenRenderbuffers(1, &context->resolvedColor);
    glBindRenderbuffer(GL_RENDERBUFFER, context->resolvedColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &context->resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, context->resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context->resolvedColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        status.addError(L"OpenGL has no offscreen picture of that size.");
        return nullptr;
    }

    std::string error;
    // Built once here. The programs of volumes are built when they are first drawn.
    context->meshProgram = buildProgram(kMeshVertex, kMeshFragment, error);
    if (!context->meshProgram) {
        status.addError(L"The viewport's own shader does not build: " + ToIString(error));
        return nullptr;
    }
    return std::unique_ptr<Viewport>(new Viewport(std::move(context)));
}

// Errors go to the status and do not stop the drawing: an item whose shader does not build is left
// out and the picture is still returned.
Image Viewport::draw(const std::vector<DrawItem>& items, const View& view, Status& status) {
    Context& c = *m_context;
    // Another viewport may have made its own context current since the last call.
    eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context);
    glBindFramebuffer(GL_FRAMEBUFFER, c.multisampled);
    glViewport(0, 0, c.width, c.height);
    glClearColor(background[0] / 255.f, background[1] / 255.f, background[2] / 255.f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // What lets the others show through is drawn last, over them, and hides nothing behind it.
    std::vector<const DrawItem*> order;
    for (const DrawItem& item : items)
        order.push_back(&item);
    // A volume counts as opaque here, whatever its colour says.
    const auto translucent = [](const DrawItem* item) { return !item->volume && item->color[3] < 1.f; };
    // Stable, so both halves keep the order of the items: alphas 0.5, 1, 0.3, 1 are drawn as 1, 1,
    // 0.5, 0.3. The translucent items are not sorted by depth.
    std::ranges::stable_partition(order, [&](const DrawItem* item) { return !translucent(item); });

    // The planes scale with the distance to the target: an eye 50 away sees from 0.5 to 500. The
    // view is applied first and the projection after it.
    const double distance = (view.target - view.eye).length();
    const RkGeMatrix3d viewProjection =
        product(perspective(view.fieldOfView, double(c.width) / c.height, distance / 100, distance * 10), lookAt(view));

    for (const DrawItem* drawn : order) {
        const DrawItem& item = *drawn;
        if (item.triangles.empty() || item.positions.empty())
            continue;
        // Both states last from item to item, so each branch sets them in full. At alpha 0.25 a
        // quarter of the item's colour is mixed with three quarters of what is already there.
        if (translucent(drawn)) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // Freed at the end of each round, also when a shader that does not build cuts the round
        // short.
        const Buffers buffers(item);
        const Matrix mvp = columns(product(viewProjection, item.transform));
        std::vector<GLuint> textures;
        // A volume with no shader text is drawn as a plain mesh.
        if (item.volume && item.volume->shader) {
            const std::string& text = *item.volume->shader;
            // A text not seen before gets an entry of 0, which marks a program still to be built.
            GLuint& program = c.volumePrograms[text];
            if (!program) {
                std::string error;
                // One text holds both stages, and the defined name picks the one to compile. The
                // version must stand first, so the text may not bring its own.
                program = buildProgram("#version 330 core\n#define ORU_VERTEX\n" + text,
                                       "#version 330 core\n#define ORU_FRAGMENT\n" + text, error);
                if (!program) {
                    // No entry of 0 stays behind, and the next draw tries the text again.
                    // `program` refers into the map and must not be used after this.
                    c.volumePrograms.erase(text);
                    status.addError(L"A volume's shader does not build: " + ToIString(error));
                    continue;
                }
            }
            glUseProgram(program);
            glUniformMatrix4fv(glGetUniformLocation(program, "uModelViewProjection"), 1, GL_FALSE, mvp.data());
            // Volume shaders get the eye in the mesh's own space, so the transform must have an
            // inverse.
            const RkGePoint3d eye = item.transform.inverse() * view.eye;
            glUniform3f(glGetUniformLocation(program, "uEye"), float(eye.x), float(eye.y), float(eye.z));
            // Units start from 0 again for each item, as its textures are deleted after its draw.
            int unit = 0;
            for (const Uniform& uniform : item.volume->uniforms)
                setUniform(program, uniform, unit, textures);
        } else {
            glUseProgram(c.meshProgram);
            const Matrix model = columns(item.transform);
            glUniformMatrix4fv(glGetUniformLocation(c.meshProgram, "uModelViewProjection"), 1, GL_FALSE, mvp.data());
            glUniformMatrix4fv(glGetUniformLocation(c.meshProgram, "uModel"), 1, GL_FALSE, model.data());
            glUniform3f(glGetUniformLocation(c.meshProgram, "uEyeWorld"), float(view.eye.x), float(view.eye.y),
                        float(view.eye.z));
            glUniform4fv(glGetUniformLocation(c.meshProgram, "uColor"), 1, item.color.data());
            glUniform1i(glGetUniformLocation(c.meshProgram, "uHasNormals"),
                        item.normals.size() == item.positions.size());
            glUniform1i(glGetUniformLocation(c.meshProgram, "uSliced"), item.slicePlane.has_value());
            if (item.slicePlane)
                glUniform4fv(glGetUniformLocation(c.meshProgram, "uSlicePlane"), 1, item.slicePlane->data());
        }
        // A cut mesh shows its inside where it is cut.
        if (item.slicePlane && !item.volume)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // A mirroring transform turns the triangles' winding.
        glFrontFace(item.transform.det() < 0 ? GL_CW : GL_CCW);
        // With an element buffer bound, the null is an offset: start at the first index.
        glDrawElements(GL_TRIANGLES, GLsizei(item.triangles.size()), GL_UNSIGNED_INT, nullptr);
        glDeleteTextures(GLsizei(textures.size()), textures.data());
    }

    glDisable(GL_BLEND);
    // Clearing obeys the depth mask. Left off by a last translucent item, it would keep the next
    // draw from clearing the depth.
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, c.multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.resolved);
    // Averages the samples of each pixel. A multisampled source needs both rectangles to be of the
    // same size.
    glBlitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, c.resolved);
    Image image{c.width, c.height, std::vector<std::uint8_t>(std::size_t(c.width) * c.height * 4)};
    std::vector<std::uint8_t> rows(image.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = std::size_t(c.width) * 4;
    // OpenGL gives the bottom row first and the image wants the top one first: at height 3, row 0
    // is taken from row 2.
    for (int y = 0; y < c.height; ++y)
        std::copy_n(rows.data() + stride * (c.height - 1 - y), stride, image.rgba.data() + stride * y);
    return image;
}

int Viewport::width() const {
    return m_context->width;
}

int Viewport::height() const {
    return m_context->height;
}

// The aspect is width over height. The view frames the box's bounding sphere, so the fit does not
// depend on how the box lies.
View View::threeQuarter(const BBox& box, double aspect) {
    View view;
    // Nothing to fit, so a fixed view of the origin is given.
    if (box.isEmpty())
        return {{10, -10, 8}, {0, 0, 0}};
    const RkGePoint3d centre = box.min() + (box.max() - box.min()) * 0.5;
    // A single point has no size. The least radius keeps the eye apart from the target, as
    // `lookAt` requires.
    const double radius = std::max(box.diameter() / 2, 1e-9);
    // To the right, to the front (negative y) and above.
    const RkGeVector3d direction = RkGeVector3d{1, -1.3, 0.9}.normal();
    // The bounding sphere fits the narrower of the two angles of view.
    const double half = std::min(view.fieldOfView, 2 * std::atan(std::tan(view.fieldOfView / 2) * aspect)) / 2;
    view.target = centre;
    // A sphere touches the edges of the view at its radius over the sine of the half angle: radius
    // 10 at 30 degrees gives 20, and the margin makes it 20.4.
    view.eye = centre + direction * (radius / std::sin(half) * 1.02);
    return view;
}

// The pixel must lie inside the picture; this is not checked. Alpha is ignored, and an item drawn
// in exactly the background's colour counts as not covered.
bool Image::covered(int x, int y) const {
    const std::uint8_t* pixel = &rgba[(std::size_t(y) * width + x) * 4];
    return !std::equal(pixel, pixel + 3, Viewport::background.begin());
}

// Adds 1 for each covered pixel, so an empty picture gives 0.
std::size_t Image::coveredPixels() const {
    std::size_t count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += covered(x, y);
    return count;
}

} // namespace Zo::Viewport
