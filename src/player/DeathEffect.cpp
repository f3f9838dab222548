/*
 * Turns a cause of death into timed visuals and clears them away again. Play starts the caption,
 * then picks by cause a particle burst and, for a hit or an exit from view, a fading image. Each
 * fade is a named coroutine that shows its graphic, dims it frame by frame and hides it at the
 * end. The graphics' active flags are therefore the shared state: the fades and Stop clear them,
 * and IsPlaying reads them.
 */
#include "player/DeathEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zorvik {

const char* DeathCauseName(DeathCause cause) {
    switch (cause) {
        case DeathCause::None: return "None";
        case DeathCause::Bullet: return "Bullet";
        case DeathCause::Trap: return "Trap";
        case DeathCause::Hazard: return "Hazard";
        case DeathCause::Fall: return "Fall";
        case DeathCause::OutOfView: return "OutOfView";
    }
    // Reached only by a value outside the enum, such as one cast from a stray integer.
    return "Unknown";
}

void DeathEffect::Play(DeathCause cause, Vector3 position) {
    if (cause == DeathCause::None) return;
    if (Text* line = caption.Get()) {
        // The cause is the index, so the enum must stay contiguous from 0 and kDeathCauseCount
        // must grow with it.
        const std::string& text = captionTexts[static_cast<std::size_t>(cause)];
        if (!text.empty()) {
            line->SetText(text);
            // Alpha is forced to 1 because a caption interrupted in mid-fade still has its dimmed
            // colour. With a hold of 0.7, 1.35 s gives about 0.95 s at full strength and 0.4 s of
            // fading.
            Fade(line, line->color().WithAlpha(1), captionSeconds, 0.7f, "FadeCaption");
        }
    }
    switch (cause) {
        case DeathCause::None: return;
        case DeathCause::Bullet:
        case DeathCause::Trap:
        case DeathCause::Hazard:
            Burst(hitBurst, position);
            Fade(flash.Get(), flashColor, flashSeconds, 0, "FadeFlash");
            return;
        case DeathCause::Fall: Burst(fallPuff, position); return;
        case DeathCause::OutOfView: {
            Camera* camera = Camera::main();
            if (!camera) return;
            bool left = false;
            Burst(edgeBurst, EdgePoint(*camera, position, static_cast<float>(Screen::width()), edgeInset, left));
            // EdgePoint has set `left` in the statement before, so the two must stay in this
            // order. Each edge has its own routine name, so a fade on one does not stop a fade on
            // the other.
            Fade((left ? leftEdge : rightEdge).Get(), edgeColor, edgeSeconds, 0, left ? "FadeLeftEdge" : "FadeRightEdge");
            return;
        }
    }
}

void DeathEffect::Stop() {
    // The fades end first; otherwise they would go on recolouring graphics that are already
    // hidden.
    StopAllCoroutines();
    for (const Ref<ParticleSystem>* p : {&hitBurst, &fallPuff, &edgeBurst})
        if (ParticleSystem* particles = p->Get()) {
            particles->Stop(ParticleStopBehavior::StopEmittingAndClear);
            particles->gameObject().SetActive(false);
        }
    for (const Ref<Image>* i : {&flash, &leftEdge, &rightEdge})
        if (Image* image = i->Get()) image->gameObject().SetActive(false);
    if (Text* line = caption.Get()) line->gameObject().SetActive(false);
}

bool DeathEffect::IsPlaying() const {
    for (const Ref<ParticleSystem>* p : {&hitBurst, &fallPuff, &edgeBurst})
        if (const ParticleSystem* particles = p->Get();
            particles && particles->gameObject().activeInHierarchy() && !particles->isStopped())
            return true;
    for (const Ref<Image>* i : {&flash, &leftEdge, &rightEdge})
        if (const Image* image = i->Get(); image && image->gameObject().activeSelf()) return true;
    return caption && caption->gameObject().activeSelf();
}

// With a width of 1000 and an inset of 0.07 the margin is 70: a character at x = -200 gives 70 and
// left, one at 1300 gives 930 and right. Exactly half the width counts as right. The inset must
// not exceed 0.5, or the clamp's bounds would cross.
Vector3 DeathEffect::EdgePoint(const Camera& camera, Vector3 position, float screenWidth, float inset, bool& left) {
    Vector3 screen = camera.WorldToScreenPoint(position);
    left = screen.x < screenWidth * 0.5f;
    float margin = screenWidth * inset;
    screen.x = std::clamp(screen.x, margin, screenWidth - margin);
    return camera.ScreenToWorldPoint(screen);
}

void DeathEffect::Start() {
    for (const Ref<ParticleSystem>* p : {&hitBurst, &fallPuff, &edgeBurst})
        if (ParticleSystem* particles = p->Get()) particles->Prepare();
    std::size_t longest = 0;
    for (const std::string& text : captionTexts) longest = std::max(longest, text.size());
    if (Text* line = caption.Get()) line->ReserveText(longest);
}

void DeathEffect::OnDisable() { Stop(); }

void DeathEffect::Burst(const Ref<ParticleSystem>& particles, Vector3 position) {
    ParticleSystem* p = particles.Get();
    if (!p) return;
    p->gameObject().SetActive(true);
    p->transform().SetPosition(position);
    // Particles left from an earlier burst are cleared, so a repeat starts afresh at the new
    // position.
    p->Stop(ParticleStopBehavior::StopEmittingAndClear);
    p->Play();
}

void DeathEffect::Fade(Graphic* graphic, Color color, float seconds, float hold, std::string_view routine) {
    if (!graphic) return;
    // Two fades of one graphic would overwrite each other's colour every frame, so the newer one
    // replaces the older.
    StopCoroutine(routine);
    StartCoroutine(CRFade(Ref<Graphic>(*graphic), color, seconds, hold), routine);
}

// Holds a Ref and tests it after each wait, since the graphic may be destroyed between frames.
Routine DeathEffect::CRFade(Ref<Graphic> graphic, Color color, float seconds, float hold) {
    graphic->SetColor(color);
    graphic->gameObject().SetActive(true);
    // Up at once, then out: a flash is read by its first frame.
    for (float elapsed = 0; elapsed < seconds; elapsed += Time::deltaTime()) {
        if (!graphic) co_return;
        float t = elapsed / seconds;
        // The division is safe from zero: t stays below 1, so this branch is taken only when
        // `hold` is below 1 too. With a hold of 0.7, t = 0.85 gives 0.5, which is squared below to
        // a quarter of the alpha.
        float out = t <= hold ? 1.0f : (1 - t) / (1 - hold);
        graphic->SetColor(color.WithAlpha(color.a * out * out));
        co_await NextFrame();
    }
    if (graphic) {
        graphic->SetColor(color);
        graphic->gameObject().SetActive(false);
    }
}

}  // namespace zorvik
