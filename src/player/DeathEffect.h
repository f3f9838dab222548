#pragma once
// DeathEffect: what the player sees the moment a run ends, so that no death
// looks like the character simply vanishing. A hit bursts where it landed and
// flashes the screen; a fall raises a puff where the character went down; a
// character carried out of view bursts at the edge of the screen it left by,
// and that edge glows. A caption over the field says what happened. Every part
// is over before the game-over screen comes.

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "player/DeathCause.h"

namespace zorvik {

class Camera;
class Graphic;
class Image;
class ParticleSystem;
class Text;

class DeathEffect : public Behaviour {
    ZV_COMPONENT(DeathEffect)
public:
    // ---- Set in the scene (any may be missing; its part of the effect is left out) ----
    Ref<ParticleSystem> hitBurst;   // where a bullet, a trap or a hazard struck
    Ref<ParticleSystem> fallPuff;   // where the character went over the edge
    Ref<ParticleSystem> edgeBurst;  // inside the screen edge a carried character left by
    Ref<Image> flash;               // covers the field for a moment on a hit
    Ref<Image> leftEdge, rightEdge; // glow along the edge a character was carried out of
    Ref<Text> caption;              // over the field: what ended the run
    std::array<std::string, kDeathCauseCount> captionTexts;  // by DeathCause; authored
    Color flashColor{1.0f, 0.3f, 0.22f, 0.55f};
    Color edgeColor{1.0f, 0.32f, 0.24f, 0.8f};
    float flashSeconds = 0.45f;
    float edgeSeconds = 0.9f;
    float captionSeconds = 1.35f;
    // How far inside the view the edge burst stands, as a share of the screen width.
    float edgeInset = 0.07f;

    // The game-over screen comes 1.5 s after the run ends (2 s after a hit): every
    // part of the effect lasts less, so none is cut short or left over the menu.

    // Shows the effect of `cause` for a character at `position`; None shows nothing.
    void Play(DeathCause cause, Vector3 position);
    // Takes every part of the effect away at once (a continue, a new run).
    void Stop();
    // Some part of the effect is still on the screen.
    bool IsPlaying() const;

    // Where the edge burst stands for a character at `position`: the point of the
    // same screen height and depth moved inside the nearer side edge, and which
    // side that is (true for the left). Pure, so it is tested without a window.
    static Vector3 EdgePoint(const Camera& camera, Vector3 position, float screenWidth, float inset, bool& left);

protected:
    // The particles and the caption get their room ahead: a death in a run allocates nothing.
    void Start() override;
    void OnDisable() override;

private:
    void Burst(const Ref<ParticleSystem>& particles, Vector3 position);
    // Shows `graphic` in `color` and fades it out over `seconds`, at full strength
    // for the first `hold` share of them.
    void Fade(Graphic* graphic, Color color, float seconds, float hold, std::string_view routine);
    Routine CRFade(Ref<Graphic> graphic, Color color, float seconds, float hold);
};

}  // namespace zorvik
