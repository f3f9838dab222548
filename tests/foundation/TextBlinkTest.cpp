// TextBlink and ImageBlink: the saw-tooth and the ping-pong of the alpha, frame by frame.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "foundation/TextBlink.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace zorvik;

namespace {

// Frames of 1/64 s: exact in binary, so alpha steps of 1/64 or 1/128 add up exactly.
constexpr float kFrame = 1.0f / 64.0f;

enum class Element { Text, Image };

// A blink on its own object driving a graphic there; returns the graphic.
Graphic& MakeBlink(Element kind, float interval, bool pingpong, float m, Color start) {
    Graphic* graphic = nullptr;
    World::Current().Build([&] {
        GameObject& go = GameObject::Create("Blinking");
        GraphicBlink* blink = nullptr;
        if (kind == Element::Text) {
            Text& text = go.AddComponent<Text>();
            TextBlink& b = go.AddComponent<TextBlink>();
            b.text = &text;
            graphic = &text;
            blink = &b;
        } else {
            Image& image = go.AddComponent<Image>();
            ImageBlink& b = go.AddComponent<ImageBlink>();
            b.image = &image;
            graphic = &image;
            blink = &b;
        }
        blink->blinkInterval = interval;
        blink->pingpong = pingpong;
        blink->m = m;
        graphic->SetColor(start);
    });
    return *graphic;
}

struct AlphaCase {
    const char* name;
    float interval;
    bool pingpong;
    float m;
    float startAlpha;
    float timeScale;
    int frames;
    float alpha;  // after `frames` frames
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

class BlinkAlpha : public ::testing::TestWithParam<std::tuple<Element, AlphaCase>> {};

TEST_P(BlinkAlpha, AfterFramesTheAlphaIsWhereTheBlinkPutsIt) {
    const auto& [kind, c] = GetParam();
    Engine engine;
    Time::SetTimeScale(c.timeScale);
    Graphic& g = MakeBlink(kind, c.interval, c.pingpong, c.m, Color{0.2f, 0.4f, 0.6f, c.startAlpha});
    engine.RunFrames(c.frames, kFrame);
    EXPECT_FLOAT_EQ(g.color().a, c.alpha) << c.name;
    // Only the alpha moves.
    EXPECT_EQ(g.color().r, 0.2f);
    EXPECT_EQ(g.color().g, 0.4f);
    EXPECT_EQ(g.color().b, 0.6f);
}

const AlphaCase kAlphaCases[] = {
    // Saw-tooth over 2 s: 1/128 a frame, and 1 is never shown.
    {"saw half way", 2, false, 1, 0, 1, 64, 0.5f},
    {"saw just before the top", 2, false, 1, 0, 1, 127, 127.0f / 128},
    {"saw reaches 1 and drops", 2, false, 1, 0, 1, 128, 0},
    {"saw second tooth", 2, false, 1, 0, 1, 128 + 32, 0.25f},
    // The saw ignores the direction.
    {"saw with m down", 2, false, -1, 0, 1, 64, 0.5f},
    // Ping-pong over 1 s: up to 1, then down past 0 by one step, then up again.
    {"pingpong at the top", 1, true, 1, 0, 1, 64, 1},
    {"pingpong coming down", 1, true, 1, 0, 1, 64 + 16, 0.75f},
    {"pingpong one step below 0", 1, true, 1, 0, 1, 64 + 65, -1.0f / 64},
    {"pingpong going up again", 1, true, 1, 0, 1, 64 + 65 + 33, 0.5f},
    {"pingpong starting downwards", 1, true, -1, 1, 1, 16, 0.75f},
    // Game time drives it: a paused game freezes the blink.
    {"paused", 1, true, 1, 0.3f, 0, 50, 0.3f},
    // No interval: nothing to divide by, so no blinking.
    {"zero interval", 0, false, 1, 0.3f, 1, 10, 0.3f},
};

INSTANTIATE_TEST_SUITE_P(Cases, BlinkAlpha,
                         ::testing::Combine(::testing::Values(Element::Text, Element::Image),
                                            ::testing::ValuesIn(kAlphaCases)));

TEST(TextBlink, PingPongTurnsAtBothEndsOnceAndKeepsItsPeriod) {
    Engine engine;
    Graphic& g = MakeBlink(Element::Text, 0.5f, true, 1, Color{1, 1, 1, 0});
    std::vector<int> turns;  // frames at which the alpha changed direction
    float previous = g.color().a, previousStep = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        engine.Frame(kFrame);
        float step = g.color().a - previous;
        if (previousStep != 0 && (step > 0) != (previousStep > 0)) turns.push_back(frame - 1);
        previous = g.color().a;
        previousStep = step;
    }
    // Up 32 frames to 1, down 33 frames to one step below 0, up 33 to 1 again, ...
    EXPECT_EQ(turns, (std::vector<int>{32, 65, 98, 131, 164, 197}));
}

TEST(TextBlink, ACopyBlinksItsOwnTextNotTheTemplates) {
    Engine engine;
    GameObject& tpl = World::Current().CreateTemplate("Label");
    GameObject& child = GameObject::Create("Caption", &tpl.transform());
    Text& text = child.AddComponent<Text>();
    text.SetColor(Color{1, 1, 1, 0});
    TextBlink& blink = tpl.AddComponent<TextBlink>();
    blink.text = &text;
    blink.blinkInterval = 1;

    GameObject& copy = Instantiate(tpl);
    engine.RunFrames(16, kFrame);
    Text* copied = copy.transform().Find("Caption")->gameObject().GetComponent<Text>();
    EXPECT_FLOAT_EQ(copied->color().a, 0.25f);
    EXPECT_EQ(text.color().a, 0);
}

}  // namespace
