#pragma once
// Which parts of the screen a frame's UI covers with opaque pixels: the plain and
// rounded colour quads of full alpha that are large enough to be worth telling the
// cameras about (a panel, a bar, a button), each cut to its clip and the screen
// and shrunk by a pixel (except at the screen's edges), so a partly covered pixel
// at an edge is never counted.
// A rounded quad counts with its corners left off.

#include <vector>

#include "platform/math/Geometry.h"
#include "platform/ui/UIMesh.h"

namespace zorvik {

// At most this many rectangles, the largest.
constexpr int kMaxUiOccluders = 8;

// Fills `out` (its storage reused) with the opaque rectangles of `mesh` on a screen
// of sw x sh pixels.
void FindOpaqueRects(const UIMesh& mesh, int sw, int sh, std::vector<Rect>& out);

}  // namespace zorvik
