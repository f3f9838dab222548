/*
 * Builds a template object for each character of the catalogue: a tree of blocks with an animator,
 * a shadow, sounds and a filled-in Character component. BuildCharacterTemplates walks the
 * categories and calls BuildCharacterTemplate for each model that has no template yet. The clips
 * find the limbs by path, so the names in GroupPath and the tree built further down must agree.
 * Idle controllers are cached by motion name and kept, while voice clips are made on first request
 * and cached only as long as something holds them.
 */
#include "content/CharacterModels.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "content/CharacterVoices.h"
#include "content/TemplateBlocks.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "progression/Character.h"

namespace zorvik {

namespace {

using P = AnimProperty;

// These paths are relative to the template's root and must match the objects
// BuildCharacterTemplate creates: Body, then Pose, then a limb named by PartGroupName. The Body
// group maps to Pose, one level below the object called Body.
const char* GroupPath(PartGroup g) {
    switch (g) {
        case PartGroup::Body: return "Body/Pose";
        case PartGroup::Head: return "Body/Pose/Head";
        case PartGroup::ArmL: return "Body/Pose/ArmL";
        case PartGroup::ArmR: return "Body/Pose/ArmR";
        case PartGroup::LegL: return "Body/Pose/LegL";
        case PartGroup::LegR: return "Body/Pose/LegR";
        case PartGroup::Top: return "Body/Pose/Top";
    }
    return "Body/Pose";
}

// A looping three-key swing of one property: rest, peak at the middle, rest.
void Swing(AnimationClip& c, PartGroup g, P property, float length, Vector3 rest, Vector3 peak) {
    // The first and last keys are equal, so the loop closes without a jump.
    c.AddKey(GroupPath(g), property, 0, rest).AddKey(GroupPath(g), property, length / 2, peak).AddKey(GroupPath(g), property, length, rest);
}
// Back and forth between two values: a, b, a' (= -a around zero), b, a.
void Rock(AnimationClip& c, PartGroup g, P property, float length, Vector3 a) {
    // With length 1 and a = 6 the keys are 0 at 0, 6 at 0.25, 0 at 0.5, -6 at 0.75 and 0 at 1. It
    // starts and ends at rest, which also lets two limbs run in opposite phase by negating a.
    const char* path = GroupPath(g);
    c.AddKey(path, property, 0, Vector3::zero())
        .AddKey(path, property, length * 0.25f, a)
        .AddKey(path, property, length * 0.5f, Vector3::zero())
        .AddKey(path, property, length * 0.75f, a * -1.0f)
        .AddKey(path, property, length, Vector3::zero());
}

// The branches must cover the names in IdleMotionNames(), which is what the catalogue is checked
// against. A name with no branch here gets a clip without keys, so the model would stand still. In
// each branch the clip's length has to equal the length given to its swings, or the loop cuts them
// short or pauses.
std::shared_ptr<AnimationClip> IdleClip(const std::string& idle) {
    using G = PartGroup;
    auto c = std::make_shared<AnimationClip>(kCharacterIdleState, 1.0f, true);
    if (idle == "bob") {
        c->SetLength(1.0f);
        Swing(*c, G::Body, P::LocalPosition, 1.0f, {0, 0, 0}, {0, 0.05f, 0});
        Rock(*c, G::ArmL, P::LocalEulerAngles, 1.0f, {0, 0, 6});
        Rock(*c, G::ArmR, P::LocalEulerAngles, 1.0f, {0, 0, 6});
    } else if (idle == "sway") {
        c->SetLength(1.6f);
        // The head hangs under the pose, so its turn adds to the body's: 5 and -6 leave it at -1
        // degree, almost level while the body leans.
        Rock(*c, G::Body, P::LocalEulerAngles, 1.6f, {0, 0, 5});
        Rock(*c, G::Head, P::LocalEulerAngles, 1.6f, {0, 0, -6});
    } else if (idle == "wave") {
        c->SetLength(2.0f);
        const char* arm = GroupPath(G::ArmR);
        // The arm is back at rest at 1.7 of 2 seconds, which leaves a short pause before the next
        // wave.
        c->AddKey(arm, P::LocalEulerAngles, 0, {0, 0, 0})
            .AddKey(arm, P::LocalEulerAngles, 0.3f, {0, 0, 150})
            .AddKey(arm, P::LocalEulerAngles, 0.55f, {0, 0, 120})
            .AddKey(arm, P::LocalEulerAngles, 0.8f, {0, 0, 150})
            .AddKey(arm, P::LocalEulerAngles, 1.05f, {0, 0, 120})
            .AddKey(arm, P::LocalEulerAngles, 1.3f, {0, 0, 150})
            .AddKey(arm, P::LocalEulerAngles, 1.7f, {0, 0, 0});
        Swing(*c, G::Body, P::LocalPosition, 2.0f, {0, 0, 0}, {0, 0.03f, 0});
    } else if (idle == "walk" || idle == "march") {
        // Walk swings the legs 20 degrees and the arms 16 (0.8 of that) in 0.8 seconds; march
        // swings 28 and 22.4 in 0.6. Each arm goes against the leg on its own side.
        float len = idle == "march" ? 0.6f : 0.8f, leg = idle == "march" ? 28.0f : 20.0f;
        c->SetLength(len);
        Rock(*c, G::LegL, P::LocalEulerAngles, len, {leg, 0, 0});
        Rock(*c, G::LegR, P::LocalEulerAngles, len, {-leg, 0, 0});
        Rock(*c, G::ArmL, P::LocalEulerAngles, len, {-leg * 0.8f, 0, 0});
        Rock(*c, G::ArmR, P::LocalEulerAngles, len, {leg * 0.8f, 0, 0});
        const char* body = GroupPath(G::Body);
        // Two rises in each cycle, at a quarter and three quarters, the moments when the legs are
        // furthest apart.
        c->AddKey(body, P::LocalPosition, 0, {0, 0, 0})
            .AddKey(body, P::LocalPosition, len * 0.25f, {0, 0.04f, 0})
            .AddKey(body, P::LocalPosition, len * 0.5f, {0, 0, 0})
            .AddKey(body, P::LocalPosition, len * 0.75f, {0, 0.04f, 0})
            .AddKey(body, P::LocalPosition, len, {0, 0, 0});
    } else if (idle == "hover") {
        c->SetLength(2.0f);
        // Rests at 0.05 and not at 0, so the model stays off the ground through the whole loop.
        Swing(*c, G::Body, P::LocalPosition, 2.0f, {0, 0.05f, 0}, {0, 0.2f, 0});
        Rock(*c, G::Body, P::LocalEulerAngles, 2.0f, {0, 0, 4});
    } else if (idle == "rumble") {
        // An engine ticking over: small quick shakes.
        c->SetLength(0.24f);
        const char* body = GroupPath(G::Body);
        c->AddKey(body, P::LocalPosition, 0, {0, 0, 0})
            .AddKey(body, P::LocalPosition, 0.06f, {0, 0.018f, 0})
            .AddKey(body, P::LocalPosition, 0.12f, {0, 0, 0})
            .AddKey(body, P::LocalPosition, 0.18f, {0, 0.012f, 0})
            .AddKey(body, P::LocalPosition, 0.24f, {0, 0, 0});
        Rock(*c, G::Top, P::LocalEulerAngles, 0.24f, {0, 0, 1.5f});
    } else if (idle == "spin") {
        c->SetLength(0.5f);
        // A full turn ends in the orientation it began with, so the loop shows no seam: two turns
        // a second about the upright axis.
        c->AddKey(GroupPath(G::Top), P::LocalEulerAngles, 0, {0, 0, 0}).AddKey(GroupPath(G::Top), P::LocalEulerAngles, 0.5f, {0, 360, 0});
        Swing(*c, G::Body, P::LocalPosition, 0.5f, {0, 0.02f, 0}, {0, 0.05f, 0});
    } else if (idle == "propel") {
        // A propeller turning at the nose while the craft floats.
        c->SetLength(0.3f);
        c->AddKey(GroupPath(G::Top), P::LocalEulerAngles, 0, {0, 0, 0}).AddKey(GroupPath(G::Top), P::LocalEulerAngles, 0.3f, {0, 0, 360});
        Swing(*c, G::Body, P::LocalPosition, 0.3f, {0, 0.04f, 0}, {0, 0.06f, 0});
    } else if (idle == "shamble") {
        c->SetLength(2.2f);
        // Body and head lean the same way here, 7 and 10 degrees adding up, while the arms swing
        // in opposite phase.
        Rock(*c, G::Body, P::LocalEulerAngles, 2.2f, {0, 0, 7});
        Rock(*c, G::Head, P::LocalEulerAngles, 2.2f, {8, 0, 10});
        Rock(*c, G::ArmL, P::LocalEulerAngles, 2.2f, {10, 0, 0});
        Rock(*c, G::ArmR, P::LocalEulerAngles, 2.2f, {-10, 0, 0});
    } else if (idle == "pulse") {
        c->SetLength(0.8f);
        // Widens by 7% as it flattens by 7%. Pose has its origin at y = 0, where the feet stand,
        // so they stay on the ground.
        Swing(*c, G::Body, P::LocalScale, 0.8f, {1, 1, 1}, {1.07f, 0.93f, 1.07f});
    } else if (idle == "flap") {
        c->SetLength(0.45f);
        // The arms turn by opposite signs so that both move outward together, and the body is at
        // its highest when they reach 35 degrees.
        Swing(*c, G::ArmL, P::LocalEulerAngles, 0.45f, {0, 0, 0}, {0, 0, -35});
        Swing(*c, G::ArmR, P::LocalEulerAngles, 0.45f, {0, 0, 0}, {0, 0, 35});
        Swing(*c, G::Body, P::LocalPosition, 0.45f, {0, 0.08f, 0}, {0, 0.16f, 0});
    }
    return c;
}

// One controller per idle motion, shared by every character that names it.
std::shared_ptr<const AnimatorController> IdleController(const std::string& idle) {
    // The map owns its controllers until the process ends. Only the idle clip differs between
    // them; the jump and cheer clips have the same keys in each.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> made;
    if (auto it = made.find(idle); it != made.end()) return it->second;
    auto jump = std::make_shared<AnimationClip>("Jump", 0.12f, false);
    // Arms thrown up and legs tucked while the model is in the air.
    jump->AddKey(GroupPath(PartGroup::ArmL), P::LocalEulerAngles, 0, {0, 0, 0})
        .AddKey(GroupPath(PartGroup::ArmL), P::LocalEulerAngles, 0.12f, {0, 0, -140})
        .AddKey(GroupPath(PartGroup::ArmR), P::LocalEulerAngles, 0, {0, 0, 0})
        .AddKey(GroupPath(PartGroup::ArmR), P::LocalEulerAngles, 0.12f, {0, 0, 140})
        .AddKey(GroupPath(PartGroup::LegL), P::LocalEulerAngles, 0.12f, {-25, 0, 0})
        .AddKey(GroupPath(PartGroup::LegR), P::LocalEulerAngles, 0.12f, {25, 0, 0});
    auto cheer = std::make_shared<AnimationClip>(kCharacterCheerState, 0.8f, false);
    const char* pose = GroupPath(PartGroup::Body);
    // The turn reaches 360 at 0.6 and is held there by the last key at 0.8, while the hop lands at
    // 0.6 and the arms are down by 0.7. The clip therefore ends in the rest pose, and going over
    // to idle shows no jump.
    cheer->AddKey(pose, P::LocalEulerAngles, 0, {0, 0, 0})
        .AddKey(pose, P::LocalEulerAngles, 0.6f, {0, 360, 0})
        .AddKey(pose, P::LocalPosition, 0, {0, 0, 0})
        .AddKey(pose, P::LocalPosition, 0.3f, {0, 0.3f, 0})
        .AddKey(pose, P::LocalPosition, 0.6f, {0, 0, 0})
        .AddKey(GroupPath(PartGroup::ArmL), P::LocalEulerAngles, 0.2f, {0, 0, -150})
        .AddKey(GroupPath(PartGroup::ArmL), P::LocalEulerAngles, 0.7f, {0, 0, 0})
        .AddKey(GroupPath(PartGroup::ArmR), P::LocalEulerAngles, 0.2f, {0, 0, 150})
        .AddKey(GroupPath(PartGroup::ArmR), P::LocalEulerAngles, 0.7f, {0, 0, 0})
        .AddKey(pose, P::LocalEulerAngles, 0.8f, {0, 360, 0});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Running_Jump", AnimatorParameterType::Bool);
    c->AddParameter("Jump_b", AnimatorParameterType::Bool);
    c->AddState(kCharacterIdleState, IdleClip(idle));
    c->AddState("Jump", jump);
    c->AddState(kCharacterCheerState, cheer);
    // Two separate transitions, so either flag alone starts the jump. The way back carries both
    // conditions on one transition and waits until both flags are off.
    c->AddTransition(kCharacterIdleState, "Jump").If("Running_Jump");
    c->AddTransition(kCharacterIdleState, "Jump").If("Jump_b");
    c->AddTransition("Jump", kCharacterIdleState).IfNot("Running_Jump").IfNot("Jump_b");
    c->AddTransition(kCharacterCheerState, kCharacterIdleState).ExitTime(1.0f);
    made.emplace(idle, c);
    return c;
}

// Body, Head and Top have no opposite side, so both copies of a mirrored part stay in the same
// group.
PartGroup Mirrored(PartGroup g) {
    switch (g) {
        case PartGroup::ArmL: return PartGroup::ArmR;
        case PartGroup::ArmR: return PartGroup::ArmL;
        case PartGroup::LegL: return PartGroup::LegR;
        case PartGroup::LegR: return PartGroup::LegL;
        default: return g;
    }
}

// The pivot a limb turns about: shoulders and hips at the top of their parts,
// the neck at the bottom of the head, a rotor at its centre. Mirrored copies count.
Vector3 Pivot(const CharacterSpec& model, PartGroup g) {
    // The bounds start inverted so that the first box replaces both of them. The box of a part
    // comes from its position and size alone; its rotation is not counted.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool any = false;
    auto take = [&](Vector3 at, Vector3 size) {
        Vector3 half = size * 0.5f;
        lo = {std::min(lo.x, at.x - half.x), std::min(lo.y, at.y - half.y), std::min(lo.z, at.z - half.z)};
        hi = {std::max(hi.x, at.x + half.x), std::max(hi.y, at.y + half.y), std::max(hi.z, at.z + half.z)};
        any = true;
    };
    for (const CharacterPart& p : model.parts) {
        if (p.group == g) take(p.position, p.size);
        // A mirrored arm part of ArmL counts towards ArmR as well, so a limb made only of mirrored
        // copies still gets a pivot.
        if (p.mirror && Mirrored(p.group) == g) take({-p.position.x, p.position.y, p.position.z}, p.size);
    }
    // Without this a group with no parts would return the inverted starting bounds.
    if (!any) return Vector3::zero();
    Vector3 mid = (lo + hi) * 0.5f;
    switch (g) {
        // A head at y = 0.8 with height 0.4 spans 0.6 to 1.0 and turns about 0.6; an arm with the
        // same span would turn about 1.0.
        case PartGroup::Head: return {mid.x, lo.y, mid.z};
        case PartGroup::ArmL: case PartGroup::ArmR: case PartGroup::LegL: case PartGroup::LegR: return {mid.x, hi.y, mid.z};
        default: return mid;
    }
}

void AddPart(Transform& parent, Vector3 pivot, const CharacterPart& p, Vector3 at, Vector3 rotation, const std::string& name) {
    // The group already stands at the pivot, so subtracting it puts the part where it was
    // authored: at 0.8 under a pivot of 0.6 gives a local 0.2.
    GameObject& go = TemplateBlock(parent, name, at - pivot, p.size, p.color, p.shape);
    if (rotation != Vector3::zero()) go.transform().SetLocalEulerAngles(rotation);
    if (p.glow) {
        Material& m = go.GetComponent<MeshRenderer>()->material();
        m.emissionColor = Color(p.color.r * 0.7f, p.color.g * 0.7f, p.color.b * 0.7f, 1);
    }
}

std::string ClipName(const CharacterSpec& model, bool up) { return model.name + (up ? "_upjump" : "_jump"); }

// A character's voice is made the first time it is asked for (the player's own when its
// model is put on, another when the character screen plays it): a launch hears a few of
// the catalogue's voices, and all of them made at start were most of the sound's memory.
// Clips depend only on the voice, its pitch and the kind of hop, so characters that share
// those share one clip, named after the first of them to be heard.
AudioClipRef VoiceClip(const CharacterVoice& v, bool up, const std::string& clipName) {
    using VoiceKey = std::tuple<std::string, float, bool>;
    // Held while a clip is made too, so two threads asking for the same voice cannot both
    // synthesise it.
    static std::mutex mutex;
    static std::map<VoiceKey, std::weak_ptr<const AudioClip>> made;
    std::lock_guard lock(mutex);
    // The cache holds weak pointers: when the last user lets a clip go it is freed, and the next
    // request makes it again. Volume is left out of the key because VoiceSound puts it on the
    // sound, so characters that differ only in loudness share a clip.
    std::weak_ptr<const AudioClip>& slot = made[VoiceKey{v.voice, v.pitch, up}];
    AudioClipRef clip = slot.lock();
    // The strong pointer is assigned first; the weak slot alone would let the new clip go at once.
    if (!clip) slot = clip = SynthesizeVoice(v, up, clipName);
    return clip;
}

SoundManager::Sound VoiceSound(const CharacterSpec& model, const CharacterVoice& v, bool up) {
    SoundManager::Sound s;
    s.name = ClipName(model, up);
    // The maker runs later, when model and v may be gone, so it captures the voice and the name by
    // value.
    SoundLibrary::AddMaker(s.name, [v, up, name = s.name] { return VoiceClip(v, up, name); });
    s.volume = v.volume;
    return s;
}

}  // namespace

const std::vector<std::string>& IdleMotionNames() {
    static const std::vector<std::string> names = {"bob",   "sway",   "wave",    "walk",  "march", "hover",
                                                   "rumble", "spin",  "propel",  "shamble", "pulse", "flap"};
    return names;
}

// BuildCharacterTemplates finds existing templates by this name, so creation and lookup must both
// go through here.
std::string CharacterTemplateName(const std::string& name) { return "Character_" + name; }

// The tree is root, Body, Pose, then the limbs. The clips in this file animate Pose and what is
// below it, which leaves the transforms of root and Body for others to move.
GameObject& BuildCharacterTemplate(const CharacterSpec& model) {
    World& world = World::Current();
    GameObject& root = world.CreateTemplate(CharacterTemplateName(model.name));
    Transform& t = root.transform();
    GameObject& body = world.CreateTemplate("Body");
    body.transform().SetParent(&t, false);
    GameObject& pose = world.CreateTemplate("Pose");
    pose.transform().SetParent(&body.transform(), false);

    // A null entry means the group has no object yet. Body is entered straight away as Pose, so
    // its pivot is never computed and stays zero.
    std::array<Transform*, kPartGroupCount> groups{};
    std::array<Vector3, kPartGroupCount> pivots{};
    groups[static_cast<std::size_t>(PartGroup::Body)] = &pose.transform();
    // Makes a group's object the first time a part or a mirrored copy needs it, and stores its
    // pivot in the same step.
    auto group = [&](PartGroup g) -> Transform& {
        auto i = static_cast<std::size_t>(g);
        if (!groups[i]) {
            GameObject& go = world.CreateTemplate(std::string(PartGroupName(g)));
            go.transform().SetParent(&pose.transform(), false);
            pivots[i] = Pivot(model, g);
            go.transform().SetLocalPosition(pivots[i]);
            groups[i] = &go.transform();
        }
        return *groups[i];
    };
    for (const CharacterPart& p : model.parts) {
        PartGroup g = p.group;
        // Must come before the AddPart call as a statement of its own, because it fills the pivot
        // that the call reads. Inside the argument list the pivot could be copied while still
        // zero.
        Transform& parent = group(g);
        AddPart(parent, pivots[static_cast<std::size_t>(g)], p, p.position, p.rotation, p.name);
        if (!p.mirror) continue;
        PartGroup m = Mirrored(g);
        Transform& mirrorParent = group(m);
        Vector3 at{-p.position.x, p.position.y, p.position.z};
        // A reflection in x keeps the turn about x and reverses the other two: [10, 20, 30]
        // becomes [10, -20, -30].
        Vector3 rot{p.rotation.x, -p.rotation.y, -p.rotation.z};
        AddPart(mirrorParent, pivots[static_cast<std::size_t>(m)], p, at, rot, p.name + "_M");
    }

    // The shadow is as wide as the model's footprint.
    float w = 0.3f, d = 0.3f;
    // Twice the furthest reach from the centre: a part at x = 0.3 that is 0.2 wide gives 0.8.
    // Taking the absolute position covers mirrored copies without visiting them.
    for (const CharacterPart& p : model.parts) {
        w = std::max(w, 2 * (std::abs(p.position.x) + p.size.x / 2));
        d = std::max(d, 2 * (std::abs(p.position.z) + p.size.z / 2));
    }
    // Hangs under the root and not under Pose, so it stays on the ground while the model bobs. Its
    // sides are 0.9 of the footprint, which is capped at 1.2: 0.8 gives 0.72, and nothing exceeds
    // 1.08.
    GameObject& shadow = TemplateBlock(t, "Shadow", {0, 0.012f, 0}, {std::min(w, 1.2f) * 0.9f, 0.01f, std::min(d, 1.2f) * 0.9f},
                                       Color(0, 0, 0, 0.35f));
    shadow.GetComponent<MeshRenderer>()->material().shader = ShaderKind::Unlit;

    root.AddComponent<Animator>().SetController(IdleController(model.idle));
    auto& c = root.AddComponent<Character>();
    c.characterName = model.name;
    c.displayName = model.displayName;
    c.jump_sound.push_back(VoiceSound(model, model.jump, false));
    c.upjump_sound.push_back(VoiceSound(model, model.upjump, true));
    c.price = model.price;
    c.isFree = model.isFree;
    c.OnlyInAchievement = model.OnlyInAchievement;
    // These two must name states that IdleController adds, which is why both places use the same
    // constants.
    c.startAnimator = kCharacterCheerState;
    c.playIdleAnimator = kCharacterIdleState;
    c.rotation = model.rotation;
    c.targetOffsetX = model.targetOffsetX;
    c.targetOffsetY = model.targetOffsetY;
    c.cameraFOV = model.cameraFOV;
    c.cameraDisatance = model.cameraDisatance;
    return root;
}

// Keeps the order of the catalogue. A template that already exists under the name is reused as it
// stands, so a second call makes no duplicates but does not pick up a changed spec either.
std::vector<CharacterData> BuildCharacterTemplates(const std::vector<CharacterCategorySpec>& catalogue) {
    std::vector<CharacterData> data;
    data.reserve(catalogue.size());
    for (const CharacterCategorySpec& category : catalogue) {
        CharacterData d;
        d.category = category.category;
        for (const CharacterSpec& model : category.characters) {
            GameObject* t = World::Current().FindTemplate(CharacterTemplateName(model.name));
            d.characters.emplace_back(t ? *t : BuildCharacterTemplate(model));
        }
        data.push_back(std::move(d));
    }
    return data;
}

}  // namespace zorvik
