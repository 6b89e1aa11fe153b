/*
 * Turns the tree of scene nodes into a flat list of things to draw, and draws or saves it.
 * `gather` walks the tree and makes one item for each mesh that shows, with the mesh, its place,
 * colour, cut and volume copied out. The camera is then fitted to the items' bounds before the
 * viewport draws them.
 */
#include "Platform/Viewport/SceneView.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Scene/Scene.h"
#include "Platform/Host/Scene/VolumetricVisualMaterial.h"
#include "Platform/Host/Types/VisualMaterial.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace Zo::Viewport {
namespace {

// The colour of a node that no appearance paints.
constexpr std::array<float, 4> kPlainColor{0.75f, 0.75f, 0.78f, 1.0f};

// Does not return null: with no volume or no data the texture is empty, and the viewport puts a
// zero texel in its place.
std::shared_ptr<const Texture3D> textureOf(const Scene::IVolumetricTexture* volumetric) {
    auto texture = std::make_shared<Texture3D>();
    const Scene::SimpleTexture simple = volumetric ? volumetric->GetVolumeTexture() : Scene::SimpleTexture();
    if (simple.isNull())
        return texture;
    const Scene::TextureAttribute& attribute = simple.attribute();
    texture->dimensions = {int(attribute.width), int(attribute.height), int(attribute.depth)};
    texture->components = Scene::Objects::componentCount(attribute.format);
    texture->halves.assign(simple.components().begin(), simple.components().end());
    return texture;
}

// The kind is carried over by its number, so both enumerations must number the kinds alike. The
// kind later tells the viewport which of the fields filled here to read.
Uniform uniformOf(const Scene::VolumetricUniform& uniform) {
    Uniform out{toUtf8(uniform.name), Uniform::Kind(uniform.kind()), 0, {}, nullptr};
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // A matrix is laid out column by column: the element at row 0, column 3 goes to place
            // 12. Whatever type is not named in a branch is taken for a pointer to a texture, so a
            // new type needs its own branch.
            if constexpr (std::is_same_v<T, int>)
                out.integer = value;
            else if constexpr (std::is_same_v<T, float>)
                out.values[0] = value;
            else if constexpr (std::is_same_v<T, std::array<float, 3>> || std::is_same_v<T, std::array<float, 4>>)
                std::ranges::copy(value, out.values.begin());
            else if constexpr (std::is_same_v<T, RkGeMatrix3d>)
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column)
                        out.values[4 * column + row] = float(value(row, column));
            else
                out.texture = textureOf(value.get());
        },
        uniform.value);
    return out;
}

std::shared_ptr<const VolumeMaterial> volumeOf(const Scene::VolumetricVisualMaterial& material) {
    auto volume = std::make_shared<VolumeMaterial>();
    volume->shader = material.shader();
    // The order is kept, as the viewport hands out texture units in it.
    for (const Scene::VolumetricUniform& uniform : material.uniforms())
        volume->uniforms.push_back(uniformOf(uniform));
    return volume;
}

// Depth first, in the order of the children. Groups are entered without asking whether they are
// shown; that question is put to each geometry node.
void gather(const Scene::Node& node, std::vector<DrawItem>& items) {
    if (const auto* group = dynamic_cast<const Scene::GroupNode*>(&node)) {
        for (const StrongRef<Scene::Node>& child : group->children())
            gather(*child, items);
        return;
    }
    const auto* geometry = dynamic_cast<const Scene::GeometryNode*>(&node);
    const auto& mesh = geometry ? geometry->geometry() : nullptr;
    if (!mesh || mesh->indices.empty() || !node.isShown())
        return;
    DrawItem item;
    item.positions = mesh->positions;
    // Normals are passed on only if there is one for each vertex. Otherwise they stay empty and
    // the viewport shades by facets.
    if (mesh->normals.size() == mesh->positions.size())
        item.normals = mesh->normals;
    item.triangles = mesh->indices;
    item.transform = node.worldTransform();
    item.color = kPlainColor;
    const Scene::Material material = node.shownMaterial();
    // A volume's item keeps the plain colour with alpha 1, and takes neither opacity nor section
    // plane from the node. If its shader is not in order, the item is drawn as a plain mesh.
    if (const auto* volume = std::get_if<std::shared_ptr<const Scene::VolumetricVisualMaterial>>(&material)) {
        // A volume cuts itself by its own section plane.
        if ((*volume)->isShaderOk())
            item.volume = volumeOf(**volume);
    } else {
        if (const auto* visual = std::get_if<std::shared_ptr<const VisualMaterial>>(&material)) {
            Color color;
            if (FenwelManager::get()->GetAssetInstanceColor(**visual, color))
                item.color = {color.red, color.green, color.blue, color.alpha};
        }
        // Comes after the colour is chosen, which would overwrite it. An alpha of 0.5 at opacity
        // 0.5 gives 0.25.
        item.color[3] *= node.shownOpacity();
        if (const std::optional<Scene::SliceCap> cap = node.shownSliceCap())
            item.slicePlane = cap->plane;
    }
    // An item that has faded out entirely is left out, and so does not count in the bounds either.
    if (item.color[3] > 0)
        items.push_back(std::move(item));
}

} // namespace

std::vector<DrawItem> sceneItems(const Scene::Node* top) {
    Scene::Scene& scene = Scene::Scene::get();
    // The whole scene is realised, even when only a branch of it is asked for.
    scene.realize();
    std::vector<DrawItem> items;
    gather(top ? *top : scene.root(), items);
    return items;
}

// Goes by vertices, not by triangles, so vertices that no triangle uses and parts that a section
// cuts away count too.
BBox boundsOf(const std::vector<DrawItem>& items) {
    BBox box;
    for (const DrawItem& item : items)
        for (std::size_t at = 0; at + 2 < item.positions.size(); at += 3)
            box.extend(item.transform *
                       RkGePoint3d{item.positions[at], item.positions[at + 1], item.positions[at + 2]});
    return box;
}

Image drawScene(Viewport& viewport, Status& status) {
    const std::vector<DrawItem> items = sceneItems();
    // The cast keeps the aspect from being an integer division, which would make 800 by 600 a
    // square.
    return viewport.draw(items, View::threeQuarter(boundsOf(items), double(viewport.width()) / viewport.height()),
                         status);
}

bool saveScenePicture(const std::filesystem::path& path, int width, int height, Status& status) {
    const std::unique_ptr<Viewport> viewport = Viewport::create(width, height, status);
    if (!viewport)
        return false;
    const Image image = drawScene(*viewport, status);
    // An error while drawing, such as a volume's shader that does not build, leaves the file
    // unwritten.
    return status.isOk() && writePng(path, image, status);
}

} // namespace Zo::Viewport
