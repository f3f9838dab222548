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
//
// An enabled canvas watches its subtree: any change of a place, a size, an
// activation, a sibling order or a component below it (and the texts, groups and
// layout settings the widgets report) marks it, and only a marked canvas, or one
// whose screen size changed, is laid out again. A pass walks only the part of the
// tree that changed (see Transform::NotifySubtreeChanged) and what lies in a
// rectangle that moved, so a score's text changing in a large HUD costs the line
// from the canvas down to that text.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace zorvik {

class GameObject;
class RectTransform;
class Transform;

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Behaviour, private SubtreeWatcher {
    ZV_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;  // a world torn down without OnDisable must not leave it listed

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    ScreenMatchMode screenMatchMode() const { return mode_; }
    void SetScreenMatchMode(ScreenMatchMode m);

    // Pixels per reference unit for the current screen size.
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
    static float ExpandScaleFactorFor(Vector2 screen, Vector2 reference);

    // Brings every rectangle of this canvas up to date; returns at once when the canvas
    // is unmarked and its scale is the one it was laid out at.
    void UpdateLayout();
    // Whether the next UpdateLayout lays the canvas out.
    bool layoutPending() const;
    // A text below changed what it shows. No rectangle is placed by its text and no hit
    // depends on it, so the canvas looks again (its texts are measured on their next use)
    // without telling hit testing that the tree may have moved.
    void MarkTextChanged();

    // Bumped whenever any canvas is marked (by anything but a text), enabled, disabled or
    // re-sorted: hit testing compares it to know whether the tree may have moved under a
    // still pointer, and the lists of what a canvas draws whether they still hold.
    static std::uint64_t changeCount() { return changes_; }
    // Layout passes this canvas has made, and the objects those passes looked at, for
    // tests and benchmarks.
    std::uint64_t layoutPasses() const { return passes_; }
    std::uint64_t layoutVisits() const { return visits_; }

    // The outermost canvas above (or on) an object, or null.
    static Canvas* RootCanvasOf(const GameObject& object);
    // Enabled root canvases, sorted for drawing (lowest sorting order first).
    static const std::vector<Canvas*>& SortedCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSubtreeChanged() override;
    void MarkWhole() { whole_ = true; OnSubtreeChanged(); }
    void StopWatching();
    void LayoutChildren(Transform& parent, const RectTransform& rt, bool parentMoved);

    int sortingOrder_ = 0;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0.5f;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    std::uint64_t enableSerial_ = 0;
    Transform* watched_ = nullptr;  // set while enabled
    bool marked_ = true;
    bool hitsMarked_ = true;  // marked by a change that may move what a pointer hits
    bool whole_ = true;  // the next pass looks at every rectangle, marked or not
    std::uint64_t passes_ = 0;
    std::uint64_t visits_ = 0;
    int laidOutWidth_ = -1;  // the screen size of the last pass
    int laidOutHeight_ = -1;

    static inline std::vector<Canvas*> live_;        // enabled canvases; removed in OnDisable
    static inline std::vector<Canvas*> sorted_;
    static inline bool sortDirty_ = true;
    static inline std::uint64_t nextSerial_ = 0;
    static inline std::uint64_t changes_ = 0;
};

}  // namespace zorvik
