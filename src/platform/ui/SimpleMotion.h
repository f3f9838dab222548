#pragma once
// SimpleMotion: the open/close motion of a panel. Opening scales it from
// `closedScale` up to its rest scale and fades it in through its CanvasGroup;
// closing does the reverse. Each play eases over `duration` seconds after
// `delay`, on unscaled time by default (so it runs on a paused game), and
// tells onComplete when it ends.

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/ui/UICallbacks.h"

namespace zorvik {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutCubic };
float Evaluate(Ease ease, float t);

class SimpleMotion : public Behaviour {
    ZV_COMPONENT(SimpleMotion)
public:
    enum class Phase { Idle, Opening, Opened, Closing, Closed };

    float duration() const { return duration_; }
    void SetDuration(float d) { duration_ = d < 0 ? 0 : d; }
    float delay() const { return delay_; }
    void SetDelay(float d) { delay_ = d < 0 ? 0 : d; }
    Ease ease() const { return ease_; }
    void SetEase(Ease e) { ease_ = e; }
    bool scale() const { return scale_; }
    void SetScale(bool v) { scale_ = v; }
    bool fade() const { return fade_; }
    void SetFade(bool v) { fade_ = v; }
    float closedScale() const { return closedScale_; }
    void SetClosedScale(float s) { closedScale_ = s; }
    bool useUnscaledTime() const { return unscaled_; }
    void SetUseUnscaledTime(bool v) { unscaled_ = v; }
    // Plays the open motion each time the object is shown.
    bool playOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool v) { playOnEnable_ = v; }

    // Plays the open motion from the closed pose.
    void Play() { Open(); }
    // `name` labels the play (the caller's reason); it is kept in lastPlayName().
    void Open(std::string_view name = {});
    // Plays the close motion from the current pose; `immediate` jumps to the closed pose.
    void Close(bool immediate = false);
    // Stops and puts the object back in its rest pose (rest scale, full opacity).
    void Reset();

    Phase phase() const { return phase_; }
    bool isPlaying() const { return phase_ == Phase::Opening || phase_ == Phase::Closing; }
    // 0 closed .. 1 open, eased.
    float amount() const { return amount_; }
    const std::string& lastPlayName() const { return lastName_; }

    UICallbacks<>& onComplete() { return onComplete_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void CaptureRest();
    void ApplyPose(float amount);

    float duration_ = 0.3f;
    float delay_ = 0;
    Ease ease_ = Ease::OutBack;
    bool scale_ = true;
    bool fade_ = true;
    float closedScale_ = 0.5f;
    bool unscaled_ = true;
    bool playOnEnable_ = false;

    Phase phase_ = Phase::Idle;
    float elapsed_ = 0;
    float from_ = 0, to_ = 1;
    float amount_ = 1;
    bool restKnown_ = false;
    Vector3 restScale_{1, 1, 1};
    std::string lastName_;
    UICallbacks<> onComplete_;
};

}  // namespace zorvik
