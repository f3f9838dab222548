#pragma once
// The render step of the frame: each enabled camera, in increasing depth,
// gathers what it sees into a RenderList and hands it to the backend. The
// module is installed with every engine and renders to the null backend until
// a window runtime sets a real one. On the null backend nothing is drawn, so
// by default nothing is gathered either: a headless frame (tests, the bot,
// soak runs) does only the game's work. Tests of the lists turn gathering on.
// The overlay (the UI) is made ready before the cameras draw, so the parts of
// the screen it covers opaquely are left unshaded under it.

#include <memory>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderOverlay.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class RenderModule final : public EngineModule {
public:
    RenderModule();
    void Render() override;

    // Not owned; null restores the null backend.
    void SetBackend(RenderBackend* backend) { backend_ = backend ? backend : &null_; }
    RenderBackend& backend() const { return *backend_; }
    const RenderStats& stats() const { return stats_; }
    // Not owned; drawn over the screen after this module (null: none).
    void SetOverlay(RenderOverlay* overlay) { overlay_ = overlay; }
    RenderOverlay* overlay() const { return overlay_; }
    // Whether the null backend is handed lists (and stats count them).
    void SetGatherHeadless(bool value) { gatherHeadless_ = value; }

private:
    NullRenderBackend null_;
    RenderBackend* backend_ = &null_;
    RenderOverlay* overlay_ = nullptr;
    std::vector<RenderList> lists_;   // one per camera, reused
    std::vector<Camera*> cameras_;    // this frame only
    RenderStats stats_;
    bool gatherHeadless_ = false;
};

}  // namespace zorvik
