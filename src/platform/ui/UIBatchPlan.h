#pragma once
// UIBatchPlan: puts a frame's UI quads, given in the order they are to be drawn, into
// as few draws as keep the same pixels. A quad joins an earlier draw of its own state
// (program, texture, clip) when no quad of the draws in between shares a pixel with it:
// blending order only matters where quads overlap. So a row of buttons, each a
// background and a label, takes one draw for the backgrounds and one for the labels
// instead of one for each.
//
//   plan.Clear();
//   for (quad : quads) plan.Add(KeyOf(quad), ExtentOf(quad));
//   plan.Finish();
//   for (const UIBatchPlan::Batch& b : plan.batches()) ... plan.order()[b.first + k] ...
//
// Needs no graphics context; its storage is kept from frame to frame.

#include <vector>

#include "platform/math/Geometry.h"

namespace zorvik {

struct UIBatchKey {
    unsigned program = 0;
    unsigned texture = 0;  // 0 for a program that samples nothing
    bool clipped = false;
    Rect clip;             // only when clipped
    bool operator==(const UIBatchKey& o) const {
        return program == o.program && texture == o.texture && clipped == o.clipped && (!clipped || clip == o.clip);
    }
};

class UIBatchPlan {
public:
    // How many draws back a quad looks for one of its state: enough for the panels of a
    // screen, few enough that a frame of many draws stays cheap to plan.
    static constexpr int kLookBack = 8;

    struct Batch {
        UIBatchKey key;
        int first = 0;  // into order()
        int count = 0;
    };

    void Clear();
    // The next quad in drawing order: its state and the screen rectangle its pixels lie in.
    void Add(const UIBatchKey& key, const Rect& extent);
    // Lays the draws out; batches() and order() hold them until the next Clear.
    void Finish();

    const std::vector<Batch>& batches() const { return batches_; }
    // The quads' indices, in the order Add saw them, as the draws take them.
    const std::vector<int>& order() const { return order_; }

private:
    struct Open {
        UIBatchKey key;
        Rect bounds;  // of every quad in it
        int head = -1, tail = -1, count = 0;
    };
    // Whether any quad of `batch` shares a pixel with `extent`.
    bool Overlaps(const Open& batch, const Rect& extent) const;

    std::vector<Open> open_;
    std::vector<Rect> extents_;  // a quad's
    std::vector<int> next_;      // the next quad of its draw, or -1
    std::vector<Batch> batches_;
    std::vector<int> order_;
};

}  // namespace zorvik
