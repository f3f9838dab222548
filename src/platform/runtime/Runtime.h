#pragma once
// The two main loops. The windowed one feeds the engine real frame times,
// draws through the GL renderer, plays sound through our mixer on SDL's audio device and pauses the
// application while the window is minimised or loses focus. The headless one
// runs fixed steps with the null renderer and the silent audio device.

#include <chrono>
#include <functional>
#include <string>

namespace zorvik {

class Engine;

struct RunOptions {
    int frames = 0;                 // 0: until the window closes (headless: kDefaultHeadlessFrames)
    int width = 540;
    int height = 960;
    std::string screenshot;         // write the last frame here, then stop (frames step at headlessStep)
    bool vsync = true;
    bool audio = true;
    bool hiddenWindow = false;
    bool multisample = false;        // 4x MSAA; costs ~150 ms of start-up on software GL
    float headlessStep = 1.0f / 60.0f;
    // Windowed: work that needs neither the window nor GL (building the content), run on a
    // worker while the window and its GL context open (most of a cold start is the driver's);
    // `ready` waits for it. It must leave alone what the window's opening touches (SDL, GL,
    // the screen's size). Headless: run first, on this thread.
    std::function<void()> besideWindow;
    // When the process started; the first presented frame is measured from here.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

struct RunResult {
    int exitCode = 0;
    int frames = 0;
    double windowMs = 0;            // start to the window and its GL context up (windowed)
    double besideWindowMs = 0;      // start to `besideWindow` done (windowed)
    double readyMs = 0;             // start to `ready` done: the first scene built (windowed)
    double firstFrameMs = 0;        // start to the first presented frame (windowed)
    // The steady clock's reading at the first presented frame, in ms: the same clock in every
    // process, so a launcher can measure from its spawn, the loading of libraries included.
    double firstFrameClockMs = 0;
    double longestFrameMs = 0;      // the slowest frame after the first, start to start (windowed)
    std::string error;
};

constexpr int kDefaultHeadlessFrames = 600;

// `ready` runs once the platform is up (window, audio), before the first frame:
// load the first scene there.
RunResult RunHeadless(Engine& engine, const RunOptions& options, const std::function<void()>& ready);
RunResult RunWindowed(Engine& engine, const RunOptions& options, const std::function<void()>& ready);

// Keeps the allocator to two arenas, the main thread's and one the other threads share.
// glibc otherwise gives each thread that allocates an arena of its own (35 in a window's
// play: our workers and the driver's rasteriser threads), each keeping pages of its own;
// the workers allocate mostly during the start, so sharing costs them nothing measurable.
// Called first in main, before any thread starts; nothing elsewhere than glibc.
void LimitAllocatorArenas();

// Hands the memory the start freed back to the system: the scratch of the content built on
// workers, of the pictures packed once painted and of the driver's first compiles is free
// once the start is over, but the allocator keeps its pages resident, scattered between
// live blocks. With a GL context current it first lets the driver drop its shader
// compiler, as the windowed loop already did before its first frame (every program the
// game draws with is linked by then), in case a program linked since brought it back.
// It takes about a millisecond and leaves the game some megabytes smaller for as long as
// it runs; the windowed loop does it once, when its start is over.
void ReleaseStartScratch();

}  // namespace zorvik
