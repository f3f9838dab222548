#pragma once
// World: the running set of scenes and the lifecycle rules that apply to them.
// It calls Awake/OnEnable/Start/OnDisable/OnDestroy, keeps the tick lists of
// behaviours, defers destruction to the end of the frame, loads scenes by name
// and keeps the template library. One world is current at a time.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/routine/RoutineScheduler.h"

namespace zorvik {

class World {
public:
    using SceneBuilder = std::function<void()>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    RoutineScheduler& routines() { return routines_; }
    static bool HasCurrent() { return current_ != nullptr; }

    // ---- Scenes ----
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    Scene& templates() { return templates_; }
    // Registers how to build the scene called `name`.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the active scene at the end of this frame; objects kept with
    // DontDestroyOnLoad stay. Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    // Builds a scene right now (start-up, tests).
    void LoadSceneImmediate(std::string_view name);
    // Runs `build` with lifecycle calls held back, then wakes everything it
    // created in creation order, so values set after AddComponent are seen in Awake.
    void Build(const std::function<void()>& build);
    void DontDestroyOnLoad(GameObject& object);
    // Moves `object` and its descendants into `scene` (both live). A child always lives
    // in its root's scene, so SetParent across scenes calls this too.
    void MoveToScene(GameObject& object, Scene& scene);
    // Raised when the active scene is about to be unloaded, before any of its objects
    // goes: the last moment to keep what should outlive it (pools park their copies).
    Event<> activeSceneUnloading;

    // ---- Templates ----
    // A new root in the template library: never awake, never ticked, only copied.
    GameObject& CreateTemplate(std::string name);
    GameObject* FindTemplate(std::string_view name) const;
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    std::uint64_t instantiateCount() const { return instantiateCount_; }

    // ---- Destruction ----
    void Destroy(Object& object);                 // at the end of this frame
    // At the end of the first frame at least `delay` seconds of game time later,
    // whether or not the object is active meanwhile.
    void Destroy(Object& object, float delay);
    void DestroyImmediate(Object& object);

    // ---- Frame phases (called by the main loop) ----
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void EndFrame();                              // deferred destruction, then a pending scene load
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Deletes every object without lifecycle calls (engine shutdown); components
    // still get OnDetached so the modules can let go of them.
    void Clear();

    // ---- Lifecycle hooks used by GameObject and Behaviour ----
    void OnAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void OnEnabledChanged(Behaviour& behaviour);
    void OnStartRequested(Behaviour& behaviour);
    bool holdingLifecycle() const { return holdDepth_ > 0; }

    // Every object of the live scenes called `name`, active or not, in the order
    // ForEachObject visits them. The list is made again only once an object has joined or
    // left either scene or anything was renamed: a search by name (the bot's, a screen's)
    // then reads a few entries instead of walking every object.
    const std::vector<GameObject*>& ObjectsNamed(std::string_view name);

    // Every behaviour a visitor sees, in live scenes (persistent last).
    template <class F>
    void ForEachObject(F&& f) const {
        for (const Scene* s : {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(&persistent_)})
            for (const auto& o : s->objects()) f(*o);
    }

private:
    enum Tick { kUpdate, kFixed, kLate, kTickCount };

    void Wake(Behaviour& b);                      // Awake if due, then OnEnable if due
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void AddTicks(Behaviour& b);
    void RemoveTicks(Behaviour& b);
    void RunTick(Tick tick);
    void CollectBehaviours(GameObject& root, std::vector<ObjectHandle>& out, bool onlySelfActive);
    void DestroyNow(Object& object);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UnloadActiveScene();
    GameObject& CloneTree(const GameObject& src, Scene& into, Transform* parent);
    std::vector<ObjectHandle>& Scratch();
    void ReleaseScratch() { --scratchDepth_; }

    RoutineScheduler routines_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad", Scene::Kind::Persistent};
    Scene templates_{"Templates", Scene::Kind::Templates};
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string pendingLoad_;

    std::vector<Behaviour*> ticks_[kTickCount];
    bool tickHoles_[kTickCount] = {};
    int tickWalkDepth_[kTickCount] = {};
    std::vector<ObjectHandle> pendingStart_;
    std::vector<ObjectHandle> heldWake_;
    int holdDepth_ = 0;
    std::vector<ObjectHandle> destroyQueue_;
    struct TimedDestroy {
        ObjectHandle object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroy_;
    std::deque<std::vector<ObjectHandle>> scratch_;  // deque: nested walks keep their references
    int scratchDepth_ = 0;
    std::uint64_t instantiateCount_ = 0;
    // What ObjectsNamed found for each name, and the state of the scenes it was found in.
    struct NamedObjects {
        std::uint64_t sceneLoads = 0, activeChanges = 0, persistentChanges = 0, renames = 0;
        std::vector<GameObject*> objects;
    };
    std::map<std::string, NamedObjects, std::less<>> named_;
    // Bumped with each new active scene, whose changes count from 0 again; a list never
    // made has 0, so it is never taken for a fresh one.
    std::uint64_t sceneLoads_ = 1;

    static World* current_;
};

// The usual free functions of the scene model, acting on the current world.
inline void Destroy(Object& object) { World::Current().Destroy(object); }
inline void Destroy(Object* object) { if (object) World::Current().Destroy(*object); }
inline void Destroy(Object& object, float delay) { World::Current().Destroy(object, delay); }
inline void DestroyImmediate(Object& object) { World::Current().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }
inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
// Copies the component's object and returns the copy's matching component.
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    const GameObject& src = original.gameObject();
    std::size_t index = 0;
    for (; index < src.components().size(); ++index)
        if (src.components()[index].get() == &original) break;
    GameObject& copy = World::Current().Instantiate(src, parent);
    return *static_cast<T*>(copy.components()[index].get());
}

// The first active, enabled-or-not component of type T in the live scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    World::Current().ForEachObject([&](const GameObject& o) {
        if (found || (!includeInactive && !o.activeInHierarchy())) return;
        found = o.GetComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::Current().ForEachObject([&](const GameObject& o) {
        if (includeInactive || o.activeInHierarchy()) o.GetComponents<T>(out);
    });
    return out;
}
// The first live component whose type name is `typeName`.
Component* FindObjectOfTypeName(std::string_view typeName);

}  // namespace zorvik
