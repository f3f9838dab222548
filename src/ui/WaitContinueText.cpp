/*
 * Moves a step index from -1 through datas, one entry per OnStep call, until the call after the
 * last entry ends the countdown.
 */
#include "ui/WaitContinueText.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SimpleMotion.h"
#include "platform/ui/Text.h"

namespace zorvik {

namespace {
void ShowLine(const Ref<Text>& line, bool show) {
    if (Text* t = line.Get(); t && t->gameObject().activeSelf() != show) t->gameObject().SetActive(show);
}
}  // namespace

WaitContinueText::WaitContinueText() {
    Expose("StartMotion", &WaitContinueText::StartMotion);
    Expose("OnStep", &WaitContinueText::OnStep);
}

void WaitContinueText::StartMotion() { OnStep(); }

void WaitContinueText::OnStep() {
    ++step;
    const int count = static_cast<int>(datas.size());
    // With three entries the calls show 3, 2 and 1; the fourth sets 0, but the line is hidden in
    // that same call.
    if (Text* t = line.Get()) t->SetText(std::to_string(count - step));
    if (step < count) {
        ShowLine(line, true);
        if (SimpleMotion* motion = datas[static_cast<std::size_t>(step)].motion.Get()) {
            motion->Close(true);
            motion->Open("WaitContinueMotion");
        }
        return;
    }
    ShowLine(line, false);
    if (step == count) OnComplete.Invoke();  // a late motion end after the last step changes nothing
}

void WaitContinueText::OnDisable() {
    // The next StartMotion counts on this: OnStep increments first, so only from -1 does it begin
    // at entry 0.
    step = -1;
    ShowLine(line, false);
    for (const WaitContinurData& d : datas)
        if (SimpleMotion* motion = d.motion.Get())
            if (CanvasGroup* group = motion->GetComponent<CanvasGroup>()) group->SetAlpha(1);
}

}  // namespace zorvik
