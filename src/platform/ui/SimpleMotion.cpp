/*
 * Drives a panel's scale and alpha from one eased amount, 0 for closed and 1 for rest. Open and
 * Close only set the end points, the clock and the phase; Update then advances the motion, and
 * each pose is written by ApplyPose. The rest scale is taken once, by the first Open, Close or
 * Reset, so the object must stand at that scale by then.
 */
#include "platform/ui/SimpleMotion.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace zorvik {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and a result of about 1.088.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

void SimpleMotion::CaptureRest() {
    if (restKnown_) return;
    restScale_ = transform().localScale();
    restKnown_ = true;
}

void SimpleMotion::ApplyPose(float amount) {
    amount_ = amount;
    if (scale_) {
        float s = closedScale_ + (1 - closedScale_) * amount;
        transform().SetLocalScale(restScale_ * s);
    }
    if (fade_) {
        CanvasGroup* g = GetComponent<CanvasGroup>();
        if (!g) g = &gameObject().AddComponent<CanvasGroup>();
        // Alpha is clamped because OutBack takes the amount above 1, which only the scale should
        // show.
        g->SetAlpha(std::clamp(amount, 0.0f, 1.0f));
    }
}

void SimpleMotion::Open(std::string_view name) {
    CaptureRest();
    lastName_.assign(name);
    from_ = 0;
    to_ = 1;
    elapsed_ = 0;
    phase_ = Phase::Opening;
    ApplyPose(0);
}

void SimpleMotion::Close(bool immediate) {
    CaptureRest();
    if (immediate) {
        phase_ = Phase::Closed;
        ApplyPose(0);
        return;
    }
    // Starting from the current amount lets a half-finished opening turn round without a jump.
    from_ = amount_;
    to_ = 0;
    elapsed_ = 0;
    phase_ = Phase::Closing;
}

void SimpleMotion::Reset() {
    CaptureRest();
    phase_ = Phase::Idle;
    elapsed_ = 0;
    ApplyPose(1);
}

void SimpleMotion::OnEnable() {
    if (playOnEnable_) Open();
}

void SimpleMotion::Update() {
    if (!isPlaying()) return;
    elapsed_ += unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    float t = duration_ > 0 ? (elapsed_ - delay_) / duration_ : (elapsed_ >= delay_ ? 1.0f : 0.0f);
    if (t < 0) return;
    if (t >= 1) {
        ApplyPose(to_);
        phase_ = to_ > 0 ? Phase::Opened : Phase::Closed;
        // Invoked last, so a listener that calls Open or Close keeps the phase it sets.
        onComplete_.Invoke();
        return;
    }
    // Closing plays the opening curve backwards, so it leaves the way it came.
    if (to_ > from_) ApplyPose(from_ + (to_ - from_) * Evaluate(ease_, t));
    else ApplyPose(from_ * Evaluate(ease_, 1 - t));
}

}  // namespace zorvik
