/*
 * Binds each command-line option to a field of the caller's options struct through CLI11, which
 * converts, checks and stores the values later, when the caller parses. The app keeps references
 * to those fields, so the struct must outlive the parse. An option left out keeps the default its
 * field already has, and a value that fails its check is refused by the parse itself.
 */
#include "app/CommandLine.h"

#include "app/Version.h"

namespace zorvik {

void DescribeCommandLine(CLI::App& app, Options& o) {
    // CLI11 reports this flag by throwing out of the parse, so the caller must catch it, as it
    // does for --help, which CLI11 adds by itself.
    app.set_version_flag("--version", std::string("zorvik ") + GameVersion());
    app.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed time step");
    // Zero passes the check and is also the field's default, so an explicit 0 looks the same as
    // leaving the option out.
    app.add_option("--frames", o.frames, "Run this many frames, then exit (headless default: 600)")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed of the random source, for reproducible runs");
    app.add_option("--data-dir", o.dataDir, "Folder for every file the game writes");
    app.add_option("--content-dir", o.contentDir, "Folder of the game's data files (default: the installed or built ones)");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file and exit");
    app.add_flag("--gallery", o.gallery, "Show the rendering gallery scene");
    app.add_option("--scene", o.scene, "Start this scene by name");
    app.add_flag("--offline", o.offline, "Behave as if there were no network");
    // Both bounds are allowed: 64 and 8192 pass, 63 and 8193 are refused.
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));
    app.add_flag("--timing", o.timing, "Print the time from start to the first presented frame, and the longest frame");
    app.add_flag("--no-vsync", o.noVsync, "Neither wait for the display's refresh nor cap the frame rate");
    app.add_flag("--mute", o.mute, "Do not open the sound device");
    app.add_flag("--msaa", o.msaa, "Smooth edges with 4x multisampling (slow to start on software GL)");
    app.add_flag("--bot", o.bot, "Let the bot play: headless, a line per run and a summary; in a window, visibly");
    app.add_option("--runs", o.runs, "Runs the bot plays")->check(CLI::PositiveNumber);
    app.add_option("--bot-rows", o.botRows, "The bot stops tapping once a run has this many rows (0: never)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--map", o.map, "Map to start on, e.g. Glass or Volcano");
    // The field is a std::optional, so an option left out (nullopt) stays distinct from one given
    // with an empty value.
    app.add_option("--services", o.services,
                   "Game services server, http://HOST:PORT (remembered; \"\" goes back to this device's)");
    app.add_option("--player", o.player, "Your name on the game services server (remembered)");
    app.add_option("--script", o.script, "Play the steps of this script file (see the README)");
    app.add_option("--record", o.record, "Also keep this launch's recording in this file (always: <data>/replays/last.zvr)");
    app.add_option("--replay", o.replay, "Play a recording back, on a scratch copy of the data it started from");
}

}  // namespace zorvik
