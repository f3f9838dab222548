#pragma once
// Input state for the current frame. A backend (the SDL window, a bot, a
// script or a test) feeds events between frames; game code reads.
//
// The primary pointer (mouse button 0 or the first touch) is the tap. Screen
// positions are in pixels with the origin at the bottom left.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/math/Vector.h"

namespace zorvik {

enum class KeyCode : std::uint8_t {
    None,
    Space,
    Return,
    Escape,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    M,
    S,
    F11,
    Backspace,
    Delete,
    Tab,
    Home,
    End,
    Count
};

// Logical buttons of a game controller, named after the common layout.
enum class GamepadButton : std::uint8_t {
    A, B, X, Y, LeftShoulder, RightShoulder, Start, Back, DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

// One thing fed to Input, as a recording keeps it. `code` is the mouse button,
// key, gamepad button or connected flag; `text` is valid during the call only.
enum class InputEventKind : std::uint8_t {
    PointerMoved, PointerPressed, PointerReleased, TouchBegan, TouchEnded, KeyPressed, KeyReleased,
    ButtonPressed, ButtonReleased, GamepadConnected, TextTyped, Reset, Count
};
struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMoved;
    std::uint8_t code = 0;
    Vector2 position;
    std::string_view text;
};

// Sees every event fed to Input, in order (a recording).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnInput(const InputEvent& event) = 0;
};

class Input {
public:
    // ---- Reading (game code) ----
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);   // went down this frame
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition() { return {state_.pointer.x, state_.pointer.y, 0}; }
    static int touchCount() { return state_.touching ? 1 : 0; }
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    static bool GetButtonUp(GamepadButton button);
    // Takes this frame's press and release of a key (or button) away from every
    // reader after the call: a menu that answered Enter keeps it from the run
    // behind, which would read it as a tap. Whether it is held is unchanged.
    static void Consume(KeyCode key);
    static void Consume(GamepadButton button);
    static bool gamepadConnected() { return state_.gamepadConnected; }
    // Text typed this frame (UTF-8), for text fields.
    static const char* inputString() { return state_.text.data(); }

    // ---- Feeding (backends) ----
    // Called by the main loop after each frame: what went down or up in it is forgotten,
    // so events fed before a frame are seen during that frame.
    static void EndFrame();
    static void PointerMoved(Vector2 position);
    static void PointerPressed(int button, Vector2 position);
    static void PointerReleased(int button, Vector2 position);
    static void TouchBegan(Vector2 position);
    static void TouchEnded(Vector2 position);
    static void KeyPressed(KeyCode key);
    static void KeyReleased(KeyCode key);
    static void ButtonPressed(GamepadButton button);
    static void ButtonReleased(GamepadButton button);
    static void SetGamepadConnected(bool connected);
    static void TextTyped(const char* utf8);
    // Forgets everything (between tests, on focus loss).
    static void Reset();

    // ---- Recording and replaying ----
    static void SetObserver(InputObserver* observer) { observer_ = observer; }
    static InputObserver* observer() { return observer_; }
    // Feeds one event as the feeding calls above would, even while locked.
    static void Apply(const InputEvent& event);
    // While locked, the feeding calls are ignored: a replay owns the input.
    static void SetLocked(bool locked) { locked_ = locked; }

private:
    static constexpr int kMouseButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static constexpr int kButtons = static_cast<int>(GamepadButton::Count);
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    struct State {
        std::array<ButtonState, kMouseButtons> mouse{};
        std::array<ButtonState, kKeys> keys{};
        std::array<ButtonState, kButtons> pad{};
        Vector2 pointer;
        bool touching = false;
        bool gamepadConnected = false;
        std::array<char, 64> text{};
    };
    static void Press(ButtonState& b) {
        if (!b.held) b.down = true;
        b.held = true;
    }
    static void Release(ButtonState& b) {
        if (b.held) b.up = true;
        b.held = false;
    }
    static void Feed(const InputEvent& event);
    static State state_;
    static inline InputObserver* observer_ = nullptr;
    static inline bool locked_ = false;
};

}  // namespace zorvik
