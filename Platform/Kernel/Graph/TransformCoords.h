/// Internal to the kernel: the matrix of a `TransformCoords` node, which the graph reports and the tape applies.
#pragma once

#include "Platform/Kernel/Graph/Node.h"

namespace orusdk {

/// From the point to the node's output: `T Rx Ry Rz S`, or its inverse when "inverse" is set. A singular transform
/// gives a matrix of not-a-number, which evaluation refuses.
oru::Mat4d transformCoordsMatrix(const Node& node);

} // namespace orusdk
