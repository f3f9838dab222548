#pragma once
// Facts about the running application: where it may write, its version, its
// frame-rate request, and whether it is running headless.

#include <string>

namespace zorvik {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    // The folder every file the game writes goes under (--data-dir, or the
    // user's XDG data folder + "/zorvik"). Created on first use by the writers.
    static const std::string& persistentDataPath() { return persistentDataPath_; }
    // Read-only data shipped with the game (content/).
    static const std::string& dataPath() { return dataPath_; }
    static const std::string& version() { return version_; }
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isPlaying() { return true; }
    static bool isHeadless() { return headless_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Start-up only.
    static void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
    static void SetDataPath(std::string path) { dataPath_ = std::move(path); }
    static void SetVersion(std::string v) { version_ = std::move(v); }
    static void SetHeadless(bool headless) { headless_ = headless; }

    // $XDG_DATA_HOME/zorvik, or ~/.local/share/zorvik.
    static std::string DefaultPersistentDataPath();

private:
    static inline std::string persistentDataPath_ = ".";
    static inline std::string dataPath_ = "content";
    static inline std::string version_ = "0.0.0";
    static inline bool headless_ = true;
    static inline int targetFrameRate_ = -1;
};

}  // namespace zorvik
