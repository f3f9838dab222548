/*
 * Saves screenshots and clips as PNG files in a pictures folder on disk. Both share calls check
 * the file name, find and create the folder, and then write the image. The outcome travels in one
 * ShareResult, where either `error` or `path` is filled. The folder lies under the desktop's
 * pictures directory when there is one, otherwise under the game's own data folder.
 */
#include "platform/services/Sharing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "platform/core/Application.h"
#include "platform/render/AnimatedPng.h"
#include "platform/render/FrameRing.h"
#include "platform/render/ScreenCapture.h"

namespace zorvik {
namespace fs = std::filesystem;

namespace {

// XDG_PICTURES_DIR from the environment, or from the user-dirs file the desktop keeps.
std::string XdgPicturesDir() {
    // The environment wins over the file, and a variable set to an empty text counts as unset.
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path file = fs::path(config && *config ? config : (fs::path(home) / ".config").string()) / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The prefix test comes first, so an empty line never reaches back(), which needs at least
        // one character. Commented-out entries fail the same test.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        // Cuts out what stands between the quotes. For a line ending in "$HOME/Pictures" the 14
        // characters after the 18 of the key remain, and the leading $HOME is then replaced by the
        // home directory.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return {};
}

// The folder a shared file goes to, made when missing; the error says why not.
ShareResult PrepareFolder(std::string_view fileName) {
    ShareResult result;
    // The name is checked before the folder is made, so a refused name leaves nothing behind on
    // disk.
    if (!Sharing::IsValidFileName(fileName)) {
        result.error = "not a file name: " + std::string(fileName);
        return result;
    }
    result.folder = Sharing::PicturesFolder();
    std::error_code ec;
    // A folder that already exists is not an error here. Passing `ec` turns failures into a
    // message instead of an exception.
    fs::create_directories(result.folder, ec);
    if (ec) result.error = "cannot make the folder " + result.folder + ": " + ec.message();
    return result;
}

}  // namespace

bool Sharing::IsValidFileName(std::string_view name) {
    // With no slash allowed and no leading dot, the name can neither lead out of the folder nor
    // make a hidden file. The ending is added later and does not count towards the 100 bytes.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

std::string Sharing::PicturesFolder() {
    std::error_code ec;
    const std::string pictures = XdgPicturesDir();
    // Only the pictures directory itself has to exist, as PrepareFolder makes the subfolder. A
    // configured directory that is gone falls back to the data folder.
    if (!pictures.empty() && fs::is_directory(pictures, ec)) return (fs::path(pictures) / "Zorvik").string();
    return (fs::path(Application::persistentDataPath()) / "screenshots").string();
}

ShareResult Sharing::ShareScreenshot(std::string_view fileName, std::string_view, std::string_view) {
    ShareResult result = PrepareFolder(fileName);
    if (!result.error.empty()) return result;
    const std::string path = (fs::path(result.folder) / (std::string(fileName) + ".png")).string();
    if (!ScreenCapture::WriteCurrentFrame(path)) {
        result.error = Application::isHeadless() ? "there is no screen to capture" : "cannot write " + path;
        return result;
    }
    // Set only after the write succeeded, so a non-empty path always names a written file.
    result.path = path;
    return result;
}

ShareResult Sharing::ShareClip(std::string_view fileName, const FrameRing& clip, int framesPerSecond) {
    // Tested before PrepareFolder so that an empty clip does not create a folder.
    if (clip.empty()) {
        ShareResult none;
        none.error = "there is no clip";
        return none;
    }
    ShareResult result = PrepareFolder(fileName);
    if (!result.error.empty()) return result;
    // These are views, not copies of the pixels, so the clip must stay unchanged until the write
    // below returns. Index order becomes playback order.
    std::vector<std::span<const std::uint8_t>> frames;
    frames.reserve(static_cast<std::size_t>(clip.count()));
    for (int i = 0; i < clip.count(); ++i) frames.push_back(clip.Packed(i));
    const std::string path = (fs::path(result.folder) / (std::string(fileName) + ".png")).string();
    if (!WritePackedAnimatedPng(path, clip.width(), clip.height(), frames, framesPerSecond)) {
        result.error = "cannot write " + path;
        return result;
    }
    result.path = path;
    return result;
}

}  // namespace zorvik
