#pragma once
// PlayerPrefs: the stored key/value preferences (ints, floats, texts).
//
// Values live in memory; Save() writes them to "prefs.json" in the folder
// (Application::persistentDataPath() unless SetFolder chose another) by writing a
// temporary file, syncing it, keeping the previous file as "prefs.json.bak" and
// renaming the new one into place; SaveSoon does the same off the main thread.
// The paths are made once per folder and the text goes into kept buffers, so a
// save in play allocates nothing.
// A file that cannot be read back is set aside as "prefs.json.corrupt-<UTC time>"
// with a logged error and the previous copy is used.
//
// One key holds one value: setting a key with another type replaces it. A getter of
// the wrong type answers its default. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the values to disk if they changed since the last save, and waits for
    // what SaveSoon handed over: on true, every value set so far is on disk. False
    // when a write failed (logged and told to SaveFailures; the values stay in memory).
    static bool Save();
    // The same write by a background thread, so a frame never waits for the disk:
    // the values are captured now and the write starts at once, in order with every
    // other save (a later Save() is never overwritten by an older text; a later
    // SaveSoon replaces a text still waiting). A failure is told on the main thread
    // by the next call that writes or by DeliverWriteFailures.
    static void SaveSoon();
    // Blocks until what SaveSoon handed over is on disk; false when that write failed.
    static bool WaitForWrites();
    // Whether what SaveSoon handed over is still on its way to the disk.
    static bool WritesPending();
    // Tells a failed background write now (the frame's poll of the save notice).
    static void DeliverWriteFailures();

    // Where the file lives. Takes effect on the next use (the values are reloaded from there).
    static void SetFolder(std::string folder);
    // Drops the values in memory and reads the file again (tests, a new data folder).
    static void Load();
    // Forgets everything in memory and the chosen folder; the next use reads the default folder.
    static void ResetForTests();

    static std::string FilePath();
    static constexpr const char* kFileName = "prefs.json";
    // A file larger than this is damaged: its size is checked before it is read.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    // The file's text for a set of values, and the reverse; exposed for the fuzzer.
    struct Entry {
        enum class Type : std::uint8_t { Int, Float, String };
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };
    // Whether the key holds a value of this type (HasKey answers for any type).
    static bool HasKeyOfType(std::string_view key, Entry::Type type);

    static std::string Encode(const std::vector<Entry>& entries);
    // False, with `error` filled, when the text is not a whole prefs file.
    [[nodiscard]] static bool Decode(std::string_view text, std::vector<Entry>& out, std::string& error);
};

}  // namespace zorvik
