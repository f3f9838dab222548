#include "platform/ui/CountdownTimer.h"

#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zorvik {

void CountdownTimer::Awake() {
    // Found here rather than set from outside, so a copy of a template finds its own parts.
    label_ = GetComponent<Text>();
    if (Transform* f = transform().Find("Fill")) fill_ = f->gameObject().GetComponent<Image>();
    Show();
}

void CountdownTimer::SetInputTime(float seconds) {
    input_ = seconds > 0 ? seconds : 0;
    remaining_ = input_;
    shownSeconds_ = -1;
    Show();
}

void CountdownTimer::Update() {
    if (remaining_ <= 0) return;
    remaining_ -= Time::deltaTime();
    if (remaining_ < 0) remaining_ = 0;
    Show();
}

void CountdownTimer::Show() {
    if (Image* f = fill_.Get()) f->SetFillAmount(input_ > 0 ? remaining_ / input_ : 0);
    // A second is shown while any part of it remains: 8.0 reads "8", 7.99 still "8".
    int seconds = static_cast<int>(std::ceil(remaining_ - 1e-4f));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (Text* t = label_.Get()) {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
        t->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
}

}  // namespace zorvik
