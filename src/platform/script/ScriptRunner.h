#pragma once
// ScriptRunner: plays a script's steps against the running game through the
// input layer, exactly as a pointer, a key or a keyboard would feed it. Add it
// with Engine::AddModuleFirst so its input reaches the UI in the same frame.
//
// Names are resolved at the frame a step runs. A click goes to the centre of the
// first shown, interactable widget the name matches, and only when a press there
// would reach that widget (nothing covers it, it is on screen and inside its
// scroll view). A step that cannot run ends the game with exit status 2, an
// expectation that does not hold with 3; either prints one line naming the
// script line, what was expected and what was found.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/EngineModule.h"
#include "platform/script/ScriptFile.h"
#include "platform/script/WidgetQuery.h"
#include "platform/ui/CanvasRenderList.h"

namespace zorvik {

class ScriptRunner final : public EngineModule {
public:
    static constexpr int kStepFailed = 2;
    static constexpr int kExpectationFailed = 3;

    // With `quitWhenDone` the game ends after the last step even without "quit".
    ScriptRunner(std::vector<ScriptStep> steps, bool quitWhenDone, std::FILE* err = stderr);

    void BeginFrame() override;
    void EndFrame() override;

    // The frame the next BeginFrame runs (0 for the first frame).
    std::int64_t frame() const { return frame_; }
    bool done() const { return next_ >= steps_.size() || failed_; }
    // 0 while nothing failed; kStepFailed or kExpectationFailed (1 for a file that could not be written).
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }

private:
    void Run(const ScriptStep& step);
    void Click(const ScriptStep& step);
    void Tap(const ScriptStep& step);
    void Type(const ScriptStep& step);
    void Expect(const ScriptStep& step);
    void Fail(const ScriptStep& step, int code, const std::string& message);
    static void PressAt(Vector2 position);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::int64_t frame_ = 0;
    bool quitWhenDone_;
    bool quitPending_ = false;
    bool failed_ = false;
    int exitCode_ = 0;
    std::string failure_;
    std::FILE* err_;
    std::vector<WidgetInfo> widgets_;      // scratch, reused
    std::vector<RaycastResult> hits_;      // scratch, reused
};

}  // namespace zorvik
