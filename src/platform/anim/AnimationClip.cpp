#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace zorvik {

Vector3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (property == AnimProperty::Active) return a.value;  // on or off, never in between
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    return Vector3::LerpUnclamped(a.value, b.value, u);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length < 0 ? 0 : length), loop_(loop) {}

AnimationClip& AnimationClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.0f);
    for (const auto& t : tracks_)
        if (!t.keys.empty()) length_ = std::max(length_, t.keys.back().time);
    if (!events_.empty()) length_ = std::max(length_, events_.back().time);
    return *this;
}

AnimationClip& AnimationClip::SetLooping(bool loop) {
    loop_ = loop;
    return *this;
}

AnimationClip& AnimationClip::AddKey(std::string_view path, AnimProperty property, float time, Vector3 value) {
    time = std::max(time, 0.0f);
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const AnimationTrack& t) { return t.path == path && t.property == property; });
    if (track == tracks_.end()) {
        tracks_.push_back({std::string(path), property, {}});
        track = tracks_.end() - 1;
    }
    auto& keys = track->keys;
    auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, {time, value});
    length_ = std::max(length_, time);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    time = std::max(time, 0.0f);
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, {time, std::move(functionName)});
    length_ = std::max(length_, time);
    return *this;
}

}  // namespace zorvik
