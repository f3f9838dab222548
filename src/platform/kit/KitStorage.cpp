/*
 * Sends each read and write to the installed backend, or to PlayerPrefs while there is none. The
 * choice is made on every call, and Install itself copies nothing between the two. A backend
 * receives the flush flag to act on; without one, the flag means a PlayerPrefs::Save right after
 * the set.
 */
#include "platform/kit/KitStorage.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zorvik {

int KitStorage::LoadInt(std::string_view key, int defaultValue) {
    return backend_ ? backend_->LoadInt(key, defaultValue) : PlayerPrefs::GetInt(key, defaultValue);
}

// A stored -5 loads as 0 and 2,000,000,000 as 1,000,000,000. The default passes through the same
// clamp, so the result is in range even for a missing key.
int KitStorage::LoadCount(std::string_view key, int defaultValue) {
    const int stored = LoadInt(key, defaultValue);
    const int clamped = std::clamp(stored, 0, kMaxCount);
    if (clamped != stored) {
        Debug::LogWarning(fmt::format("Stored \"{}\" of {} is out of range; using {}", key, stored, clamped));
        SaveInt(key, clamped, false);
    }
    return clamped;
}

void KitStorage::SaveInt(std::string_view key, int value, bool flush) {
    if (backend_) {
        backend_->SaveInt(key, value, flush);
        return;
    }
    PlayerPrefs::SetInt(key, value);
    if (flush) PlayerPrefs::Save();
}

std::string KitStorage::LoadString(std::string_view key, std::string_view defaultValue) {
    return backend_ ? backend_->LoadString(key, defaultValue) : PlayerPrefs::GetString(key, defaultValue);
}

void KitStorage::SaveString(std::string_view key, std::string_view value, bool flush) {
    if (backend_) {
        backend_->SaveString(key, value, flush);
        return;
    }
    PlayerPrefs::SetString(key, value);
    if (flush) PlayerPrefs::Save();
}

bool KitStorage::HasKey(std::string_view key) { return backend_ ? backend_->HasKey(key) : PlayerPrefs::HasKey(key); }

void KitStorage::Flush() {
    if (backend_)
        backend_->Flush();
    else
        PlayerPrefs::Save();
}

// Without a backend there is no cloud copy to write, and this equals Flush.
void KitStorage::FlushWithCloudCopy() {
    if (backend_)
        backend_->FlushWithCloudCopy();
    else
        PlayerPrefs::Save();
}

}  // namespace zorvik
