/*
 * Shows the entries of datas one by one as OnStep advances the shared step index; OnEnable takes
 * the first step, and OnDisable hides everything and resets the index for the next showing.
 */
#include "progression/DeveloperBeHappy.h"

#include "platform/core/GameObject.h"
#include "platform/ui/SimpleMotion.h"
#include "ui/UIManager.h"

namespace zorvik {

void DeveloperBeHappy::OnEnable() { OnStep(); }

void DeveloperBeHappy::OnDisable() {
    step = -1;
    for (DeveloperData& d : datas) {
        if (d.line) d.line->SetActive(false);
        if (d.img) d.img->SetActive(false);
        if (SimpleMotion* motion = d.motion.Get()) motion->Reset();
    }
    if (exit) exit->SetActive(false);
}

void DeveloperBeHappy::OnStep() {
    ++step;
    if (step < static_cast<int>(datas.size())) {
        DeveloperData& d = datas[static_cast<std::size_t>(step)];
        if (d.line) d.line->SetActive(true);
        if (d.img) d.img->SetActive(true);
        if (SimpleMotion* motion = d.motion.Get()) motion->Play();
        // step counts from 0, so this is first true at the third entry.
        if (step > 1 && exit) exit->SetActive(true);
        return;
    }
    if (UIManager* ui = uimanager.Get()) ui->HideDeveloperBehappyUI();
}

}  // namespace zorvik
