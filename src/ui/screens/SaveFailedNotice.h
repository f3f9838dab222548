#pragma once
// SaveFailedNotice: a strip over every screen that tells the player their progress
// was not saved (a full disk, a folder that cannot be written), for a few seconds
// each time a store of the player's data fails. Play goes on; the next save tries
// again with everything still in memory.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;

class SaveFailedNotice : public Behaviour {
    ZV_COMPONENT(SaveFailedNotice)
public:
    static constexpr const char* kMessage = "Progress not saved";
    static constexpr const char* kDetail = "The disk is full or cannot be written";

    // ---- Set in the scene ----
    Ref<GameObject> notice;  // the strip, hidden until a failure
    Ref<Text> detail;        // the line under the message
    float ShowTime = 4;      // seconds, unscaled (a paused run still shows it)

    bool shown() const;
    // What was not saved the last time ("stored preferences", ...); the log has the details.
    const std::string& lastFailure() const { return lastFailure_; }

    // ---- Event handler ----
    void OnSaveFailed(const std::string& what);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float remaining_ = 0;
    std::string lastFailure_;
};

}  // namespace zorvik
