#pragma once
// Where the kit's services (score, coin wallet, sound) keep their values. The game
// installs its saved-game store here so every kit value is mirrored to the cloud
// copy; until then the values go to the stored preferences directly.

#include <string>
#include <string_view>

namespace zorvik {

class KitStorage {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual int LoadInt(std::string_view key, int defaultValue) = 0;
        virtual void SaveInt(std::string_view key, int value, bool flush) = 0;
        virtual std::string LoadString(std::string_view key, std::string_view defaultValue) = 0;
        virtual void SaveString(std::string_view key, std::string_view value, bool flush) = 0;
        virtual bool HasKey(std::string_view key) = 0;
        virtual void Flush() = 0;
        // A flush, then the cloud copy where there is one (after a purchase).
        virtual void FlushWithCloudCopy() { Flush(); }
    };

    // Not owned; it must outlive its use. Null restores the stored preferences.
    static void Install(Backend* backend) { backend_ = backend; }

    static int LoadInt(std::string_view key, int defaultValue);
    // The largest count (coins, best score) a stored value may hold.
    static constexpr int kMaxCount = 1'000'000'000;
    // A stored count, brought into [0, kMaxCount] with a logged warning (and the
    // stored value mended) when a damaged or edited file holds something else.
    static int LoadCount(std::string_view key, int defaultValue);
    static void SaveInt(std::string_view key, int value, bool flush);
    static std::string LoadString(std::string_view key, std::string_view defaultValue);
    static void SaveString(std::string_view key, std::string_view value, bool flush);
    static bool HasKey(std::string_view key);
    static void Flush();
    static void FlushWithCloudCopy();

private:
    static inline Backend* backend_ = nullptr;
};

}  // namespace zorvik
