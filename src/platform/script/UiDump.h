#pragma once
// A UI dump: the live UI written as JSON, so a test or a maintainer sees a
// screen without a picture. Works headless: layout runs without graphics.
//
//   {"frame": 120, "screen": [540, 960], "widgets": [
//     {"path": "ScreensCanvas/RetryMenuButtons/StartButton", "kind": "button",
//      "text": "START 10 coins a run", "rect": [x, y, w, h], "interactable": true}, ...]}
//
// Rectangles are screen pixels with the origin at the bottom left.

#include <cstdint>
#include <string>

namespace zorvik {

// The dump's text for the UI as it is now.
std::string UiDumpJson(std::int64_t frame);
// Writes the dump to `path`; false with `error` filled when the file cannot be written.
[[nodiscard]] bool WriteUiDump(const std::string& path, std::int64_t frame, std::string& error);

}  // namespace zorvik
