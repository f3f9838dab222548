/*
 * Keeps one shared input state and turns fed events into the held, down and up flags that game
 * code reads. The feeding calls check the lock, pack their arguments into an InputEvent and hand
 * it to Feed, which changes the state and then tells the observer. Apply enters at Feed directly,
 * so a replay can drive the state while the lock stops everything else. EndFrame must run after
 * each frame's readers, or a single press would read as new again in the next frame.
 */
#include "platform/input/Input.h"

#include <cstring>

namespace zorvik {

Input::State Input::state_;

namespace {
// The sign is tested before callers cast to size_t, where -1 would turn into a huge index. With
// three mouse buttons, 0 to 2 pass.
template <class A>
bool InRange(const A& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size());
}
}  // namespace

bool Input::GetMouseButton(int b) { return InRange(state_.mouse, b) && state_.mouse[static_cast<std::size_t>(b)].held; }
bool Input::GetMouseButtonDown(int b) { return InRange(state_.mouse, b) && state_.mouse[static_cast<std::size_t>(b)].down; }
bool Input::GetMouseButtonUp(int b) { return InRange(state_.mouse, b) && state_.mouse[static_cast<std::size_t>(b)].up; }
// Keys and gamepad buttons index their arrays unchecked, so the value passed must be below Count.
bool Input::GetKey(KeyCode k) { return state_.keys[static_cast<std::size_t>(k)].held; }
bool Input::GetKeyDown(KeyCode k) { return state_.keys[static_cast<std::size_t>(k)].down; }
bool Input::GetKeyUp(KeyCode k) { return state_.keys[static_cast<std::size_t>(k)].up; }
bool Input::GetButton(GamepadButton b) { return state_.pad[static_cast<std::size_t>(b)].held; }
bool Input::GetButtonDown(GamepadButton b) { return state_.pad[static_cast<std::size_t>(b)].down; }
bool Input::GetButtonUp(GamepadButton b) { return state_.pad[static_cast<std::size_t>(b)].up; }

// Held stays set, and Press raises down only on a button that is not held, so the key has to be
// released before GetKeyDown can report it again. The observer is not told.
void Input::Consume(KeyCode k) {
    ButtonState& b = state_.keys[static_cast<std::size_t>(k)];
    b.down = b.up = false;
}
void Input::Consume(GamepadButton k) {
    ButtonState& b = state_.pad[static_cast<std::size_t>(k)];
    b.down = b.up = false;
}

// Held flags, the pointer and the touch outlast the frame; only the edges and the typed text go.
void Input::EndFrame() {
    for (auto& b : state_.mouse) b.down = b.up = false;
    for (auto& b : state_.keys) b.down = b.up = false;
    for (auto& b : state_.pad) b.down = b.up = false;
    state_.text[0] = '\0';
}

// Every feeding call goes through Feed, so a recording sees each event once and a
// replay's Apply takes the very same path.
void Input::PointerMoved(Vector2 p) {
    if (!locked_) Feed({InputEventKind::PointerMoved, 0, p, {}});
}
void Input::PointerPressed(int button, Vector2 p) {
    // The range check comes before the narrowing cast: button 256 would otherwise become code 0
    // and press the primary button. An unsupported button still moves the pointer.
    if (!locked_ && InRange(state_.mouse, button))
        Feed({InputEventKind::PointerPressed, static_cast<std::uint8_t>(button), p, {}});
    else if (!locked_) PointerMoved(p);
}
void Input::PointerReleased(int button, Vector2 p) {
    if (!locked_ && InRange(state_.mouse, button))
        Feed({InputEventKind::PointerReleased, static_cast<std::uint8_t>(button), p, {}});
    else if (!locked_) PointerMoved(p);
}
// A touch is the primary pointer, as on the phone.
void Input::TouchBegan(Vector2 p) {
    if (!locked_) Feed({InputEventKind::TouchBegan, 0, p, {}});
}
void Input::TouchEnded(Vector2 p) {
    if (!locked_) Feed({InputEventKind::TouchEnded, 0, p, {}});
}
void Input::KeyPressed(KeyCode k) {
    if (!locked_) Feed({InputEventKind::KeyPressed, static_cast<std::uint8_t>(k), {}, {}});
}
void Input::KeyReleased(KeyCode k) {
    if (!locked_) Feed({InputEventKind::KeyReleased, static_cast<std::uint8_t>(k), {}, {}});
}
void Input::ButtonPressed(GamepadButton b) {
    if (!locked_) Feed({InputEventKind::ButtonPressed, static_cast<std::uint8_t>(b), {}, {}});
}
void Input::ButtonReleased(GamepadButton b) {
    if (!locked_) Feed({InputEventKind::ButtonReleased, static_cast<std::uint8_t>(b), {}, {}});
}
void Input::SetGamepadConnected(bool connected) {
    if (!locked_) Feed({InputEventKind::GamepadConnected, static_cast<std::uint8_t>(connected ? 1 : 0), {}, {}});
}
// The text becomes a string_view, so it must be a non-null, zero-terminated string.
void Input::TextTyped(const char* utf8) {
    if (!locked_) Feed({InputEventKind::TextTyped, 0, {}, utf8});
}
void Input::Reset() {
    if (!locked_) Feed({InputEventKind::Reset, 0, {}, {}});
}

void Input::Apply(const InputEvent& e) { Feed(e); }

void Input::Feed(const InputEvent& e) {
    // Codes out of range (a damaged replay) change nothing.
    auto code = [&](auto& buttons) -> ButtonState* {
        return e.code < buttons.size() ? &buttons[e.code] : nullptr;
    };
    // A break leads on to the observer, even when the event changed no button.
    switch (e.kind) {
        case InputEventKind::PointerMoved: state_.pointer = e.position; break;
        case InputEventKind::PointerPressed:
            state_.pointer = e.position;
            if (ButtonState* b = code(state_.mouse)) Press(*b);
            break;
        case InputEventKind::PointerReleased:
            state_.pointer = e.position;
            if (ButtonState* b = code(state_.mouse)) Release(*b);
            break;
        case InputEventKind::TouchBegan:
            state_.touching = true;
            state_.pointer = e.position;
            // Shares button 0 with the mouse, so a touch that begins while that button is held
            // raises no second down.
            Press(state_.mouse[0]);
            break;
        case InputEventKind::TouchEnded:
            state_.touching = false;
            state_.pointer = e.position;
            Release(state_.mouse[0]);
            break;
        case InputEventKind::KeyPressed:
            if (ButtonState* b = code(state_.keys)) Press(*b);
            break;
        case InputEventKind::KeyReleased:
            if (ButtonState* b = code(state_.keys)) Release(*b);
            break;
        case InputEventKind::ButtonPressed:
            if (ButtonState* b = code(state_.pad)) Press(*b);
            break;
        case InputEventKind::ButtonReleased:
            if (ButtonState* b = code(state_.pad)) Release(*b);
            break;
        case InputEventKind::GamepadConnected: state_.gamepadConnected = e.code != 0; break;
        case InputEventKind::TextTyped: {
            // One byte stays free for the terminator: with 60 of 64 bytes used, 3 more fit and 4
            // are dropped. The observer still gets the dropped text.
            std::size_t used = std::strlen(state_.text.data());
            // Text that does not fit this frame's buffer is dropped whole, as before.
            if (used + e.text.size() >= state_.text.size()) break;
            std::memcpy(state_.text.data() + used, e.text.data(), e.text.size());
            state_.text[used + e.text.size()] = '\0';
            break;
        }
        case InputEventKind::Reset: {
            // The connected flag is carried over the wipe. Held buttons are cleared without
            // raising up, so readers see no release.
            bool pad = state_.gamepadConnected;
            state_ = State{};
            state_.gamepadConnected = pad;
            break;
        }
        // Not a real event, so it returns before the observer hears of it.
        case InputEventKind::Count: return;
    }
    // Runs after the change, so an observer that reads Input sees the new state.
    if (observer_) observer_->OnInput(e);
}

}  // namespace zorvik
