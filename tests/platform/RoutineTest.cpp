/*
 * Steps the engine one frame at a time and checks when routines, delayed calls and messages run.
 * Small behaviours write to a log or bump counters as they advance, and the tests compare that
 * record after a known number of frames. Starting a routine runs it to its first wait; stepping
 * frames moves it on from there. The timing checks count on sixty frames to a second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Time.h"

#include <memory>

using namespace zorvik;
using namespace zorvik::test;
using ::testing::ElementsAre;

namespace {

class Runner : public Behaviour {
    ZV_COMPONENT(Runner)
public:
    // Puts Ping under a string name, which is how Invoke and SendMessage find it. The routines
    // need no such entry: a name to stop them by is given to StartCoroutine.
    Runner() { Expose("Ping", &Runner::Ping); }

    std::vector<std::string> log;
    std::uint64_t resumedAtFrame = 0;
    int pings = 0;
    bool flag = false;

    Routine CRZeroWait() {
        log.push_back("before");
        co_await WaitForSeconds(0);
        resumedAtFrame = Time::frameCount();
        log.push_back("after");
    }
    Routine CRSeconds(double s) {
        co_await WaitForSeconds(s);
        log.push_back("waited");
    }
    Routine CRRealtime(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine CRChild() {
        log.push_back("child-start");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Routine CRParent() {
        log.push_back("parent-start");
        co_await CRChild();
        log.push_back("parent-end");
    }
    Routine CRUntil() {
        auto raised = [this] { return flag; };
        co_await WaitUntil(raised);
        log.push_back("flag");
    }
    Routine CREndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("eof");
    }
    Routine CRForever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    // Stopping from inside does not cut the running code short: the line after the stop is still
    // logged, and the routine is dropped at the wait that follows.
    Routine CRStopsItself() {
        co_await NextFrame();
        StopAllCoroutines();
        log.push_back("still-runs-to-next-wait");
        co_await NextFrame();
        log.push_back("never");
    }
    void Ping() { ++pings; }
};

class RoutineTest : public EngineTest {
protected:
    // Built while the fixture is constructed, after its EngineTest base and before SetUp. It is a
    // plain reference and does not keep the component alive.
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

}  // namespace

TEST_F(RoutineTest, ZeroSecondWaitLastsUntilTheNextFrame) {
    Frame();
    std::uint64_t startFrame = Time::frameCount();
    runner.StartCoroutine(runner.CRZeroWait());
    EXPECT_THAT(runner.log, ElementsAre("before"));  // runs at once to the first wait
    Frame();
    EXPECT_THAT(runner.log, ElementsAre("before", "after"));
    EXPECT_EQ(runner.resumedAtFrame, startFrame + 1);
}

// At half scale 61 frames are about 1.02 real seconds but 0.51 scaled ones, so the realtime wait
// alone is over. After 121 frames the scaled clock stands near 1.01 and the other wait ends too.
TEST_F(RoutineTest, SecondsFollowTheTimeScaleButRealtimeDoesNot) {
    Time::SetTimeScale(0.5f);
    runner.StartCoroutine(runner.CRSeconds(1.0));
    runner.StartCoroutine(runner.CRRealtime(1.0));
    Frames(61);  // just over one real second
    EXPECT_THAT(runner.log, ElementsAre("real"));
    Frames(60);
    EXPECT_THAT(runner.log, ElementsAre("real", "waited"));
    // Still reached when a check above fails, since EXPECT does not leave the test, so half speed
    // is not left behind.
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, NestedRoutineRunsToTheEndBeforeItsCallerContinues) {
    runner.StartCoroutine(runner.CRParent());
    EXPECT_THAT(runner.log, ElementsAre("parent-start", "child-start"));
    Frame();
    EXPECT_THAT(runner.log, ElementsAre("parent-start", "child-start", "child-end", "parent-end"));
    EXPECT_EQ(World::Current().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
    runner.StartCoroutine(runner.CRUntil());
    runner.StartCoroutine(runner.CREndOfFrame());
    Frame();
    EXPECT_THAT(runner.log, ElementsAre("eof"));
    runner.flag = true;
    Frame();
    EXPECT_THAT(runner.log, ElementsAre("eof", "flag"));
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivated) {
    runner.StartCoroutine(runner.CRForever());
    Frames(2);
    runner.gameObject().SetActive(false);
    // Switching the object back on shows that the routine was ended and not merely paused: the log
    // stays at two ticks.
    runner.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(runner.log.size(), 2u);
}

TEST_F(RoutineTest, EveryRoutineOfTheObjectStopsNotOnlyTheFirstOfARun) {
    // Side by side in the scheduler: stopping one must not pass over its neighbour.
    struct Case {
        const char* what;
        void (*stop)(Runner&);
    };
    for (Case c : {Case{"deactivated", [](Runner& r) { r.gameObject().SetActive(false); }},
                   Case{"all stopped", [](Runner& r) { r.StopAllCoroutines(); }},
                   Case{"stopped by name", [](Runner& r) { r.StopCoroutine("CRForever"); }}}) {
        runner.gameObject().SetActive(true);
        runner.log.clear();
        // Three neighbours tick once each in the frame, giving 3 entries. A loop that erased by
        // index and stepped on regardless would drop the first and third and leave the second
        // ticking.
        for (int i = 0; i < 3; ++i) runner.StartCoroutine(runner.CRForever(), "CRForever");
        Frame();
        ASSERT_EQ(runner.log.size(), 3u) << c.what;
        c.stop(runner);
        // Needed for the deactivated case: on an inactive object, missing ticks would prove
        // nothing.
        runner.gameObject().SetActive(true);
        Frames(2);
        EXPECT_EQ(runner.log.size(), 3u) << c.what;
        EXPECT_EQ(World::Current().routines().RunningCount(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsRoutinesRunning) {
    runner.StartCoroutine(runner.CRForever());
    runner.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(runner.log.size(), 2u);
}

TEST_F(RoutineTest, StoppedByNameAndByHandle) {
    runner.StartCoroutine(runner.CRForever(), "CRForever");
    Coroutine other = runner.StartCoroutine(runner.CRForever());
    Frame();
    runner.StopCoroutine("CRForever");
    Frame();
    runner.StopCoroutine(other);
    Frames(2);
    EXPECT_EQ(runner.log.size(), 3u);  // two ticks in frame 1, one in frame 2
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    runner.StartCoroutine(runner.CRStopsItself());
    Frames(3);
    EXPECT_THAT(runner.log, ElementsAre("still-runs-to-next-wait"));
}

TEST_F(RoutineTest, RoutinesAreFreedWithTheirObject) {
    runner.StartCoroutine(runner.CRForever());
    Destroy(runner.gameObject());
    Frame();
    EXPECT_EQ(World::Current().routines().RunningCount(), 0u);
}

// Half a second is 30 frames. The checks stand at 29 and 31, on either side, to keep rounding in
// the summed time from deciding the result.
TEST_F(RoutineTest, InvokeCallsByNameAfterTheDelay) {
    runner.Invoke("Ping", 0.5f);
    Frames(29);
    EXPECT_EQ(runner.pings, 0);
    Frames(2);
    EXPECT_EQ(runner.pings, 1);
    Frames(60);
    EXPECT_EQ(runner.pings, 1);
}

TEST_F(RoutineTest, InvokeRepeatingUntilCancelled) {
    // With no delay the first call falls in frame 1; the next two come about 0.5 and 1.0 seconds
    // later, both within the 61 frames.
    runner.InvokeRepeating("Ping", 0, 0.5f);
    Frames(1);
    EXPECT_EQ(runner.pings, 1);
    Frames(60);  // one more second: two more calls
    EXPECT_EQ(runner.pings, 3);
    EXPECT_TRUE(runner.IsInvoking("Ping"));
    runner.CancelInvoke("Ping");
    Frames(60);
    EXPECT_EQ(runner.pings, 3);
}

TEST_F(RoutineTest, DeactivationCancelsPendingCalls) {
    runner.InvokeRepeating("Ping", 0.1f, 0.1f);
    runner.gameObject().SetActive(false);
    runner.gameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(runner.pings, 0);
}

TEST_F(RoutineTest, SendMessageReachesExposedMethods) {
    EXPECT_TRUE(runner.gameObject().SendMessage("Ping"));
    EXPECT_FALSE(runner.gameObject().SendMessage("Nope"));
    EXPECT_EQ(runner.pings, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    runner.gameObject().SetActive(false);
    // Drops log messages while the refused start runs; the old sink is kept so it can be put back
    // right after.
    auto previous = Debug::SetSink([](LogLevel, std::string_view, const Object*) {});
    Coroutine c = runner.StartCoroutine(runner.CRForever());
    Debug::SetSink(previous);
    EXPECT_FALSE(c);
}

namespace {
// A predicate that owns something: its captures must be released exactly once.
class Holder : public Behaviour {
    ZV_COMPONENT(Holder)
public:
    std::weak_ptr<int> watch;
    long countWhileWaiting = 0;
    Routine CRHold() {
        auto token = std::make_shared<int>(7);
        watch = token;
        // Already true when first asked, so one frame is enough to finish the routine. The lambda
        // owns a copy of token, and passing it to WaitUntil makes another.
        auto ready = [token] { return *token == 7; };
        co_await WaitUntil(ready);
        countWhileWaiting = token.use_count();
    }
};
}  // namespace

TEST_F(EngineTest, APredicatesCapturesAreReleasedOnceWhenTheRoutineEnds) {
    Holder& h = GameObject::Create("holder").AddComponent<Holder>();
    h.StartCoroutine(h.CRHold());
    Frame();
    EXPECT_EQ(h.countWhileWaiting, 3);  // the routine's, the predicate's and the wait's copy
    EXPECT_TRUE(h.watch.expired());
}

TEST_F(RoutineTest, FinishedAndStoppedRoutinesGiveTheirFramesBack) {
    std::size_t before = RoutineFrameAllocator::outstanding();
    runner.StartCoroutine(runner.CRParent());
    runner.StartCoroutine(runner.CRForever(), "CRForever");
    EXPECT_GT(RoutineFrameAllocator::outstanding(), before);
    Frames(2);
    runner.StopCoroutine("CRForever");
    // Both ways out are covered: CRParent and its nested child have finished, and CRForever was
    // stopped. No frame is stepped after the stop, so its memory must be back at once.
    EXPECT_EQ(RoutineFrameAllocator::outstanding(), before);
}

namespace {
// Starts many routines from inside a nested one, so the scheduler's list grows
// while a nested routine finishes and its caller goes on.
class Crowd : public Behaviour {
    ZV_COMPONENT(Crowd)
public:
    int done = 0;
    Routine CRShort() {
        co_await NextFrame();
        ++done;
    }
    Routine CRInner() {
        co_await NextFrame();
        // Each start runs CRShort to its wait, so 64 entries join the scheduler before this
        // routine has finished.
        for (int i = 0; i < 64; ++i) StartCoroutine(CRShort());
    }
    Routine CROuter() {
        co_await CRInner();
        ++done;
        co_await NextFrame();
        ++done;
    }
};
}  // namespace

TEST_F(EngineTest, RoutinesStartedWhileANestedRoutineFinishesLeaveTheSchedulerSound) {
    Crowd& crowd = GameObject::Create("crowd").AddComponent<Crowd>();
    for (int i = 0; i < 8; ++i) crowd.StartCoroutine(crowd.CROuter());
    // Taken with the eight outer routines and their inner ones already suspended, so the final
    // figure must be below it rather than equal.
    std::size_t before = RoutineFrameAllocator::outstanding();
    for (int i = 0; i < 5; ++i) Frame();
    // Each outer routine adds 2, and its inner one starts 64 that add 1 each: 16 + 512 = 528.
    EXPECT_EQ(crowd.done, 8 * 2 + 8 * 64);
    EXPECT_EQ(World::Current().routines().RunningCount(), 0u);
    EXPECT_LT(RoutineFrameAllocator::outstanding(), before);
}
