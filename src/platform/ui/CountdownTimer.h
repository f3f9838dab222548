#pragma once
// CountdownTimer: a label that counts a time down in whole seconds of game
// time, and, when the object has a child "Fill" with an Image, empties that
// image's fill in step. SetInputTime starts it over; at zero it stays at zero.
// The label is the Text on the timer's own object.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Image;
class Text;

class CountdownTimer : public Behaviour {
    ZV_COMPONENT(CountdownTimer)
public:
    void SetInputTime(float seconds);
    float inputTime() const { return input_; }
    float remaining() const { return remaining_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();

    Ref<Text> label_;
    Ref<Image> fill_;
    float input_ = 0;
    float remaining_ = 0;
    int shownSeconds_ = -1;
};

}  // namespace zorvik
