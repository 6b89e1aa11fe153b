/// Draws meshes and volumes into a picture without a display: an offscreen OpenGL context on Mesa's surfaceless
/// platform. A volume is drawn by its own shader on the triangles of the body it fills, with the uniforms and 3-D
/// lookup textures its material hands over; every other mesh is drawn plainly lit.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Base/BBox.h"
#include "Platform/Host/Base/Status.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zo::Viewport {

/// A 3-D lookup texture of half floats, one or four components to a texel, x fastest.
struct Texture3D {
    std::array<int, 3> dimensions{};
    int components = 4;
    std::vector<std::uint16_t> halves;
};

struct Uniform {
    enum Kind : int { Int = 0, Float = 1, Float3 = 2, Float4 = 3, Matrix4 = 4, Texture = 5 };

    std::string name;
    Kind kind = Int;
    int integer = 0;
    /// Matrices in column order.
    std::array<float, 16> values{};
    std::shared_ptr<const Texture3D> texture;
};

/// What a volume's material hands the viewport: its shader text (both stages, chosen by `ORU_VERTEX` and
/// `ORU_FRAGMENT`) and its uniforms. The viewport adds `uModelViewProjection` and `uEye`.
struct VolumeMaterial {
    std::shared_ptr<const std::string> shader;
    std::vector<Uniform> uniforms;
};

struct DrawItem {
    /// x, y, z of each vertex in the item's own space.
    std::vector<float> positions;
    /// One per vertex; faceted shading where they are missing.
    std::vector<float> normals;
    std::vector<std::uint32_t> triangles;
    /// Alpha below 1 lets what lies behind show through.
    std::array<float, 4> color{0.75f, 0.75f, 0.78f, 1.0f};
    /// For a plain mesh: the points where a x + b y + c z + d < 0 in the world are cut away, and a closed mesh shows
    /// its cut face filled. A volume cuts itself, by its material's "uSlicePlane".
    std::optional<std::array<float, 4>> slicePlane;
    /// From the item's space to the world.
    RkGeMatrix3d transform;
    /// Set for a volume, which its material's shader draws on these triangles.
    std::shared_ptr<const VolumeMaterial> volume;
};

/// Where the eye is, and what it sees.
struct View {
    RkGePoint3d eye;
    RkGePoint3d target;
    RkGeVector3d up{0, 0, 1};
    /// Vertical, in radians.
    double fieldOfView = 0.6;

    /// From the front, the right and above, the box filling the picture.
    static View threeQuarter(const BBox& box, double aspect);
};

/// Rows from the top, four bytes to a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixels whose colour is not the background's.
    std::size_t coveredPixels() const;
    bool covered(int x, int y) const;
};

class Viewport {
public:
    /// Null, with the reason in `status`, where there is no OpenGL to draw with.
    static std::unique_ptr<Viewport> create(int width, int height, Status& status);
    ~Viewport();

    /// Draws the items on a white background, the opaque ones first and then those that let what is behind them
    /// show through. A volume whose shader does not build is left out, with the reason in `status`.
    Image draw(const std::vector<DrawItem>& items, const View& view, Status& status);

    int width() const;
    int height() const;

    /// The colour behind everything drawn.
    static constexpr std::array<std::uint8_t, 4> background{255, 255, 255, 255};

private:
    struct Context;
    explicit Viewport(std::unique_ptr<Context> context);
    std::unique_ptr<Context> m_context;
};

/// Replaces the file only once the picture is written whole.
bool writePng(const std::filesystem::path& path, const Image& image, Status& status);

} // namespace Zo::Viewport
