#include "platform/render/RenderModule.h"

#include <algorithm>
#include <utility>

#include "platform/core/Screen.h"

namespace zorvik {

RenderModule::RenderModule() { lists_.resize(2); }

void RenderModule::Render() {
    cameras_.clear();
    Camera::All().ForEach([&](Camera& c) {
        if (c.isActiveAndEnabled()) cameras_.push_back(&c);
    });
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are few cameras).
    // Cameras drawing into textures go first, so the screen's cameras and the UI show this frame's pictures.
    auto before = [](const Camera* a, const Camera* b) {
        bool at = static_cast<bool>(a->targetTexture), bt = static_cast<bool>(b->targetTexture);
        return at != bt ? at : a->depth < b->depth;
    };
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
    if (lists_.size() < cameras_.size()) lists_.resize(cameras_.size());

    if (backend_ == &null_ && !gatherHeadless_) {
        stats_.views = static_cast<int>(cameras_.size());
        stats_.instances = stats_.batches = stats_.particles = 0;
        cameras_.clear();
        ++stats_.frames;
        return;
    }
    // FIXME: draws are not merged per mesh across cameras (each camera, the render targets of
    // the UI's 3D pictures included, draws its own list), and a render target is drawn again
    // every frame even when nothing on its stage moved (the pictures the game shows turn, so
    // today that would save nothing). Under a software rasteriser most of a frame is still
    // pixel work: the UI's quads (on the start screen about 45% of the instructions: pictures,
    // rounded backgrounds, glyphs, and outlined texts sampling their picture four times a
    // pixel, the costliest of them for their size), and the meshes with their fog worked out
    // a pixel (a vertex's would differ over long faces). The sky costs only the rows that look
    // above the horizon.
    backend_->BeginFrame(Screen::width(), Screen::height());
    if (overlay_) {
        overlay_->PrepareOverlay();
        backend_->SetCoveredRects(overlay_->OpaqueRects());
    } else {
        backend_->SetCoveredRects({});
    }
    if (std::none_of(cameras_.begin(), cameras_.end(), [](const Camera* c) { return !c->targetTexture; }))
        backend_->ClearScreen(Color::black());
    stats_.views = static_cast<int>(cameras_.size());
    stats_.instances = stats_.batches = stats_.particles = 0;
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        RenderList& list = lists_[i];
        list.Build(*cameras_[i]);
        stats_.instances += static_cast<int>(list.instances.size());
        stats_.batches += static_cast<int>(list.batches.size());
        stats_.particles += static_cast<int>(list.particles.size());
        backend_->DrawView(list);
    }
    cameras_.clear();
    ++stats_.frames;
}

}  // namespace zorvik
