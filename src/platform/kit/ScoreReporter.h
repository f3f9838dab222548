#pragma once
// The score reporter: the game services' sign-in state and user id, and the
// leaderboard the game reports to. The sign-in starts with the app and
// completes a moment later, on a later frame, through whichever game services
// are in use (the local profile, or the services server). One instance, kept
// across scene loads.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/GameServices.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

class ScoreReporter : public Behaviour {
    ZV_COMPONENT(ScoreReporter)
public:
    float signInDelay = 0.4f;  // seconds of real time before the sign-in starts
    std::string leaderboardName = "ranking";

    // Raised once per completed sign-in attempt, with its success.
    static inline Event<bool> SignInCompleted;
    static ScoreReporter* Instance() { return instance_.Get(); }

    // The sign-in attempt started at launch has completed (successfully or not).
    bool IsGoogleLoginEventComplete() const { return loginEventComplete_; }
    bool IsSignedIn() const { return signedIn_; }
    // An attempt has started and not yet completed.
    bool IsSigningIn() const { return signingIn_; }
    const std::string& UserId() const { return userId_; }
    const std::string& UserName() const { return userName_; }
    // Starts another sign-in attempt (the settings screen's sign-in button).
    void SignIn();
    // Reports a run's score to the leaderboard (it keeps the best); nothing while signed out.
    void ReportScore(long long score);

protected:
    void Awake() override;
    void Start() override;

private:
    Routine CRSignIn();
    void OnSignedIn(const std::string& error, const SignedInPlayer& player);

    int signInAttempt_ = 0;  // answers of older attempts are dropped
    bool signingIn_ = false;
    bool loginEventComplete_ = false;
    bool signedIn_ = false;
    std::string userId_;
    std::string userName_;
    static inline SingleInstance<ScoreReporter> instance_;
};

}  // namespace zorvik
