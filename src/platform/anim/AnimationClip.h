#pragma once
// AnimationClip: keyframed tracks over the transforms of an object and its
// named children, plus events that call methods by name at clip times.
// Content builds clips in code and shares them as shared_ptr<const AnimationClip>:
//
//   auto jump = std::make_shared<AnimationClip>("PlayerJump");
//   jump->AddKey("Body", AnimProperty::LocalPosition, 0.0f, {0, 0, 0})
//        .AddKey("Body", AnimProperty::LocalPosition, 0.2f, {0, 1.5f, 0})
//        .AddKey("Body", AnimProperty::LocalPosition, 0.4f, {0, 0, 0})
//        .AddEvent(0.4f, "OnAnimationEnd");

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace zorvik {

enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale, Active };

struct Keyframe {
    float time = 0;
    Vector3 value;
};

struct AnimationTrack {
    std::string path;           // child path from the animator's object; "" is the object itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<Keyframe> keys;  // sorted by time

    // Linear between keys (Active steps from key to key), held before the first and after the last.
    Vector3 Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;  // sent to the animator's object with SendMessage
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = 0, bool loop = false);

    const std::string& name() const { return name_; }
    // At least the time of the last key or event.
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

    AnimationClip& SetLength(float seconds);
    AnimationClip& SetLooping(bool loop);
    AnimationClip& AddKey(std::string_view path, AnimProperty property, float time, Vector3 value);
    // For AnimProperty::Active.
    AnimationClip& AddKey(std::string_view path, AnimProperty property, float time, bool active) {
        return AddKey(path, property, time, Vector3{active ? 1.0f : 0.0f, 0, 0});
    }
    AnimationClip& AddEvent(float time, std::string functionName);

private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace zorvik
