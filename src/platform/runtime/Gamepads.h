#pragma once
// Game controllers, hot-plugged. Bringing the controller subsystem up can take
// up to a second (device probing), so it runs on a worker thread while the
// first frames are drawn; devices that were already plugged in arrive as
// "added" events once it is up.

#include <atomic>
#include <map>
#include <thread>

union SDL_Event;
struct _SDL_GameController;

namespace zorvik {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    void StartInBackground();
    bool ready() const { return ready_.load(); }
    // Feeds controller events to Input; true if the event was a controller's.
    bool Handle(const SDL_Event& e);
    void Shutdown();

private:
    std::thread worker_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> started_{false};
    std::map<int, _SDL_GameController*> open_;
};

}  // namespace zorvik
