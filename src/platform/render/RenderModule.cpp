#include "platform/render/RenderModule.h"

#include <algorithm>

#include "platform/core/Screen.h"

namespace zorvik {

RenderModule::RenderModule() { lists_.resize(2); }

void RenderModule::Render() {
    cameras_.clear();
    Camera::All().ForEach([&](Camera& c) {
        if (c.isActiveAndEnabled()) cameras_.push_back(&c);
    });
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (lists_.size() < cameras_.size()) lists_.resize(cameras_.size());

    backend_->BeginFrame(Screen::width(), Screen::height());
    if (cameras_.empty()) backend_->ClearScreen(Color::black());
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
