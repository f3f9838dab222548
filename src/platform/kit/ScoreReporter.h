#pragma once
// The score reporter: the game services' sign-in state and user id. In this
// build the game services are a local profile, and the sign-in that starts with
// the app completes by itself a moment later, on a later frame, as the phone's
// would. One instance, kept across scene loads.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class ScoreReporter : public Behaviour {
    ZV_COMPONENT(ScoreReporter)
public:
    float signInDelay = 0.4f;  // seconds of real time the sign-in takes

    // Raised once per completed sign-in attempt, with its success.
    static inline Event<bool> SignInCompleted;
    static ScoreReporter* Instance() { return instance_.Get(); }

    // The sign-in attempt started at launch has completed (successfully or not).
    bool IsGoogleLoginEventComplete() const { return loginEventComplete_; }
    bool IsSignedIn() const { return signedIn_; }
    const std::string& UserId() const { return userId_; }
    const std::string& UserName() const { return userName_; }
    // Starts another sign-in attempt (the settings screen's sign-in button).
    void SignIn();

protected:
    void Awake() override;
    void Start() override;

private:
    Routine CRSignIn();
    void LoadProfile();

    bool loginEventComplete_ = false;
    bool signedIn_ = false;
    std::string userId_;
    std::string userName_;
    static inline SingleInstance<ScoreReporter> instance_;
};

}  // namespace zorvik
