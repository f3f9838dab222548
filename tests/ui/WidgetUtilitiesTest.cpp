/*
 * Checks small UI helpers on hand-set values: a weighted choice, a number that formats itself and
 * runs toward a target, and the colour themes. The ZuNumber tests write its fields directly, pick
 * the format through eType and step a running change by calling Update themselves. The ScreenShot
 * test alone needs an Engine, because hiding the canvas depends on time passing in frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "ui/ColorTheme.h"
#include "ui/ScreenShot.h"
#include "ui/ZuChoice.h"
#include "ui/ZuNumber.h"

using namespace zorvik;

TEST(ZuChoice, EachDrawFallsToTheIdWhoseWeightCoversIt) {
    ZuChoice choice;
    choice.Add(7, 2);
    choice.Add(4, 0);  // no weight: never chosen, not even listed
    choice.Add(9, 3);
    EXPECT_EQ(choice.ValueTotal, 5);
    EXPECT_EQ(choice.IDs.size(), 2u);
    struct Case {
        int draw, id;
    };
    // The weights lie end to end over the draws 0 to ValueTotal - 1: id 7 with weight 2 takes 0
    // and 1, id 9 with weight 3 takes 2 to 4. Draws of -1 and 5 fall outside and give -1.
    for (Case c : {Case{-1, -1}, Case{0, 7}, Case{1, 7}, Case{2, 9}, Case{3, 9}, Case{4, 9}, Case{5, -1}}) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(choice.Choice(c.draw), c.id);
    }
    choice.Clear();
    EXPECT_EQ(choice.Choice(0), -1);
}

TEST(ZuNumber, TimeShowsTheTwoLargestUnits) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Smaller units are cut off, not rounded: 3725 s is 1 h, 2 min and 5 s, and the 5 s vanish. A
    // zero second unit is still written, as in "1M 0S".
    for (Case c : {Case{3725, "1H 2M"}, Case{0, "0S"}, Case{59, "59S"}, Case{60, "1M 0S"}, Case{3599, "59M 59S"},
                   Case{86399, "23H 59M"}, Case{90061, "1D 1H"}, Case{3 * 86400 + 7200.9, "3D 2H"}}) {
        SCOPED_TRACE(c.seconds);
        ZuNumber n;
        n.eType = IncType::TIME;
        n.fCurrent = c.seconds;
        EXPECT_EQ(n.ToString(), c.text);
    }
}

TEST(ZuNumber, ValuesFollowTheirPatternAndTheOtherModes) {
    EXPECT_EQ(ZuNumber::Format(1234567, "#,##0"), "1,234,567");
    EXPECT_EQ(ZuNumber::Format(999, "#,##0"), "999");
    EXPECT_EQ(ZuNumber::Format(-1234.5, "#,##0.00"), "-1,234.50");
    EXPECT_EQ(ZuNumber::Format(1234.56, "0.0"), "1234.6");
    ZuNumber n;
    n.fCurrent = 3;
    n.fMax = 10;
    n.eType = IncType::VALUEwithMAX;
    EXPECT_EQ(n.ToString(), "3 / 10");
    n.eType = IncType::NONE;
    EXPECT_EQ(n.ToString(), "");
}

TEST(ZuNumber, AChangeIsClampedAndEndsExactlyOnItsTarget) {
    ZuNumber n;
    n.fMax = 500;
    n.ChangeTo(900);
    EXPECT_TRUE(n.bInChange);
    EXPECT_EQ(n.fTarget, 500);
    // The delta is added to the pending target and not to fCurrent: 500 - 100 = 400.
    n.ChangeDelta(-100);  // retargets the running change
    EXPECT_EQ(n.fTarget, 400);
    int frames = 0;
    double last = n.fCurrent;
    // The frame cap stops a change that never ends from hanging the test; the check after the loop
    // then reports it.
    while (n.bInChange && frames < 1000) {
        n.Update(1.0f / 60);
        EXPECT_GE(n.fCurrent, last) << "it only runs toward the target";
        last = n.fCurrent;
        ++frames;
    }
    EXPECT_FALSE(n.bInChange);
    EXPECT_EQ(n.fCurrent, 400);
    EXPECT_GT(frames, 1) << "it runs, it does not jump";
    EXPECT_DOUBLE_EQ(n.Ratio(), 0.8);
    n.ChangeTo(-50);
    EXPECT_EQ(n.fTarget, 0);
    while (n.bInChange) n.Update(1.0f / 60);
    EXPECT_EQ(n.fCurrent, 0);
}

TEST(ColorTheme, ANewThemeIsYellowAndGreyHasBothSpellings) {
    ColorTheme theme;
    EXPECT_FLOAT_EQ(theme.header.r, 1.0f);
    EXPECT_FLOAT_EQ(theme.header.g, 185.0f / 255);
    EXPECT_FLOAT_EQ(theme.body.b, 181.0f / 255);
    // Comparing addresses shows that both spellings return the same object, not two equal ones.
    EXPECT_EQ(&DefaultColorThemes::Grey(), &DefaultColorThemes::Gray());
    EXPECT_FLOAT_EQ(DefaultColorThemes::Blue().header.b, 215.0f / 255);
    EXPECT_FLOAT_EQ(DefaultColorThemes::ColorOne(255, 0, 0).a, 1.0f);
    // Alpha is given from 0 to 255 like the other channels, so 51 becomes 51 / 255 = 0.2; left
    // out, it is opaque.
    EXPECT_FLOAT_EQ(DefaultColorThemes::ColorOne(0, 0, 0, 51).a, 0.2f);
}

TEST(ScreenShot, HidesTheCameraAtOnceAndTheCanvasHalfASecondLater) {
    Engine engine;
    GameObject& cameraObj = GameObject::Create("Main Camera");
    Camera& camera = cameraObj.AddComponent<Camera>();
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& stage = GameObject::Create("ScreenShot");
    engine.world().Build([&] {
        auto& shot = stage.AddComponent<ScreenShot>();
        shot.MainCam = camera;
        shot.canvasObj = canvas;
    });
    engine.Frame(0.1f);
    EXPECT_FALSE(cameraObj.activeSelf());
    EXPECT_TRUE(canvas.activeSelf());
    // This brings the total to about 0.4 s, and the next three frames to about 0.7 s. Both checks
    // keep clear of the half second itself, where float rounding could decide the result.
    engine.RunFrames(3, 0.1f);
    EXPECT_TRUE(canvas.activeSelf());
    engine.RunFrames(3, 0.1f);
    EXPECT_FALSE(canvas.activeSelf());
}
