// How a frame's UI quads are put into draws: as few as keep what their order draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIBatchPlan.h"

using namespace zorvik;

namespace {

// A quad of the table: its program (a letter: each is a state of its own), and where it lies.
struct Quad {
    char state;
    Rect extent;
};

UIBatchKey KeyOf(char state) {
    UIBatchKey k;
    k.program = static_cast<unsigned>(state);
    return k;
}

// The draws as text: each draw's quads by their index, draws apart by '|'.
std::string Plan(const std::vector<Quad>& quads) {
    UIBatchPlan plan;
    plan.Clear();
    for (const Quad& q : quads) plan.Add(KeyOf(q.state), q.extent);
    plan.Finish();
    std::string out;
    for (const UIBatchPlan::Batch& b : plan.batches()) {
        if (!out.empty()) out += '|';
        for (int k = 0; k < b.count; ++k) out += std::to_string(plan.order()[static_cast<std::size_t>(b.first + k)]);
    }
    return out;
}

}  // namespace

TEST(UiBatchPlan, AQuadJoinsAnEarlierDrawOfItsStateOnlyPastQuadsItDoesNotTouch) {
    // Buttons of a row: a background (f) and a label (p) each, side by side.
    const Rect left{10, 10, 100, 40}, right{120, 10, 100, 40}, far{240, 10, 100, 40};
    const Rect inLeft{20, 20, 50, 20}, inRight{130, 20, 50, 20}, inFar{250, 20, 50, 20};
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::string draws;
    } cases[] = {
        {"one quad", {{'f', left}}, "0"},
        {"backgrounds and labels apart: one draw of each", {{'f', left}, {'p', inLeft}, {'f', right}, {'p', inRight}, {'f', far}, {'p', inFar}},
         "024|135"},
        {"a background over a label it covers keeps its place",
         {{'f', left}, {'p', inLeft}, {'f', Rect{15, 15, 60, 30}}}, "0|1|2"},
        {"a quad that only touches another's edge passes it",
         {{'f', left}, {'p', Rect{110, 10, 10, 40}}, {'f', Rect{110, 50, 10, 10}}}, "02|1"},
        {"overlapping quads of one state stay in their order in one draw", {{'f', left}, {'f', inLeft}, {'f', left}}, "012"},
        {"a quad stops at the first draw in the way, even with a draw of its state before it",
         {{'f', left}, {'p', far}, {'q', inLeft}, {'f', inFar}}, "0|1|2|3"},
        {"it joins the latest draw of its state it may reach",
         {{'f', left}, {'p', inRight}, {'f', right}, {'q', inFar}, {'p', inLeft}}, "0|14|2|3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Plan(c.quads), c.draws) << c.what;
}

TEST(UiBatchPlan, ClipsAndTexturesAreStatesOfTheirOwnAndTheLookBackIsBounded) {
    UIBatchKey plain = KeyOf('f'), clipped = KeyOf('f'), otherClip = KeyOf('f'), textured = KeyOf('f');
    clipped.clipped = otherClip.clipped = true;
    clipped.clip = {0, 0, 100, 100};
    otherClip.clip = {0, 0, 50, 100};
    textured.texture = 7;
    EXPECT_FALSE(plain == clipped);
    EXPECT_FALSE(clipped == otherClip);
    EXPECT_FALSE(plain == textured);
    UIBatchKey sameClip = clipped;
    sameClip.clip = {0, 0, 100, 100};
    EXPECT_TRUE(clipped == sameClip);
    UIBatchKey unclipped = plain;
    unclipped.clip = {1, 2, 3, 4};  // a clip rectangle means nothing while not clipped
    EXPECT_TRUE(plain == unclipped);

    // Apart quads of many states, then one of the first state: past the look-back it starts a draw.
    UIBatchPlan plan;
    plan.Clear();
    for (int i = 0; i <= UIBatchPlan::kLookBack; ++i) {
        UIBatchKey k = KeyOf('a');
        k.texture = static_cast<unsigned>(i + 1);
        plan.Add(k, Rect{static_cast<float>(i) * 20, 0, 10, 10});
    }
    UIBatchKey first = KeyOf('a');
    first.texture = 1;
    plan.Add(first, Rect{500, 0, 10, 10});
    plan.Finish();
    EXPECT_EQ(plan.batches().size(), static_cast<std::size_t>(UIBatchPlan::kLookBack + 2));
    // Within reach it joins.
    plan.Clear();
    for (int i = 0; i < UIBatchPlan::kLookBack; ++i) {
        UIBatchKey k = KeyOf('a');
        k.texture = static_cast<unsigned>(i + 1);
        plan.Add(k, Rect{static_cast<float>(i) * 20, 0, 10, 10});
    }
    plan.Add(first, Rect{500, 0, 10, 10});
    plan.Finish();
    ASSERT_EQ(plan.batches().size(), static_cast<std::size_t>(UIBatchPlan::kLookBack));
    EXPECT_EQ(plan.batches()[0].count, 2);
    EXPECT_EQ(plan.order()[1], UIBatchPlan::kLookBack);
}
