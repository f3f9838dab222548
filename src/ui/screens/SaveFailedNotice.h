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
    Ref<Text> detail;        // what was not saved
    float ShowTime = 4;      // seconds, unscaled (a paused run still shows it)

    // What the strip says under the message for `what` ("stored preferences", ...).
    static std::string DetailFor(const std::string& what);
    bool shown() const;

    // ---- Event handler ----
    void OnSaveFailed(const std::string& what);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float remaining_ = 0;
};

}  // namespace zorvik
