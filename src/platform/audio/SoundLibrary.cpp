/*
 * Keeps one process-wide table of held clips and one of makers behind a single mutex, which each
 * function takes for its lookups and changes. Get joins the two: it returns a held clip, or copies
 * the maker out, runs it unlocked and stores what it made.
 */
#include "platform/audio/SoundLibrary.h"

namespace zorvik {

SoundLibrary::Store& SoundLibrary::Clips() {
    static Store store;
    return store;
}

void SoundLibrary::Add(AudioClipRef clip) {
    if (!clip) return;
    Store& s = Clips();
    std::lock_guard lock(s.mutex);
    s.clips.try_emplace(clip->name(), std::move(clip));
}

void SoundLibrary::AddMaker(std::string name, Maker make) {
    if (!make) return;
    Store& s = Clips();
    std::lock_guard lock(s.mutex);
    s.makers.try_emplace(std::move(name), std::move(make));
}

AudioClipRef SoundLibrary::Get(std::string_view name) {
    Store& s = Clips();
    Maker make;
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
        auto maker = s.makers.find(name);
        if (maker == s.makers.end()) return nullptr;
        make = maker->second;
    }
    // Made outside the lock: a worker adding clips meanwhile does not wait for the synthesis.
    AudioClipRef clip = make();
    if (!clip) return nullptr;
    std::lock_guard lock(s.mutex);
    // Two threads can both get here having made the same clip; the first one stored wins, and both
    // callers get that one.
    return s.clips.try_emplace(std::string(name), std::move(clip)).first->second;
}

bool SoundLibrary::IsMade(std::string_view name) {
    Store& s = Clips();
    std::lock_guard lock(s.mutex);
    return s.clips.find(name) != s.clips.end();
}

void SoundLibrary::Clear() {
    Store& s = Clips();
    std::lock_guard lock(s.mutex);
    s.clips.clear();
}

}  // namespace zorvik
