#pragma once
// ZuNumber: a number that runs to its target with growing speed and shows
// itself in a bound text: as a formatted value, as "value / max", or as a
// duration in its two largest units. The owner calls Update once a frame.

#include <string>

#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;
class Text;

enum class IncType : int { NONE = -1, VALUE = 0, VALUEwithMAX = 1, TIME = 2 };

struct ZuNumber {
    bool bInChange = false;
    float fAge = 0;
    float fInc = 1;
    double fTarget = 0;
    double fMin = 0;
    double fMax = 1;
    double fCurrent = 0;
    IncType eType = IncType::VALUE;
    std::string strFormat = "#,##0";
    // Told by name when a change has reached its target. The engine's messages carry
    // no argument, so m_EventParameter is kept for the scene and not passed on.
    Ref<GameObject> m_EventTarget;
    std::string m_EventFunction;
    Ref<GameObject> m_EventParameter;
    Ref<Text> UIText;

    // Clamps `target` into [fMin, fMax] and starts a change unless one runs.
    void ChangeTo(double target);
    void ChangeDelta(double delta);
    // One frame of `deltaTime` seconds.
    void Update(float deltaTime);
    void End();

    std::string ToString() const;
    double Ratio() const { return (fCurrent - fMin) / (fMax - fMin); }
    double TargetRatio() const { return (fTarget - fMin) / (fMax - fMin); }

    // `value` in a numeric pattern: "," groups thousands, the places after "." are the decimals.
    static std::string Format(double value, const std::string& pattern);
    // Whole seconds in their two largest units: "1D 2H", "1H 2M", "1M 2S", "2S".
    static std::string TimeText(long long seconds);
};

}  // namespace zorvik
