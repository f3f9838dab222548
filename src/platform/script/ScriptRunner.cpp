/*
 * Plays a parsed script against the running game: steps whose frame has come turn into pointer,
 * key and text input, screenshots, UI dumps or checks of the live widgets. BeginFrame has to run
 * once a frame, before the frame reads its input, and EndFrame once the frame is over; frame_ and
 * next_ keep the place in the script between calls. Click, Type and Expect collect the widgets
 * afresh, while Click and Tap ask the raycaster what lies at a point. Fail records the outcome
 * and, like a quit step, only raises quitPending_, which EndFrame turns into Engine::Quit.
 */
#include "platform/script/ScriptRunner.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"
#include "platform/runtime/Engine.h"
#include "platform/script/UiDump.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputField.h"

namespace zorvik {

namespace {

// Spells a state as the script does, for the failure message in Expect. The last return serves a
// value outside the enum.
std::string_view ExpectName(ScriptExpect e) {
    switch (e) {
        case ScriptExpect::Visible: return "visible";
        case ScriptExpect::Hidden: return "hidden";
        case ScriptExpect::Enabled: return "enabled";
        case ScriptExpect::Disabled: return "disabled";
        case ScriptExpect::Focused: return "focused";
        case ScriptExpect::Text: return "text";
    }
    return "";
}

// The far edges are outside: on a screen 540 wide, x = 539.5 is on it and x = 540 is not.
bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) && p.y < static_cast<float>(Screen::height());
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, bool quitWhenDone, std::FILE* err)
    : steps_(std::move(steps)), quitWhenDone_(quitWhenDone), err_(err) {}

// The steps must be in frame order, as ParseScript leaves them: only the step at next_ is
// compared, and with ==, so one whose frame had already passed would hold up all behind it.
void ScriptRunner::BeginFrame() {
    while (!failed_ && next_ < steps_.size() && steps_[next_].frame == frame_) Run(steps_[next_++]);
    // True in the same frame as the last step. An empty script with quitWhenDone_ set therefore
    // ends after one frame.
    if (!failed_ && next_ >= steps_.size() && quitWhenDone_) quitPending_ = true;
    ++frame_;
}

// The game ends once the frame is over, so what the last step did is played out.
void ScriptRunner::EndFrame() {
    // The flag is cleared first, so one request makes one Quit call.
    if (!quitPending_) return;
    quitPending_ = false;
    Engine::Current().Quit();
}

void ScriptRunner::Run(const ScriptStep& step) {
    switch (step.action) {
        case ScriptAction::Click: Click(step); break;
        case ScriptAction::Tap: Tap(step); break;
        case ScriptAction::Key:
            // Press and release go in together, so a script can't hold a key down over several
            // frames.
            Input::KeyPressed(step.key);
            Input::KeyReleased(step.key);
            break;
        case ScriptAction::Type: Type(step); break;
        case ScriptAction::Shot: ScreenCapture::CaptureScreenshot(step.target); break;
        case ScriptAction::Expect: Expect(step); break;
        case ScriptAction::Dump: {
            std::string error;
            // Here frame_ is still the number of the running frame, because BeginFrame counts it
            // up after the steps.
            if (!WriteUiDump(step.target, frame_, error)) Fail(step, 1, "cannot write the dump: " + error);
            break;
        }
        // Later steps of this frame still run, since the loop in BeginFrame stops for a failure
        // but not for a pending quit.
        case ScriptAction::Quit: quitPending_ = true; break;
    }
}

// The move goes first, so the pointer is already at p when the press arrives.
void ScriptRunner::PressAt(Vector2 p) {
    Input::PointerMoved(p);
    Input::PointerPressed(0, p);
    Input::PointerReleased(0, p);
}

// Of several widgets matching the name, the first interactable one is clicked, even when a
// disabled one comes before it. The first match of any kind is kept only to word the failure. Both
// pointers lead into widgets_, so it must not be collected again before the end.
void ScriptRunner::Click(const ScriptStep& step) {
    WidgetQuery::Collect(widgets_);
    const WidgetInfo* shown = nullptr;
    const WidgetInfo* target = nullptr;
    for (const WidgetInfo& w : widgets_) {
        if (!WidgetQuery::Matches(w.path, step.target)) continue;
        if (!shown) shown = &w;
        if (w.interactable) {
            target = &w;
            break;
        }
    }
    if (!target) {
        Fail(step, kStepFailed,
             shown ? fmt::format("cannot click {}: {} ({}) is not interactable", step.target, shown->path,
                                 WidgetQuery::KindName(shown->kind))
                   : fmt::format("cannot click {}: no shown widget has that name", step.target));
        return;
    }
    Vector2 centre = target->rect.center();
    if (!OnScreen(centre)) {
        Fail(step, kStepFailed, fmt::format("cannot click {}: {} is off screen", step.target, target->path));
        return;
    }
    // A finger there would reach the widget only if nothing lies over it and no
    // scroll view clips it away.
    GraphicRaycaster::RaycastAll(centre, hits_);
    if (hits_.empty()) {
        Fail(step, kStepFailed,
             fmt::format("cannot click {}: {} is clipped away at its centre", step.target, target->path));
        return;
    }
    const GameObject* top = hits_.front().gameObject;
    // The top hit may be a part inside the target, such as a button's label, so the test asks
    // whether it belongs under the target instead of comparing the two objects.
    if (!top->transform().IsChildOf(target->object->transform())) {
        Fail(step, kStepFailed,
             fmt::format("cannot click {}: {} lies over it", step.target, WidgetQuery::PathOf(*top)));
        return;
    }
    PressAt(centre);
}

void ScriptRunner::Tap(const ScriptStep& step) {
    // The centre of the field first, then a grid over the screen, for a point no widget takes.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    constexpr int kColumns = 9, kRows = 16;
    // Step -1 is the centre, then come 144 cell centres, row by row. On a 540 by 960 screen the
    // cells are 60 by 60: i = 13 is column 4, row 1, which gives the point (270, 90).
    for (int i = -1; i < kColumns * kRows; ++i) {
        Vector2 p = i < 0 ? Vector2{w * 0.5f, h * 0.5f}
                          : Vector2{w * (static_cast<float>(i % kColumns) + 0.5f) / kColumns,
                                    h * (static_cast<float>(i / kColumns) + 0.5f) / kRows};
        GraphicRaycaster::RaycastAll(p, hits_);
        if (hits_.empty()) {
            PressAt(p);
            return;
        }
    }
    Fail(step, kStepFailed, "cannot tap: widgets cover the whole screen");
}

// The focus is the one earlier frames left, so a click that gives it belongs at least one frame
// before the type step.
void ScriptRunner::Type(const ScriptStep& step) {
    WidgetQuery::Collect(widgets_);
    for (const WidgetInfo& w : widgets_)
        if (const InputField* field = w.object->GetComponent<InputField>(); field && field->isFocused()) {
            Input::TextTyped(step.target.c_str());
            return;
        }
    Fail(step, kStepFailed, "cannot type: no input field has the focus (click one first)");
}

// One pass gathers what all matching widgets have in common, then the switch judges it. When
// several match, one interactable widget is enough for enabled, and one with the text is enough
// for text.
void ScriptRunner::Expect(const ScriptStep& step) {
    WidgetQuery::Collect(widgets_);
    const WidgetInfo* first = nullptr;
    bool anyInteractable = false, anyText = false;
    for (const WidgetInfo& w : widgets_) {
        if (!WidgetQuery::Matches(w.path, step.target)) continue;
        if (!first) first = &w;
        anyInteractable = anyInteractable || w.interactable;
        // A part of the text is enough: "120" is found in "Score: 120".
        anyText = anyText || w.text.find(step.text) != std::string::npos;
    }
    bool holds = false;
    std::string found;
    if (!first) found = "no shown widget has that name";
    else if (first->interactable) found = fmt::format("{} shown and interactable", first->path);
    else found = fmt::format("{} shown, not interactable", first->path);
    switch (step.expect) {
        case ScriptExpect::Visible: holds = first != nullptr; break;
        case ScriptExpect::Hidden: holds = first == nullptr; break;
        case ScriptExpect::Enabled: holds = anyInteractable; break;
        // A widget that isn't shown counts as hidden, not as disabled, so at least one match is
        // required.
        case ScriptExpect::Disabled: holds = first && !anyInteractable; break;
        // A focus whose frame isn't drawn counts as none. The message names the widget that does
        // have the focus, replacing the general wording above.
        case ScriptExpect::Focused: {
            const EventSystem* events = EventSystem::current();
            const GameObject* focus =
                events && events->navigation().frameShown() ? events->navigation().focused() : nullptr;
            for (const WidgetInfo& w : widgets_)
                if (w.object == focus && WidgetQuery::Matches(w.path, step.target)) holds = true;
            found = focus ? fmt::format("the focus on {}", WidgetQuery::PathOf(*focus)) : "no focus shown";
            break;
        }
        case ScriptExpect::Text:
            holds = anyText && first;
            if (first) found = fmt::format("{} shows \"{}\"", first->path, first->text);
            break;
    }
    if (holds) return;
    std::string expected = step.expect == ScriptExpect::Text
                               ? fmt::format("{} text \"{}\"", step.target, step.text)
                               : fmt::format("{} {}", step.target, ExpectName(step.expect));
    Fail(step, kExpectationFailed, fmt::format("expected {}, found {}", expected, found));
}

// BeginFrame runs no step once failed_ is set, so the code and message of the first failure stay.
// A null err_ drops the printed line, but failure_ still holds it.
void ScriptRunner::Fail(const ScriptStep& step, int code, const std::string& message) {
    failed_ = true;
    exitCode_ = code;
    failure_ = fmt::format("script line {} (frame {}): {}", step.line, step.frame, message);
    if (err_) std::fprintf(err_, "zorvik: %s\n", failure_.c_str());
    quitPending_ = true;
}

}  // namespace zorvik
