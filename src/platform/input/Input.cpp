#include "platform/input/Input.h"

#include <cstring>

namespace zorvik {

Input::State Input::state_;

namespace {
template <class A>
bool InRange(const A& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size());
}
}  // namespace

bool Input::GetMouseButton(int b) { return InRange(state_.mouse, b) && state_.mouse[static_cast<std::size_t>(b)].held; }
bool Input::GetMouseButtonDown(int b) { return InRange(state_.mouse, b) && state_.mouse[static_cast<std::size_t>(b)].down; }
bool Input::GetMouseButtonUp(int b) { return InRange(state_.mouse, b) && state_.mouse[static_cast<std::size_t>(b)].up; }
bool Input::GetKey(KeyCode k) { return state_.keys[static_cast<std::size_t>(k)].held; }
bool Input::GetKeyDown(KeyCode k) { return state_.keys[static_cast<std::size_t>(k)].down; }
bool Input::GetKeyUp(KeyCode k) { return state_.keys[static_cast<std::size_t>(k)].up; }
bool Input::GetButton(GamepadButton b) { return state_.pad[static_cast<std::size_t>(b)].held; }
bool Input::GetButtonDown(GamepadButton b) { return state_.pad[static_cast<std::size_t>(b)].down; }

void Input::EndFrame() {
    for (auto& b : state_.mouse) b.down = b.up = false;
    for (auto& b : state_.keys) b.down = b.up = false;
    for (auto& b : state_.pad) b.down = b.up = false;
    state_.text[0] = '\0';
}

void Input::PointerMoved(Vector2 p) { state_.pointer = p; }
void Input::PointerPressed(int button, Vector2 p) {
    state_.pointer = p;
    if (InRange(state_.mouse, button)) Press(state_.mouse[static_cast<std::size_t>(button)]);
}
void Input::PointerReleased(int button, Vector2 p) {
    state_.pointer = p;
    if (InRange(state_.mouse, button)) Release(state_.mouse[static_cast<std::size_t>(button)]);
}
// A touch is the primary pointer, as on the phone.
void Input::TouchBegan(Vector2 p) {
    state_.touching = true;
    PointerPressed(0, p);
}
void Input::TouchEnded(Vector2 p) {
    state_.touching = false;
    PointerReleased(0, p);
}
void Input::KeyPressed(KeyCode k) { Press(state_.keys[static_cast<std::size_t>(k)]); }
void Input::KeyReleased(KeyCode k) { Release(state_.keys[static_cast<std::size_t>(k)]); }
void Input::ButtonPressed(GamepadButton b) { Press(state_.pad[static_cast<std::size_t>(b)]); }
void Input::ButtonReleased(GamepadButton b) { Release(state_.pad[static_cast<std::size_t>(b)]); }

void Input::TextTyped(const char* utf8) {
    std::size_t used = std::strlen(state_.text.data());
    std::size_t add = std::strlen(utf8);
    if (used + add >= state_.text.size()) return;
    std::memcpy(state_.text.data() + used, utf8, add + 1);
}

void Input::Reset() {
    bool pad = state_.gamepadConnected;
    state_ = State{};
    state_.gamepadConnected = pad;
}

}  // namespace zorvik
