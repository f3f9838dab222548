/*
 * Builds a panel that tells a short message in steps, a painted picture and a line of text for
 * each. kSteps holds the texts and painters in reading order; the builder turns each entry into
 * two hidden objects and a motion, and appends them to the component's datas in that order. NEXT
 * calls the component's OnStep, while CLOSE goes to the UIManager. The pictures are kept by name
 * in the TextureLibrary, so building the panel again does not repaint them.
 */
#include "content/screens/DeveloperPanelContent.h"

#include <cmath>
#include <memory>

#include "content/PicturePainter.h"
#include "content/ScreenBlocks.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/UIFactory.h"
#include "progression/DeveloperBeHappy.h"
#include "ui/UIManager.h"

namespace zorvik {
namespace {

using namespace palette;
using PicturePainter::Canvas;

// The side of the square pictures, both in texels and in the panel's units. The painters'
// coordinates are fixed for a 160 by 160 canvas and do not follow when this changes.
constexpr int kPicture = 160;

// The picture called `name`, painted once per process: the panel is built with every scene.
template <class Paint>
Sprite Picture(std::string_view name, Paint paint) {
    // The name is the cache key: a second painter under a name already in use would get the first
    // one's picture, and its own paint would not run.
    return Sprite::Whole(TextureLibrary::GetOrPaint(name, [&] {
        auto tex = std::make_shared<Texture2D>(kPicture, kPicture);
        Canvas c{*tex};
        paint(c);
        tex->Apply();
        tex->Pack();  // shown only once the developer card is reached
        return tex;
    }));
}

// A gold star: the player reached the last card.
Sprite Star() {
    return Picture("DeveloperPanel/Star", [](Canvas& c) {
        const float cx = 80, cy = 84;
        for (int i = 0; i < 5; ++i) {
            // Radians: -1.5708 points straight up, 1.2566 is a fifth of a turn and 0.6283 half of
            // that. For i = 0 the tip lands at (80, 14); the inner corners, 28 from the centre,
            // are shared with the neighbouring points.
            float a = -1.5708f + i * 1.2566f, b = a + 0.6283f, d = a - 0.6283f;
            Vector2 tip{cx + 70 * std::cos(a), cy + 70 * std::sin(a)};
            Vector2 l{cx + 28 * std::cos(d), cy + 28 * std::sin(d)}, r{cx + 28 * std::cos(b), cy + 28 * std::sin(b)};
            c.Quad({cx, cy}, l, tip, r, kGold);
        }
        c.Disc(cx, cy, 30, kGold);
    });
}

// Three little faces: the team.
Sprite Team() {
    return Picture("DeveloperPanel/Team", [](Canvas& c) {
        const Color faces[] = {Color::Hex(0xF2A93B), Color::Hex(0x39B45A), Color::Hex(0x3FA7F5)};
        for (int i = 0; i < 3; ++i) {
            float x = 30 + 50 * i, y = i == 1 ? 70 : 90;
            c.Disc(x, y, 24, faces[i]);
            c.Disc(x - 8, y - 5, 3.5f, kInk);
            c.Disc(x + 8, y - 5, 3.5f, kInk);
            // Sine stays positive over this range, so the dots sag into a smile; they lie less
            // than a pixel apart and merge into a line.
            for (float t = 0.4f; t < 2.75f; t += 0.08f) c.Disc(x + 11 * std::cos(t), y + 4 + 7 * std::sin(t), 1.6f, kInk);
            c.Quad({x - 22, y + 28}, {x + 22, y + 28}, {x + 26, 150}, {x - 26, 150}, faces[i]);
        }
    });
}

// A plane of the game's first map with a heart over it.
Sprite Heart() {
    return Picture("DeveloperPanel/Heart", [](Canvas& c) {
        c.Quad({20, 120}, {140, 120}, {150, 140}, {10, 140}, Color::Hex(0x4FB3DA));
        c.Quad({10, 140}, {150, 140}, {150, 152}, {10, 152}, Color::Hex(0x0E3A57));
        const Color red = Color::Hex(0xE23B3B);
        c.Disc(62, 52, 24, red);
        c.Disc(98, 52, 24, red);
        // The last two corners coincide, so this quad is a triangle with its point at (80, 108).
        c.Quad({40, 62}, {120, 62}, {80, 108}, {80, 108}, red);
    });
}

// A smiling sun: be happy.
Sprite Sun() {
    return Picture("DeveloperPanel/Sun", [](Canvas& c) {
        const Color sun = Color::Hex(0xFFD23F);
        for (int i = 0; i < 12; ++i) {
            float a = i * 0.5236f;
            // Rays 30 degrees apart, from 46 to 72 out: they start beyond the disc of 40 and end
            // within the 80 the canvas allows.
            c.Line(80 + 46 * std::cos(a), 80 + 46 * std::sin(a), 80 + 72 * std::cos(a), 80 + 72 * std::sin(a), 7, sun);
        }
        c.Disc(80, 80, 40, sun);
        c.Disc(66, 70, 5, kInk);
        c.Disc(94, 70, 5, kInk);
        for (float t = 0.35f; t < 2.8f; t += 0.06f) c.Disc(80 + 22 * std::cos(t), 84 + 16 * std::sin(t), 2.2f, kInk);
    });
}

// The picture is a function pointer, not a Sprite, so setting up the table paints nothing; that
// waits until the builder calls it.
struct Step {
    const char* line;
    Sprite (*picture)();
};

const Step kSteps[] = {
    {"You made it to the developer's card. Hardly anyone gets this far!", &Star},
    {"Zorvik is made by a small team at Quarn Studio, one hop at a time.", &Team},
    {"Every run you play keeps our planes sliding. Thank you for each of them.", &Heart},
    {"Now go and beat your best score. Be happy!", &Sun},
};

}  // namespace

DeveloperBeHappy& BuildDeveloperPanel(Transform* root, UIManager& ui) {
    Transform* panel = nullptr;
    GameObject& cover = Dialog(root, "DeveloperUI", {900, 1240}, panel);
    auto& developer = cover.AddComponent<DeveloperBeHappy>();
    developer.uimanager = ui;
    Label(panel, "Caption", "FROM THE DEVELOPERS", 54, kTop, {0, -70}, {820, 80}, kGold);
    float y = -170;
    for (const Step& step : kSteps) {
        Image& picture = UIFactory::CreateImage(panel, "Picture", Color::white(), {kPicture, kPicture});
        Place(RT(picture), {0, 1}, {130, y - 90}, {kPicture, kPicture});
        picture.SetSprite(step.picture());
        picture.SetRaycastTarget(false);
        Text& line = Label(panel, "Line", step.line, 40, {0, 1}, {560, y - 90}, {620, 190});
        line.SetAlignment(TextAnchor::MiddleLeft);
        // The picture and its line come in together.
        auto& motion = picture.gameObject().AddComponent<SimpleMotion>();
        motion.SetDuration(0.3f);
        motion.SetClosedScale(0.4f);
        picture.gameObject().SetActive(false);
        line.gameObject().SetActive(false);
        developer.datas.push_back({line.gameObject(), picture.gameObject(), motion});
        // With y starting at -170, the rows sit at -260, -470, -680 and -890; a step of 210 leaves
        // 20 between text boxes 190 high.
        y -= 210;
    }
    Button& next = Action(panel, "StepButton", "NEXT", kBottom, {-170, 100}, {360, 140}, kGo, developer,
                          &DeveloperBeHappy::OnStep);
    (void)next;
    Button& close = Action(panel, "CloseButton", "CLOSE", kBottom, {210, 100}, {320, 140}, kPlain, ui,
                           &UIManager::HideDeveloperBehappyUI);
    close.gameObject().SetActive(false);
    developer.exit = close.gameObject();
    cover.SetActive(false);
    ui.developer = developer;
    return developer;
}

}  // namespace zorvik
