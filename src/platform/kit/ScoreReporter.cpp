/*
 * Signs the player in after a real-time delay and submits scores only while signed in. Each SignIn
 * call restarts the delay, and OnSignedIn records the answer before raising SignInCompleted.
 */
#include "platform/kit/ScoreReporter.h"

#include "platform/core/World.h"

namespace zorvik {

void ScoreReporter::Awake() {
    instance_.Claim(*this);
}

void ScoreReporter::Start() {
    if (instance_.Is(*this)) SignIn();
}

void ScoreReporter::SignIn() {
    signingIn_ = true;
    StopCoroutine("CRSignIn");
    StartCoroutine(CRSignIn(), "CRSignIn");
}

Routine ScoreReporter::CRSignIn() {
    co_await WaitForSecondsRealtime(signInDelay);
    const int attempt = ++signInAttempt_;
    // The answer may come after this object is gone or a newer attempt has begun, so the callback
    // checks a Ref and its own attempt number.
    Ref<ScoreReporter> self(this);
    GameServices::Current().SignIn([self, attempt](const std::string& error, const SignedInPlayer& player) {
        if (ScoreReporter* reporter = self.Get(); reporter && reporter->signInAttempt_ == attempt)
            reporter->OnSignedIn(error, player);
    });
}

void ScoreReporter::OnSignedIn(const std::string& error, const SignedInPlayer& player) {
    signingIn_ = false;
    // An answer without an error but with an empty player id still counts as a failed sign-in.
    signedIn_ = error.empty() && !player.id.empty();
    if (signedIn_) {
        userId_ = player.id;
        userName_ = player.name;
    }
    loginEventComplete_ = true;
    SignInCompleted.Invoke(signedIn_);
}

void ScoreReporter::ReportScore(long long score) {
    if (!signedIn_ || score < 0) return;
    GameServices::Current().SubmitScore(leaderboardName, score, nullptr);
}

}  // namespace zorvik
