/// The host's retained scene as the viewport draws it: every shown geometry node, placed by its world transform,
/// plainly lit in the colour of its appearance and faded by its opacity, or drawn by its volume's material; a
/// section cuts what lies below the node that carries it. The viewport reads the scene only, and knows no add-in.
#pragma once

#include "Platform/Viewport/Viewport.h"

namespace Zo::Scene {
class Node;
}

namespace Zo::Viewport {

/// What the scene shows below `top`, the whole scene by default, realised first.
std::vector<DrawItem> sceneItems(const Scene::Node* top = nullptr);

/// The box around the items' vertices, in the world; empty for no vertex.
BBox boundsOf(const std::vector<DrawItem>& items);

/// The scene from the front, the right and above, fitted to what is shown.
Image drawScene(Viewport& viewport, Status& status);

/// Draws the scene into a PNG file of the size. False, with the reason in `status`, where there is no OpenGL to draw
/// with or the file cannot be written.
bool saveScenePicture(const std::filesystem::path& path, int width, int height, Status& status);

} // namespace Zo::Viewport
