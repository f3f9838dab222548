/*
 * Animates a number towards a target and turns it into text. ChangeTo sets the target, each Update
 * takes a larger step, and End snaps to the target and notifies the listener.
 */
#include "ui/ZuNumber.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zorvik {

void ZuNumber::ChangeTo(double target) {
    fTarget = std::clamp(target, fMin, fMax);
    // A running change just takes the new target and keeps its speed.
    if (bInChange) return;
    bInChange = true;
    fAge = 0;
    fInc = 1;
}

// Adds to the target, not to the value on show, so two quick calls of +5 add up to +10 within the
// limits.
void ZuNumber::ChangeDelta(double delta) { ChangeTo(fTarget + delta); }

void ZuNumber::Update(float deltaTime) {
    if (!bInChange) return;
    fAge += deltaTime;
    // The step grows on every call, by more each time: from 1 to about 2 on the first frame.
    fInc += std::exp(fAge);
    if (fCurrent < fTarget) {
        fCurrent += fInc;
        if (fCurrent >= fTarget) End();
    } else {
        fCurrent -= fInc;
        if (fCurrent <= fTarget) End();
    }
    if (Text* text = UIText.Get()) {
        std::string s = ToString();
        text->SetText(s.empty() ? "0" : s);
    }
}

void ZuNumber::End() {
    fCurrent = fTarget;
    bInChange = false;
    if (GameObject* target = m_EventTarget.Get(); target && !m_EventFunction.empty())
        target->SendMessage(m_EventFunction);
}

std::string ZuNumber::ToString() const {
    switch (eType) {
        case IncType::VALUE: return Format(fCurrent, strFormat);
        case IncType::VALUEwithMAX: return fmt::format("{} / {}", fCurrent, fMax);
        case IncType::TIME: return TimeText(static_cast<long long>(fCurrent));
        case IncType::NONE: break;
    }
    return {};
}

std::string ZuNumber::Format(double value, const std::string& pattern) {
    // In "#,##0.00" the point is at 5 of 8 characters, giving 2 decimals.
    const std::size_t point = pattern.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    const bool group = pattern.find(',') < point;
    std::string digits = fmt::format("{:.{}f}", std::fabs(value), decimals);
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot), fraction = dot == std::string::npos ? "" : digits.substr(dot);
    if (group)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(whole.begin() + i, ',');
    // The sign depends on the rounded digits, so -0.004 with 2 decimals reads "0.00", not "-0.00".
    bool negative = value < 0 && std::stod(digits) != 0;
    std::string text = negative ? "-" : "";
    text += whole;
    text += fraction;
    return text;
}

std::string ZuNumber::TimeText(long long seconds) {
    const long long days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, secs = seconds % 60;
    // 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds, shown as "1D 2H".
    if (days > 0) return fmt::format("{}D {}H", days, hours);
    if (hours > 0) return fmt::format("{}H {}M", hours, minutes);
    if (minutes > 0) return fmt::format("{}M {}S", minutes, secs);
    return fmt::format("{}S", secs);
}

}  // namespace zorvik
