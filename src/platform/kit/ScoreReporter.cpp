#include "platform/kit/ScoreReporter.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Application.h"
#include "platform/core/World.h"

namespace zorvik {

void ScoreReporter::Awake() {
    instance_.Claim(*this);
}

void ScoreReporter::Start() {
    if (instance_.Is(*this)) SignIn();
}

void ScoreReporter::SignIn() {
    StopCoroutine("CRSignIn");
    StartCoroutine(CRSignIn(), "CRSignIn");
}

Routine ScoreReporter::CRSignIn() {
    co_await WaitForSecondsRealtime(signInDelay);
    LoadProfile();
    signedIn_ = !userId_.empty();
    loginEventComplete_ = true;
    SignInCompleted.Invoke(signedIn_);
}

void ScoreReporter::LoadProfile() {
    // The local profile: one line "<id> <name>" under the data folder, made on first use.
    std::filesystem::path path = std::filesystem::path(Application::persistentDataPath()) / "profile.txt";
    std::ifstream in(path);
    if (in >> userId_) {
        std::getline(in >> std::ws, userName_);
        if (userName_.empty()) userName_ = "Player";
        return;
    }
    std::random_device device;
    userId_ = "local-" + std::to_string(device() % 100000000u);
    userName_ = "Player";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    out << userId_ << ' ' << userName_ << '\n';
}

}  // namespace zorvik
