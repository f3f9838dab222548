#pragma once
// A behaviour that records the lifecycle calls it receives, for asserting exact sequences.

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/runtime/Engine.h"

namespace zorvik::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Behaviour {
    ZV_COMPONENT(Probe)
public:
    std::string label = "probe";

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { Journal().push_back(label + "." + what); }
};

// A fresh engine per test, and a clean journal.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    Engine engine;
    void Frame() { engine.Frame(1.0f / 60.0f); }
};

}  // namespace zorvik::test
