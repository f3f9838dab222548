// One physics step of a field like the game's: 150 kinematic planes in 10 rows,
// each with a solid landing box and a child trigger, sliding sideways, and one
// dynamic body resting on a plane. Prints the time per step and the heap
// allocations per step once warm.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"



using namespace zorvik;

namespace {

constexpr int kRows = 10;
constexpr int kPlanesPerRow = 15;

struct Field {
    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::vector<Transform*> planes;
    float t = 0;

    Field() {
        physics = engine.GetModule<PhysicsWorld>();
        for (int row = 0; row < kRows; ++row)
            for (int i = 0; i < kPlanesPerRow; ++i) {
                GameObject& plane = GameObject::Create("Plane");
                plane.SetTag("Plane");
                plane.transform().SetPosition({-30.0f + 3.5f * static_cast<float>(i), 0, 3.0f * static_cast<float>(row)});
                plane.AddComponent<Rigidbody>().SetIsKinematic(true);
                plane.AddComponent<BoxCollider>().SetSize({2.5f, 0.5f, 2});
                GameObject& item = GameObject::Create("Item", &plane.transform());
                item.transform().SetLocalPosition({0, 0.75f, 0});
                item.AddComponent<BoxCollider>().SetIsTrigger(true);
                planes.push_back(&plane.transform());
            }
        // The player stands on the first plane as its child, so it rides along.
        GameObject& player = GameObject::Create("Player", planes.front());
        player.transform().SetLocalPosition({0, 0.6f, 0});
        player.AddComponent<Rigidbody>();
        player.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
    }

    void Step() {
        Move();
        physics->FixedStep(0.02f);
    }

    void Move() {
        t += 0.02f;
        // Rows slide in alternating directions, as the lanes do.
        for (std::size_t i = 0; i < planes.size(); ++i) {
            float dir = (i / kPlanesPerRow) % 2 == 0 ? 1.0f : -1.0f;
            Vector3 p = planes[i]->position();
            planes[i]->SetPosition({p.x + dir * 0.02f * 2.0f, p.y, p.z});
        }
    }
};

void BM_PhysicsStep300Colliders(benchmark::State& state) {
    Field field;
    for (int i = 0; i < 50; ++i) field.Step();  // warm: vectors at their working size
    long long before = zorvik::alloc::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        field.Step();
        ++steps;
    }
    long long allocations = zorvik::alloc::allocations.load() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps ? steps : 1);
    state.counters["contacts"] = static_cast<double>(field.physics->contactCount());
}
BENCHMARK(BM_PhysicsStep300Colliders)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The game's share of the loop above, to read the physics step's own cost as the difference.
void BM_MovePlanesOnly(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        field.Move();
        // The step would have rebuilt the world matrices; do the same so each pass pays alike.
        for (Transform* t : field.planes) benchmark::DoNotOptimize(t->GetChild(0).localToWorldMatrix());
    }
}
BENCHMARK(BM_MovePlanesOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The allocations of a fixed number of warm steps, counted outside the benchmark loop.
void PrintAllocationsPerStep() {
    Field field;
    for (int i = 0; i < 50; ++i) field.Step();
    long long before = zorvik::alloc::allocations.load();
    const std::uint64_t refreshesBefore = field.physics->boundsRefreshCount();
    constexpr int kSteps = 1000;
    for (int i = 0; i < kSteps; ++i) field.Step();
    long long count = zorvik::alloc::allocations.load() - before;
    const std::uint64_t refreshes = field.physics->boundsRefreshCount() - refreshesBefore;
    std::printf("heap allocations in %d warm steps: %lld (%.3f per step), contacts after: %zu\n", kSteps, count,
                static_cast<double>(count) / kSteps, field.physics->contactCount());
    // Every plane moves each step and carries its item: all 301 colliders, the player too.
    std::printf("bounds taken again: %.1f per step\n", static_cast<double>(refreshes) / kSteps);
}

}  // namespace

int main(int argc, char** argv) {
    PrintAllocationsPerStep();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
