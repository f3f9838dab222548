/*
 * A reported failure raises the strip and starts a countdown, which Update runs down before hiding
 * the strip again. Update also hands over failures of background writes, so this component has to
 * stay active even while the strip is hidden.
 */
#include "ui/screens/SaveFailedNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SaveFailures.h"
#include "platform/ui/Text.h"

namespace zorvik {

void SaveFailedNotice::OnEnable() { SaveFailures::OnReported.Add(this, &SaveFailedNotice::OnSaveFailed); }

void SaveFailedNotice::OnDisable() { SaveFailures::OnReported.Remove(this, &SaveFailedNotice::OnSaveFailed); }

bool SaveFailedNotice::shown() const {
    const GameObject* strip = notice.Get();
    return strip && strip->activeSelf();
}

void SaveFailedNotice::OnSaveFailed(const std::string& what) {
    lastFailure_ = what;
    if (Text* t = detail.Get()) t->SetText(kDetail);
    if (GameObject* strip = notice.Get()) strip->SetActive(true);
    // A further failure while the strip is up restarts the full time.
    remaining_ = ShowTime;
}

void SaveFailedNotice::Update() {
    // A write handed to the background is told here, at the latest a frame after it failed.
    PlayerPrefs::DeliverWriteFailures();
    // Stays at or below zero after the countdown, so the strip is switched off just once.
    if (remaining_ <= 0) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ > 0) return;
    if (GameObject* strip = notice.Get()) strip->SetActive(false);
}

}  // namespace zorvik
