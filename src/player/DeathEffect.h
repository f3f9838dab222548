#pragma once
// DeathEffect: what the player sees the moment a run ends, so that no death
// looks like the character simply vanishing. A hit bursts where it landed and
// flashes the screen; a fall raises a puff where the character went down; a
// character carried out of view bursts at the edge of the screen it left by,
// and that edge glows. Every effect is over before the game-over screen comes.

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "player/DeathCause.h"

namespace zorvik {

class Camera;
class Image;
class ParticleSystem;

class DeathEffect : public Behaviour {
    ZV_COMPONENT(DeathEffect)
public:
    // ---- Set in the scene (any may be missing; its part of the effect is left out) ----
    Ref<ParticleSystem> hitBurst;   // where a bullet, a trap or a hazard struck
    Ref<ParticleSystem> fallPuff;   // where the character went over the edge
    Ref<ParticleSystem> edgeBurst;  // inside the screen edge a carried character left by
    Ref<Image> flash;               // covers the field for a moment on a hit
    Ref<Image> leftEdge, rightEdge; // glow along the edge a character was carried out of
    Color flashColor{1.0f, 0.3f, 0.22f, 0.55f};
    Color edgeColor{1.0f, 0.32f, 0.24f, 0.8f};
    float flashSeconds = 0.45f;
    float edgeSeconds = 0.9f;
    // How far inside the view the edge burst stands, as a share of the screen width.
    float edgeInset = 0.07f;

    // The longest of the effects: the game-over screen comes 1.5 s after the run
    // ends and 2 s after a hit, so none is cut short.
    static constexpr float kLongestSeconds = 1.0f;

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
    void OnDisable() override;

private:
    void Burst(const Ref<ParticleSystem>& particles, Vector3 position);
    void Fade(const Ref<Image>& image, Color color, float seconds, std::string_view routine);
    Routine CRFade(Ref<Image> image, Color color, float seconds);
};

}  // namespace zorvik
