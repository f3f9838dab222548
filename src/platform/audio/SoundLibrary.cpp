#include "platform/audio/SoundLibrary.h"

namespace zorvik {

std::map<std::string, AudioClipRef, std::less<>>& SoundLibrary::Clips() {
    static std::map<std::string, AudioClipRef, std::less<>> clips;
    return clips;
}

void SoundLibrary::Add(AudioClipRef clip) {
    if (clip) Clips().try_emplace(clip->name(), std::move(clip));
}

AudioClipRef SoundLibrary::Get(std::string_view name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

void SoundLibrary::Clear() { Clips().clear(); }

}  // namespace zorvik
