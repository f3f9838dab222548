/*
 * Brings up SDL's controller subsystem on a worker thread and turns controller events into Input
 * calls. The worker only initialises the subsystem and sets ready_; controllers are opened and
 * closed by Handle and Shutdown, which own the handles in open_. Input's connected state follows
 * whether open_ is empty.
 */
#include "platform/runtime/Gamepads.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace zorvik {

namespace {
bool Map(Uint8 sdlButton, GamepadButton& out) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
        default: return false;
    }
}
}  // namespace

Gamepads::~Gamepads() { Shutdown(); }

void Gamepads::StartInBackground() {
    // Only the first caller starts a thread. Shutdown clears the flag, so a later start is
    // possible.
    if (started_.exchange(true)) return;
    // ready_ is set only on success, which tells Shutdown whether there is a subsystem to quit.
    worker_ = std::thread([this] {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Debug::LogWarning(std::string("Game controllers unavailable: ") + SDL_GetError());
        else
            ready_ = true;
    });
}

bool Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // An added event carries a device index but a removed one an instance id, so open_
                // is keyed by instance id.
                int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts opens, so closing a repeated one leaves the reference that open_
                // already holds.
                if (open_.count(id)) SDL_GameControllerClose(c);
                else open_[id] = c;
                Debug::Log(std::string("Game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
            }
            Input::SetGamepadConnected(!open_.empty());
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = open_.find(e.cdevice.which);
            if (it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            // With two controllers open, removing one still leaves Input connected.
            Input::SetGamepadConnected(!open_.empty());
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (Map(e.cbutton.button, b)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) Input::ButtonPressed(b);
                else Input::ButtonReleased(b);
            }
            return true;
        }
        default: return false;
    }
}

void Gamepads::Shutdown() {
    // The join comes first: the thread may still be writing ready_, which is read below, and
    // destroying a joinable std::thread ends the process. Controllers are closed before their
    // subsystem quits.
    if (worker_.joinable()) worker_.join();
    for (auto& [id, c] : open_) SDL_GameControllerClose(c);
    open_.clear();
    if (ready_.exchange(false)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

}  // namespace zorvik
