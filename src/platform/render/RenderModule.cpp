#include "platform/render/RenderModule.h"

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
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    if (lists_.size() < cameras_.size()) lists_.resize(cameras_.size());

    if (backend_ == &null_ && !gatherHeadless_) {
        stats_.views = static_cast<int>(cameras_.size());
        stats_.instances = stats_.batches = stats_.particles = 0;
        cameras_.clear();
        ++stats_.frames;
        return;
    }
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
