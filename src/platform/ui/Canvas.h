#pragma once
// Canvas: the root of a UI tree drawn over the 3D frame. Its rectangle is the
// screen measured in reference units: with a 1080x1920 reference and a screen
// of any size, the scale factor blends the width ratio and the height ratio in
// log space by `matchWidthOrHeight` (0 follows the width, 1 the height), the way
// the mainstream engines' screen-size scaler does. In `Expand` mode the scale is
// the largest at which the whole reference rectangle fits on the screen, so a
// layout made for the reference holds on any shape: a wider or a taller screen
// only adds room around it (landscape windows included).
//
// Canvases draw in ascending `sortingOrder` (ties in the order they were
// enabled); inside a canvas, later siblings draw over earlier ones.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

namespace zorvik {

class GameObject;
class RectTransform;
class Transform;

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Behaviour {
    ZV_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;  // a world torn down without OnDisable must not leave it listed

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    ScreenMatchMode screenMatchMode() const { return mode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { mode_ = m; }

    // Pixels per reference unit for the current screen size.
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
    static float ExpandScaleFactorFor(Vector2 screen, Vector2 reference);

    // Brings every rectangle of this canvas up to date; cheap when nothing changed.
    void UpdateLayout();

    // The outermost canvas above (or on) an object, or null.
    static Canvas* RootCanvasOf(const GameObject& object);
    // Enabled root canvases, sorted for drawing (lowest sorting order first).
    static const std::vector<Canvas*>& SortedCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LayoutChildren(Transform& parent, const RectTransform& rt);

    int sortingOrder_ = 0;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0.5f;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    std::uint64_t enableSerial_ = 0;

    static inline std::vector<Canvas*> live_;        // enabled canvases; removed in OnDisable
    static inline std::vector<Canvas*> sorted_;
    static inline bool sortDirty_ = true;
    static inline std::uint64_t nextSerial_ = 0;
};

}  // namespace zorvik
