/*
 * Paints the achievement badges in code, as square textures with no image files behind them. Each
 * motif is a function that says whether a point lies inside it, built from polygon, circle and box
 * tests. Draw walks the pixels, turns each into a point and asks a paint function for its colour.
 * Achieved looks its motif up in the table and paints a new texture on each call, while Locked
 * takes its texture from TextureLibrary under a fixed name.
 */
#include "content/AchievementIcons.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/render/TextureLibrary.h"

namespace zorvik::AchievementIcons {
namespace {

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;
const Color kClear{0, 0, 0, 0};

// A shape: true where the point (x right, y down, both -1..1) is inside.
using Shape = std::function<bool(float, float)>;

// Counts the edges crossed by a ray going right from the point; an odd count means inside. The
// list must not be empty, as prev starts at its last point to close the outline. For "play" at (0,
// 0) the ray crosses one edge, at x = 0.55, so the point is inside.
bool InPolygon(float x, float y, std::initializer_list<std::array<float, 2>> points) {
    bool inside = false;
    const std::array<float, 2>* prev = points.end() - 1;
    for (const auto& p : points) {
        // A horizontal edge has both ends on the same side of y, so the first test rejects it
        // before the division by its zero height.
        if ((p[1] > y) != ((*prev)[1] > y) && x < ((*prev)[0] - p[0]) * (y - p[1]) / ((*prev)[1] - p[1]) + p[0])
            inside = !inside;
        prev = &p;
    }
    return inside;
}

bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// Five points, the outline running between the tips and the inner corners.
bool Star(float x, float y) {
    constexpr float outer = 0.66f, inner = 0.27f;
    // Fold the point into one tenth of the turn around the centre, tip at angle 0.
    float a = std::atan2(x, -y + 0.05f);
    float r = std::sqrt(x * x + (y - 0.05f) * (y - 0.05f));
    // remainder gives the signed angle to the nearest tip, at most 36 degrees, and fabs mirrors
    // it: 80 degrees becomes 8, and 50 becomes 22. One edge then stands for all ten.
    float sector = std::fabs(std::remainder(a, 2 * kPi / 5));
    // The edge from the tip (angle 0, outer) to the inner corner (angle pi/5, inner).
    float tx = outer * std::sin(0.0f), ty = outer;
    float cx = inner * std::sin(kPi / 5), cy = inner * std::cos(kPi / 5);
    // The folded point, with the tip straight along the second axis. The centre itself gives about
    // 0.159 * -0.66 = -0.105 in the test below, which is why zero or less counts as inside.
    float px = r * std::sin(sector), py = r * std::cos(sector);
    // Inside when the point lies on the centre's side of that edge.
    return (cx - tx) * (py - ty) - (cy - ty) * (px - tx) <= 0;
}

const std::map<std::string, Shape, std::less<>>& Motifs() {
    // The transparent std::less<> lets a string_view be looked up without making a std::string.
    static const std::map<std::string, Shape, std::less<>> motifs = {
        {"arrow", [](float x, float y) { return InPolygon(x, y, {{0, -0.6f}, {0.45f, -0.1f}, {0.18f, -0.1f}, {0.18f, 0.55f}, {-0.18f, 0.55f}, {-0.18f, -0.1f}, {-0.45f, -0.1f}}); }},
        {"star", Star},
        {"crown", [](float x, float y) { return InBox(x, y, -0.5f, 0.2f, 0.5f, 0.45f) || InPolygon(x, y, {{-0.5f, 0.22f}, {-0.55f, -0.4f}, {-0.25f, -0.05f}, {0, -0.5f}, {0.25f, -0.05f}, {0.55f, -0.4f}, {0.5f, 0.22f}}); }},
        {"target", [](float x, float y) { float r = std::sqrt(x * x + y * y); return r < 0.15f || (r > 0.28f && r < 0.4f) || (r > 0.52f && r < 0.62f); }},
        {"feather", [](float x, float y) {
             float u = (x + y) * 0.7071f, v = (y - x) * 0.7071f;  // along and across the quill
             // The vane reaches 0.6 from the centre along u, and the quill runs on to -0.75, so it
             // sticks out at the upper left.
             return (u * u / 0.36f + v * v / 0.05f <= 1 && std::fabs(v) > 0.03f) || (std::fabs(v) < 0.03f && u > -0.75f && u < 0.6f); }},
        {"coin", [](float x, float y) { float r = std::sqrt(x * x + y * y); return (r < 0.58f && r > 0.45f) || InBox(x, y, -0.08f, -0.3f, 0.08f, 0.3f); }},
        {"map", [](float x, float y) { return (InCircle(x, y, 0, -0.18f, 0.38f) && !InCircle(x, y, 0, -0.18f, 0.15f)) || InPolygon(x, y, {{-0.33f, 0.0f}, {0.33f, 0.0f}, {0, 0.62f}}); }},
        {"flag", [](float x, float y) { return InBox(x, y, -0.45f, -0.6f, -0.33f, 0.6f) || InPolygon(x, y, {{-0.33f, -0.58f}, {0.55f, -0.38f}, {-0.33f, -0.05f}}); }},
        {"bolt", [](float x, float y) { return InPolygon(x, y, {{0.15f, -0.65f}, {-0.4f, 0.08f}, {-0.02f, 0.08f}, {-0.15f, 0.65f}, {0.4f, -0.1f}, {0.02f, -0.1f}}); }},
        {"eye", [](float x, float y) { bool almond = InCircle(x, y, 0, 0.5f, 0.8f) && InCircle(x, y, 0, -0.5f, 0.8f); return almond && !(InCircle(x, y, 0, 0, 0.24f) && !InCircle(x, y, 0, 0, 0.11f)); }},
        {"skull", [](float x, float y) {
             bool head = InCircle(x, y, 0, -0.12f, 0.46f) || InBox(x, y, -0.26f, 0.1f, 0.26f, 0.5f);
             // The eyes, the nose and slits between the teeth. The slits are 0.04 wide and repeat
             // every 0.13, one of them from x = -0.09 to -0.05; adding 1 keeps the fmod argument
             // positive.
             bool holes = InCircle(x, y, -0.18f, -0.1f, 0.12f) || InCircle(x, y, 0.18f, -0.1f, 0.12f) ||
                          InPolygon(x, y, {{0, 0.05f}, {0.07f, 0.18f}, {-0.07f, 0.18f}}) ||
                          (InBox(x, y, -0.2f, 0.36f, 0.2f, 0.5f) && std::fmod(x + 1.0f, 0.13f) < 0.04f);
             return head && !holes; }},
        {"gift", [](float x, float y) {
             bool box = InBox(x, y, -0.5f, -0.15f, 0.5f, 0.55f) && !(std::fabs(x) < 0.08f) && !(std::fabs(y + 0.02f) < 0.06f);
             bool bow = InCircle(x, y, -0.18f, -0.3f, 0.15f) || InCircle(x, y, 0.18f, -0.3f, 0.15f);
             return box || bow; }},
        {"play", [](float x, float y) { return InPolygon(x, y, {{-0.35f, -0.5f}, {0.55f, 0}, {-0.35f, 0.5f}}); }},
        {"shield", [](float x, float y) { return InPolygon(x, y, {{-0.5f, -0.55f}, {0.5f, -0.55f}, {0.5f, 0.0f}, {0, 0.62f}, {-0.5f, 0.0f}}) && !(std::fabs(x) < 0.07f && y > -0.4f && y < 0.35f); }},
        {"magnet", [](float x, float y) {
             // The arms and the half ring below them share the limits 0.2 and 0.5 and meet at y =
             // 0.05, the ring's centre, so they join without a step.
             float r = std::sqrt(x * x + (y - 0.05f) * (y - 0.05f));
             bool arm = y >= -0.55f && y <= 0.05f && std::fabs(x) >= 0.2f && std::fabs(x) <= 0.5f;
             return arm || (y > 0.05f && r >= 0.2f && r <= 0.5f); }},
        {"person", [](float x, float y) { return InCircle(x, y, 0, -0.3f, 0.24f) || (InCircle(x, y, 0, 0.55f, 0.5f) && y < 0.55f && y > 0.05f); }},
    };
    return motifs;
}

template <class Paint>
Sprite Draw(Paint paint) {
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            // Samples the middle of the pixel, so the picture is symmetric: the first column lies
            // at about -0.99 and the last at 0.99.
            float x = (px + 0.5f) / kSize * 2 - 1;
            float y = (py + 0.5f) / kSize * 2 - 1;
            tex->SetPixel(px, py, paint(x, y));
        }
    tex->Apply();
    tex->Pack();  // shown only on the achievement screens
    return Sprite::Whole(tex);
}

}  // namespace

bool IsMotif(std::string_view motif) { return Motifs().contains(motif); }

Sprite Achieved(std::string_view motif) {
    auto found = Motifs().find(motif);
    // An unknown motif gets the star. The reference stays valid because the table is static and is
    // not changed after it is built.
    const Shape& shape = found != Motifs().end() ? found->second : Motifs().at("star");
    const Color rim = Color::Hex(0xB8741A), gold = Color::Hex(0xF6C445), shine = Color::Hex(0xFFE89A),
                stamp = Color::Hex(0x7A4A0E);
    return Draw([&](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        if (r > 0.96f) return kClear;
        if (r > 0.84f) return rim;
        // Dividing by 0.84 fits the motif's -1..1 square to the disc inside the rim: the arrow's
        // tip at -0.6 is drawn at about -0.5. Testing it ahead of the highlight keeps the stamp on
        // top.
        if (shape(x / 0.84f * 1.0f, y / 0.84f)) return stamp;
        // A soft highlight on the upper left makes it read as metal.
        return InCircle(x, y, -0.3f, -0.35f, 0.35f) ? shine : gold;
    });
}

// Drawn once per process: every build of the achievement screens shows it.
Sprite Locked() {
    const Color plate{0.36f, 0.38f, 0.43f, 0.92f}, edge{0.22f, 0.23f, 0.27f, 1}, lock{0.82f, 0.84f, 0.88f, 1};
    return Sprite::Whole(TextureLibrary::GetOrPaint("AchievementIcons/Locked", [&] {
        return Draw([&](float x, float y) {
            // A flat-topped hexagon.
            auto inHex = [](float hx, float hy, float size) {
                // Folds the point into one quadrant. 0.866 is half the square root of 3, so size
                // is the distance to the left and right corners: at 0.96 the flat edges lie at y =
                // 0.83 above and below.
                float ax = std::fabs(hx), ay = std::fabs(hy);
                return ay <= size * 0.866f && ax * 0.866f + ay * 0.5f <= size * 0.866f;
            };
            if (!inHex(x, y, 0.96f)) return kClear;
            if (!inHex(x, y, 0.84f)) return edge;
            bool body = InBox(x, y, -0.32f, -0.05f, 0.32f, 0.45f) && !(InCircle(x, y, 0, 0.14f, 0.07f) || InBox(x, y, -0.03f, 0.14f, 0.03f, 0.3f));
            // The shackle is the upper half of a ring centred on the body's top edge, so its ends
            // meet the body.
            float r = std::sqrt(x * x + (y + 0.05f) * (y + 0.05f));
            bool shackle = y < -0.05f && r >= 0.15f && r <= 0.25f;
            return body || shackle ? lock : plate;
        }).texture;
    }));
}

}  // namespace zorvik::AchievementIcons
