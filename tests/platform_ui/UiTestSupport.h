#pragma once
// A small UI scene harness: an engine with the standard modules, a screen of a
// chosen size, and pointer helpers that feed Input between frames.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIModule.h"

namespace zorvik::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Screen::SetHasGraphics(false);
        Input::Reset();
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine_.reset();
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    Engine& engine() { return *engine_; }
    UIModule& ui() { return *engine_->GetModule<UIModule>(); }
    void Frame(int n = 1) { engine_->RunFrames(n, 1.0f / 60.0f); }

    static Vector2 CenterOf(const Component& c) { return c.GetComponent<RectTransform>()->worldRect().center(); }

    // Press, one frame, release, one frame.
    void Tap(Vector2 p) {
        Input::PointerPressed(0, p);
        Frame();
        Input::PointerReleased(0, p);
        Frame();
    }
    void Tap(const Component& c) { Tap(CenterOf(c)); }
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        Input::PointerPressed(0, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMoved(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        Input::PointerReleased(0, to);
        Frame();
    }

    // A root canvas with a stretched root rectangle.
    Canvas& MakeCanvas(int order = 0) { return UIFactory::CreateCanvas("Canvas", order); }

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace zorvik::testing
