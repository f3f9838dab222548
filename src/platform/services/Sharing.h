#pragma once
// Sharing a screenshot. The desktop has no share sheet, so a shared picture is
// written as a PNG with the requested name into the user's pictures folder
// (XDG_PICTURES_DIR, in a "Zorvik" folder), or into the data folder when there
// is no pictures folder; the caller tells the player where it went. A recorded
// clip goes to the same folder as an animated PNG.

#include <string>
#include <string_view>

namespace zorvik {

class FrameRing;

struct ShareResult {
    std::string path;    // the PNG written, when it worked
    std::string folder;  // the folder it went to
    std::string error;   // why not, else empty
};

class Sharing {
public:
    // The folder shared pictures go to (made when first used).
    static std::string PicturesFolder();
    // Writes the frame drawn last as "<PicturesFolder>/<fileName>.png"; call it at
    // the end of a frame. The message and subject go with the picture on a
    // phone; here they are the caller's to show.
    static ShareResult ShareScreenshot(std::string_view fileName, std::string_view message, std::string_view subject);
    // Writes a recorded clip as the animated PNG "<PicturesFolder>/<fileName>.png",
    // playing at `framesPerSecond`; an empty clip is an error.
    static ShareResult ShareClip(std::string_view fileName, const FrameRing& clip, int framesPerSecond);
    // Letters, digits, '_', '-' and '.', not starting with '.', at most 100 bytes.
    static bool IsValidFileName(std::string_view name);
};

}  // namespace zorvik
