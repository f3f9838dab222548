#pragma once
// UIModule: the UI's place in the frame. At the start of the frame (before any
// Update) it lays the canvases out, dispatches the pointer to widgets and
// refreshes widget states, so a button's onClick runs before the game's Update
// of the same frame. In the render step, and only when a graphics context
// exists, it draws every canvas over the 3D frame. As the screen's overlay it
// builds that frame's quads before the cameras draw, and tells them what its
// opaque panels will cover.

#include <vector>

#include "platform/render/RenderOverlay.h"
#include "platform/runtime/EngineModule.h"
#include "platform/ui/CanvasRenderList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/UIRenderer.h"

namespace zorvik {

class UIModule : public EngineModule, public RenderOverlay {
public:
    void BeginFrame() override;
    void Render() override;
    void PrepareOverlay() override;
    std::span<const Rect> OpaqueRects() const override { return opaque_; }

    EventSystem& eventSystem() { return events_; }
    // Fills `mesh` with the quads of every canvas as the next draw would (no GL needed).
    void BuildMesh(UIMesh& mesh);
    const UIMesh& lastMesh() const { return mesh_; }
    const UIRenderer& renderer() const { return renderer_; }
    // Readies the GL side (links its programs) ahead of the first frame that draws; false
    // when the UI cannot draw.
    bool StartGraphics();
    // Frees GL objects; call while the context is still current.
    void ShutdownGraphics() { renderer_.Shutdown(); }

private:
    EventSystem events_;
    CanvasRenderList list_;
    UIMesh mesh_;
    UIMesh scratch_;
    UIRenderer renderer_;
    std::vector<Rect> opaque_;   // of mesh_
    bool prepared_ = false;      // mesh_ holds this frame's quads
    bool rendererFailed_ = false;
};

}  // namespace zorvik
