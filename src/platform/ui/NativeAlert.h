#pragma once
// NativeAlert: the modal two-button alert the phone would show. It covers the
// screen on top of every canvas (blocking the UI below), shows a title, a
// message and two buttons, and calls back with the index of the button pressed
// (0 the first) before it goes away. It survives scene loads while shown.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace zorvik {

class Button;

class NativeAlert : public Behaviour {
    ZV_COMPONENT(NativeAlert)
public:
    using Callback = std::function<void(int)>;
    static constexpr int kSortingOrder = 30000;

    // Shows an alert; returns it (one alert may be shown over another).
    static NativeAlert& Show(std::string_view title, std::string_view message, std::string_view button0,
                             std::string_view button1, Callback onChoice);
    // The alert shown last and still open, or null.
    static NativeAlert* current();

    // Answers as if button `index` was pressed (0 or 1).
    void Choose(int index);
    Button* button(int index) const;
    bool answered() const { return answered_; }

private:
    Callback callback_;
    Ref<Button> buttons_[2];
    bool answered_ = false;
    static inline Ref<NativeAlert> current_;
};

}  // namespace zorvik
