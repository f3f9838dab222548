/*
 * Owns the scenes and drives each Behaviour from Awake to OnDestroy. New behaviours wake at once,
 * or wait in a held list while a Build is open; waking enables them, which puts them in the tick
 * lists and queues their Start. Ticks pass over a behaviour until RunStarts has started it.
 * Destroy and LoadScene only record a request, and EndFrame carries these out, destruction before
 * loading. Game callbacks can create, disable or destroy objects at nearly every step, so the
 * lists that wait across callbacks hold handles resolved again before use, while the tick lists
 * hold raw pointers that are nulled on removal.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zorvik {

// The world made last; Current() dereferences it unchecked, so a World must exist before anything
// asks for it.
World* World::current_ = nullptr;

namespace {
// Game code should not throw; if it does, the frame goes on and the error is logged.
template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
    // Only exceptions derived from std::exception stop here; any other type passes on to the
    // caller.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(c.TypeName()) + "." + what + ": " + e.what(), &c);
    }
}
// The callers test the result for null, since the behaviour may have been destroyed while its
// handle sat in a list.
Behaviour* AsBehaviour(ObjectHandle h) { return ObjectCast<Behaviour>(Object::Resolve(h)); }
}  // namespace

World::World() : active_(std::make_unique<Scene>("Untitled", Scene::Kind::Regular)) { current_ = this; }

World::~World() {
    // Runs while current_ still points here, so an OnDetached can reach the world. A newer world
    // that has taken over current_ keeps it.
    Clear();
    if (current_ == this) current_ = nullptr;
}

// Drops everything without OnDisable or OnDestroy; components hear only OnDetached, last attached
// first.
void World::Clear() {
    for (Scene* s : {active_.get(), &persistent_, &templates_}) {
        if (!s) continue;
        // Every component of the scene is detached before the first object is freed, so OnDetached
        // can still look at other objects of its scene.
        for (const auto& o : s->objects())
            for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) (*it)->OnDetached();
        while (!s->objects_.empty()) s->objects_.pop_back();
        ++s->changes_;
    }
    // These lists hold raw pointers to behaviours that are now gone.
    for (auto& t : ticks_) t.clear();
    pendingStart_.clear();
    heldWake_.clear();
    destroyQueue_.clear();
    timedDestroy_.clear();
}

World& World::Current() { return *current_; }

// ---- Scenes -----------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// Only notes the name; the active scene stays until EndFrame. A second valid request in the same
// frame replaces the first, and an unknown name leaves an earlier request standing.
void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: no scene has that name");
        return;
    }
    pendingLoad_ = std::string(name);
}

void World::LoadSceneImmediate(std::string_view name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: no scene has that name");
        return;
    }
    // The scene built again (a retry) takes back the copies its predecessor parked, and
    // soon holds as many objects: its list has room for them from the start, so taking
    // one back in play allocates nothing.
    const std::size_t room = active_ ? active_->objects_.capacity() : 0;
    // The old scene is still active_ while its objects get OnDisable and OnDestroy. It is replaced
    // only once it holds no root.
    UnloadActiveScene();
    active_ = std::make_unique<Scene>(std::string(name), Scene::Kind::Regular);
    // A new Scene counts its changes afresh and could reach the number its predecessor had, so
    // ObjectsNamed compares this count as well.
    ++sceneLoads_;
    active_->objects_.reserve(room);
    SceneBuilder builder = it->second;  // a builder may register scenes
    Build(builder);
    // A run may take back every copy the pools keep across loads (margins made for
    // this load among them), beyond what the last scene ever held at once.
    active_->objects_.reserve(active_->objects_.size() + persistent_.objects_.size());
}

// Keeps one list per name and walks the objects again only when a counter has moved. The reference
// points into that kept list, so a later call with the same name may rewrite what the caller is
// holding.
const std::vector<GameObject*>& World::ObjectsNamed(std::string_view name) {
    auto it = named_.find(name);
    if (it == named_.end()) it = named_.emplace(std::string(name), NamedObjects{}).first;
    NamedObjects& n = it->second;
    // An object can enter or leave the result through a scene load, a change in either scene's
    // list or a rename; each has its counter, and one mismatch is enough to rebuild.
    const bool fresh = n.sceneLoads == sceneLoads_ && n.activeChanges == active_->changes() &&
                       n.persistentChanges == persistent_.changes() && n.renames == Object::Renames();
    if (fresh) return n.objects;
    n.objects.clear();
    ForEachObject([&](const GameObject& o) {
        if (o.name() == name) n.objects.push_back(const_cast<GameObject*>(&o));
    });
    n.sceneLoads = sceneLoads_;
    n.activeChanges = active_->changes();
    n.persistentChanges = persistent_.changes();
    n.renames = Object::Renames();
    return n.objects;
}

// Destroys root by root and leaves persistent_ alone. The search begins again after each root
// because destroying changes the list being walked, and objects that callbacks add to this scene
// are caught by a later pass.
void World::UnloadActiveScene() {
    activeSceneUnloading.Invoke();
    for (;;) {
        GameObject* root = nullptr;
        for (const auto& o : active_->objects())
            if (!o->transform().parent()) {
                root = o.get();
                break;
            }
        if (!root) break;
        DestroyGameObjectNow(*root);
    }
}

// Runs `build` with waking held back, so no Awake sees a half-built tree. Builds nest: Instantiate
// inside a scene builder takes the depth from 1 to 2 and back to 1, waking nothing, and the
// builder's own end brings it to 0 and wakes them all.
void World::Build(const std::function<void()>& build) {
    ++holdDepth_;
    try {
        build();
    } catch (...) {
        // Without this a throwing builder would leave the depth above 0, and later behaviours
        // would be held with no Build to wake them.
        --holdDepth_;
        throw;
    }
    if (--holdDepth_ > 0) return;
    // Index walk: Awake may create more objects, which join the list.
    for (std::size_t i = 0; i < heldWake_.size(); ++i) {
        // An earlier Awake may have destroyed or deactivated this one. Inactive behaviours are
        // simply dropped here, as OnActiveChanged wakes them when their object is activated.
        Behaviour* b = AsBehaviour(heldWake_[i]);
        if (b && b->gameObject().activeInHierarchy()) Wake(*b);
    }
    heldWake_.clear();
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves with its root, so a parent and its children stay in the same scene.
    GameObject& root = object.transform().root().gameObject();
    if (root.scene() == &persistent_ || !root.scene() || !root.scene()->isLive()) return;
    MoveToScene(root, persistent_);
}

void World::MoveToScene(GameObject& object, Scene& scene) {
    // An object already in the target scene ends the walk there, and its children are not visited.
    Scene* from = object.scene();
    if (from == &scene || !from || !from->isLive() || !scene.isLive()) return;
    // Recursive rather than through a list: a pooled copy taken back into play moves
    // scenes mid-frame, and that must allocate nothing once the scene's list has grown.
    scene.Adopt(from->Release(object));
    for (Transform* c : object.transform().children()) MoveToScene(c->gameObject(), scene);
}

// ---- Templates ----------------------------------------------------------------

GameObject& World::CreateTemplate(std::string name) {
    return templates_.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &templates_)));
}

GameObject* World::FindTemplate(std::string_view name) const {
    // Only roots match, so a child that shares the name is passed over. The first match in list
    // order wins.
    for (const auto& o : templates_.objects())
        if (!o->transform().parent() && o->name() == name) return o.get();
    return nullptr;
}

// Copies one object, then its children, parents first. The fields are written directly instead of
// through the setters, with one MarkDirty for them all. Call it inside Build, so that the
// behaviours wait until the tree is whole.
GameObject& World::CloneTree(const GameObject& src, Scene& into, Transform* parent) {
    GameObject& go = into.Adopt(std::unique_ptr<GameObject>(new GameObject(src.name(), &into)));
    go.tag_ = src.tag_;
    go.layer_ = src.layer_;
    go.activeSelf_ = src.activeSelf_;
    const Transform& st = src.transform();
    go.transform().localPosition_ = st.localPosition_;
    go.transform().localRotation_ = st.localRotation_;
    go.transform().localScale_ = st.localScale_;
    if (parent) {
        go.transform().parent_ = parent;
        parent->children_.push_back(&go.transform());
    }
    // Children read this from their parent, so it must be set before the recursion. A copy with
    // activeSelf_ true under an inactive parent gets false.
    go.activeInHierarchy_ = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Comes after the parent link because it also notifies the watchers above, which it reaches
    // through parent_.
    go.transform().MarkDirty(Transform::Change::Shape);
    if (st.children_.capacity() > st.children_.size()) go.transform().children_.reserve(st.children_.capacity());
    // Starts at 1 because the new object already has its own Transform, filled in above.
    for (std::size_t i = 1; i < src.components_.size(); ++i) go.Attach(src.components_[i]->Clone());
    for (Transform* child : st.children()) CloneTree(child->gameObject(), into, &go.transform());
    return go;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    ++instantiateCount_;
    // The copy joins its parent's scene, so one made under a persistent parent outlives a scene
    // load; without a parent it goes to the active scene.
    Scene& into = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *active_;
    GameObject* made = nullptr;
    // Awake and OnEnable have run by the time this returns, unless an outer Build is still open.
    Build([&] { made = &CloneTree(original, into, parent); });
    return *made;
}

GameObject& World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    ++instantiateCount_;
    Scene& into = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *active_;
    GameObject* made = nullptr;
    Build([&] {
        made = &CloneTree(original, into, parent);
        // Position and rotation are world values, also under a parent. They are set inside the
        // build so that Awake already finds the object in place.
        made->transform().SetPosition(position);
        made->transform().SetRotation(rotation);
    });
    return *made;
}

// ---- Lifecycle ------------------------------------------------------------------

void World::OnAttached(Component& component) {
    // While a build is open even behaviours on inactive objects are listed; Build looks at their
    // activity when it ends.
    auto* b = ComponentCast<Behaviour>(&component);
    if (!b) return;
    if (holdDepth_ > 0)
        heldWake_.push_back(b->Handle());
    else if (b->gameObject().activeInHierarchy())
        Wake(*b);
}

void World::Wake(Behaviour& b) {
    ObjectHandle h = b.Handle();
    // The flag goes up before the call, so a wake reached again from inside Awake cannot run it
    // twice. A disabled behaviour still gets its Awake, but no OnEnable.
    if (!b.awoken_) {
        b.awoken_ = true;
        Guarded(b, "Awake", [&] { b.Awake(); });
        // Awake may have destroyed the behaviour, and then `b` must not be touched again.
        if (!Object::Resolve(h)) return;
    }
    if (b.enabled_ && !b.live_ && b.gameObject().activeInHierarchy() && !b.gameObject().pendingDestroy_) Enable(b);
}

// live_ is set before the callback, so an OnEnable that disables its own behaviour finds it live
// and goes through Disable properly.
void World::Enable(Behaviour& b) {
    b.live_ = true;
    AddTicks(b);
    // Disabling and enabling again before the first Start queues the handle twice; RunStarts skips
    // the second one.
    if (!b.started_) pendingStart_.push_back(b.Handle());
    Guarded(b, "OnEnable", [&] { b.OnEnable(); });
}

void World::OnStartRequested(Behaviour& b) { pendingStart_.push_back(b.Handle()); }

// live_ falls first, so a disable repeated from inside OnDisable does nothing. OnDisable may
// destroy the behaviour, so callers resolve its handle again before using it further.
void World::Disable(Behaviour& b) {
    b.live_ = false;
    RemoveTicks(b);
    Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::OnActiveChanged(GameObject& object, bool nowActive) {
    std::vector<ObjectHandle>& list = Scratch();
    list.clear();
    // Children switched off by themselves are left out with all below them, as a change above does
    // not alter their state.
    CollectBehaviours(object, list, true);
    for (ObjectHandle h : list) {
        Behaviour* b = AsBehaviour(h);
        if (!b) continue;
        if (nowActive) {
            // A callback earlier in the list may have switched the object back, so the state is
            // read again for each behaviour; the other branch does the same.
            if (!b->gameObject().activeInHierarchy()) continue;
            if (holdDepth_ > 0)
                heldWake_.push_back(h);
            else
                Wake(*b);
        } else {
            if (b->gameObject().activeInHierarchy()) continue;
            routines_.StopAll(*b);
            routines_.CancelInvoke(*b, {});
            if (b->live_) Disable(*b);
        }
    }
    ReleaseScratch();
}

void World::OnEnabledChanged(Behaviour& b) {
    // Nothing to do while inactive: Wake reads enabled_ when the object is activated.
    if (!b.gameObject().activeInHierarchy()) return;
    if (b.enabled_ && !b.live_) {
        if (holdDepth_ > 0)
            heldWake_.push_back(b.Handle());
        else
            Wake(b);
    } else if (!b.enabled_ && b.live_) {
        // Unlike deactivation, disabling a single behaviour does not stop its routines.
        Disable(b);
    }
}

// Lists parents before children. The root itself is taken whatever its own state; onlySelfActive
// applies to the objects below it.
void World::CollectBehaviours(GameObject& root, std::vector<ObjectHandle>& out, bool onlySelfActive) {
    for (const auto& c : root.components_)
        if (ComponentCast<Behaviour>(c.get())) out.push_back(c->Handle());
    for (Transform* child : root.transform().children())
        if (!onlySelfActive || child->gameObject().activeSelf_) CollectBehaviours(child->gameObject(), out, onlySelfActive);
}

std::vector<ObjectHandle>& World::Scratch() {
    // The lists are used as a stack: a callback that needs one while scratch_[0] is being walked
    // gets scratch_[1]. Each call needs its ReleaseScratch in reverse order, and the list comes
    // with its old contents, so clear it first.
    if (scratchDepth_ >= static_cast<int>(scratch_.size())) scratch_.emplace_back();
    return scratch_[static_cast<std::size_t>(scratchDepth_++)];
}

// ---- Ticks ----------------------------------------------------------------------

void World::AddTicks(Behaviour& b) {
    unsigned mask = b.TickMask();
    const unsigned bits[kTickCount] = {kTickUpdate, kTickFixedUpdate, kTickLateUpdate};
    for (int k = 0; k < kTickCount; ++k)
        if (mask & bits[k]) {
            // The slot is remembered so that RemoveTicks finds it without a search; whatever moves
            // an entry must update it.
            b.tickIndex_[k] = static_cast<int>(ticks_[k].size());
            ticks_[k].push_back(&b);
        }
}

void World::RemoveTicks(Behaviour& b) {
    for (int k = 0; k < kTickCount; ++k) {
        int i = b.tickIndex_[k];
        if (i < 0) continue;
        // A null is left instead of erasing, so a walk in progress neither skips nor repeats an
        // entry and the other slots stay right.
        ticks_[k][static_cast<std::size_t>(i)] = nullptr;
        tickHoles_[k] = true;
        b.tickIndex_[k] = -1;
    }
    // Outside a walk the holes can go at once; inside one they wait for its end.
    for (int k = 0; k < kTickCount; ++k)
        if (tickHoles_[k] && tickWalkDepth_[k] == 0) {
            // Closes the gaps in order: [A, null, C] becomes [A, C], and C's slot goes from 2 to
            // 1.
            auto& v = ticks_[k];
            std::size_t w = 0;
            for (std::size_t r = 0; r < v.size(); ++r)
                if (v[r]) {
                    v[r]->tickIndex_[k] = static_cast<int>(w);
                    v[w++] = v[r];
                }
            v.resize(w);
            tickHoles_[k] = false;
        }
}

void World::RunTick(Tick tick) {
    auto& v = ticks_[tick];
    ++tickWalkDepth_[tick];
    // The size is read on each step because a callback may append; an already started behaviour
    // enabled during the walk is still reached in it.
    for (std::size_t i = 0; i < v.size(); ++i) {
        Behaviour* b = v[i];
        // Null is one removed during the walk. One enabled since the last RunStarts waits for its
        // Start before it ticks.
        if (!b || !b->started_) continue;
        switch (tick) {
            case kUpdate: Guarded(*b, "Update", [&] { b->Update(); }); break;
            case kFixed: Guarded(*b, "FixedUpdate", [&] { b->FixedUpdate(); }); break;
            case kLate: Guarded(*b, "LateUpdate", [&] { b->LateUpdate(); }); break;
            default: break;
        }
    }
    --tickWalkDepth_[tick];
    // A nested run of the same tick leaves the holes to the outermost one, whose index would
    // otherwise point at the wrong entry.
    if (tickHoles_[tick] && tickWalkDepth_[tick] == 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < v.size(); ++r)
            if (v[r]) {
                v[r]->tickIndex_[tick] = static_cast<int>(w);
                v[w++] = v[r];
            }
        v.resize(w);
        tickHoles_[tick] = false;
    }
}

void World::RunStarts() {
    // A Start that enables other behaviours adds them to the end of this list, and they start in
    // the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = AsBehaviour(pendingStart_[i]);
        // One disabled before its Start is dropped here; started_ stays false, so Enable queues it
        // again.
        if (!b || !b->live_ || b->started_) continue;
        b->started_ = true;
        Guarded(*b, "Start", [&] { b->Start(); });
    }
    pendingStart_.clear();
}

void World::RunFixedUpdate() { RunTick(kFixed); }
void World::RunUpdate() { RunTick(kUpdate); }
void World::RunLateUpdate() { RunTick(kLate); }

void World::SendApplicationPause(bool paused) {
    // Handles are gathered first because the callbacks may create or destroy objects, which would
    // upset the walk over the scenes.
    std::vector<ObjectHandle> list;
    ForEachObject([&](const GameObject& o) {
        for (const auto& c : o.components())
            if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->live_) list.push_back(b->Handle());
    });
    for (ObjectHandle h : list)
        if (Behaviour* b = AsBehaviour(h)) Guarded(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    // Goes to every behaviour that has had its Awake, disabled or inactive ones included, where
    // the pause message goes only to live ones.
    std::vector<ObjectHandle> list;
    ForEachObject([&](const GameObject& o) {
        for (const auto& c : o.components())
            if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->awoken_) list.push_back(b->Handle());
    });
    for (ObjectHandle h : list)
        if (Behaviour* b = AsBehaviour(h)) Guarded(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

// ---- Destruction ----------------------------------------------------------------

void World::Destroy(Object& object) {
    if (auto* go = ObjectCast<GameObject>(&object)) {
        if (go->pendingDestroy_) return;
        // Keeps the object from being queued twice and stops Wake from enabling its behaviours. A
        // component has no such mark: queued twice, its second handle no longer resolves.
        go->pendingDestroy_ = true;
    } else if (ObjectCast<Transform>(&object)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead", &object);
        return;
    }
    destroyQueue_.push_back(object.Handle());
}

void World::Destroy(Object& object, float delay) {
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    // Counts in scaled time: a delay of 2 at time 10 is due at the first EndFrame with time 12 or
    // later, and a time scale of 0 holds it off.
    timedDestroy_.push_back({object.Handle(), Time::time() + delay});
}

void World::DestroyImmediate(Object& object) {
    // The object is gone when this returns, so references to it must not be used afterwards.
    if (ObjectCast<Transform>(&object)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead", &object);
        return;
    }
    DestroyNow(object);
}

void World::DestroyNow(Object& object) {
    if (auto* go = ObjectCast<GameObject>(&object))
        DestroyGameObjectNow(*go);
    else if (auto* c = ObjectCast<Component>(&object))
        DestroyComponentNow(*c);
}

void World::DestroyGameObjectNow(GameObject& object) {
    // Runs the callbacks over the tree first, then lists the tree afresh, detaches it and frees
    // it. The handle is taken now because a callback may destroy the object under us.
    ObjectHandle rootHandle = object.Handle();
    object.pendingDestroy_ = true;
    // Scratch lists keep their capacity: destroying allocates nothing once warm. The
    // tree is kept as handles because a scratch list holds handles.
    std::vector<ObjectHandle>& behaviours = Scratch();
    behaviours.clear();
    // Inactive children are included, since those that were once awake still get OnDestroy.
    CollectBehaviours(object, behaviours, false);
    // Every OnDisable in the tree comes before the first OnDestroy, so no OnDestroy meets a
    // sibling or child from the list that is still live.
    for (ObjectHandle h : behaviours)
        if (Behaviour* b = AsBehaviour(h)) {
            routines_.StopAll(*b);
            routines_.CancelInvoke(*b, {});
            if (b->live_) Disable(*b);
        }
    for (ObjectHandle h : behaviours)
        if (Behaviour* b = AsBehaviour(h); b && b->awoken_) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
    ReleaseScratch();
    auto* root = static_cast<GameObject*>(Object::Resolve(rootHandle));
    if (!root) return;  // an OnDestroy destroyed it already

    std::vector<ObjectHandle>& tree = Scratch();
    // Collected only after the callbacks, which may have changed the hierarchy.
    tree.clear();
    tree.push_back(rootHandle);
    auto node = [](ObjectHandle h) { return static_cast<GameObject*>(Object::Resolve(h)); };
    // The list grows as it is walked, level by level, so each parent stands before its children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : node(tree[i])->transform().children()) tree.push_back(c->gameObject().Handle());
    for (ObjectHandle h : tree) {
        GameObject* g = node(h);
        g->pendingDestroy_ = true;
        for (auto it = g->components_.rbegin(); it != g->components_.rend(); ++it) {
            // A callback above may have moved an object into this tree, or started a
            // routine on a dying behaviour: nothing of theirs may outlive the object.
            if (auto* b = ComponentCast<Behaviour>(it->get())) {
                routines_.StopAll(*b);
                routines_.CancelInvoke(*b, {});
                if (b->live_) {
                    // Taken out of the ticks by hand, without OnDisable: no more behaviour
                    // callbacks are wanted once the tree is listed.
                    b->live_ = false;
                    RemoveTicks(*b);
                }
            }
            (*it)->OnDetached();
        }
    }
    if (Transform* p = root->transform().parent()) {
        p->NotifySubtreeChanged();
        auto& sib = p->children_;
        // Only the root needs unlinking, as the parents of all the others go with the tree. Left
        // in, it would be a dangling pointer in the surviving parent's list.
        sib.erase(std::find(sib.begin(), sib.end(), &root->transform()));
        root->transform().parent_ = nullptr;
        root->RefreshActiveInHierarchy();
    }
    // Children first, so the parent pointers stay valid until each child is gone.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = node(*it);
        Scene* s = g->scene();
        // Release hands over ownership, and the object dies at the end of this turn of the loop.
        // With A and B under the root and C under A, the list is root, A, B, C and they go C, B,
        // A, root.
        std::unique_ptr<GameObject> owned = s ? s->Release(*g) : nullptr;
    }
    ReleaseScratch();
}

void World::DestroyComponentNow(Component& component) {
    // OnDisable and OnDestroy may each destroy the component, so the handle is checked after both
    // before `component` is used again.
    ObjectHandle h = component.Handle();
    if (auto* b = ComponentCast<Behaviour>(&component)) {
        routines_.StopAll(*b);
        routines_.CancelInvoke(*b, {});
        if (b->live_) Disable(*b);
        if (b->awoken_ && Object::Resolve(h)) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    if (!Object::Resolve(h)) return;
    component.OnDetached();
    component.transform().NotifySubtreeChanged();
    auto& list = component.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    // Erasing the owning pointer frees the component; the reference is dead from here on.
    if (it != list.end()) list.erase(it);
}

void World::EndFrame() {
    // Due timers go first: they only add to destroyQueue_, which is emptied just below, so an
    // object goes in the very frame it falls due.
    if (!timedDestroy_.empty()) {
        double now = Time::time();
        std::size_t w = 0;
        for (std::size_t r = 0; r < timedDestroy_.size(); ++r) {
            TimedDestroy t = timedDestroy_[r];
            if (now >= t.due) {
                if (Object* o = Object::Resolve(t.object)) Destroy(*o);
            } else if (Object::Resolve(t.object)) {
                // Entries not yet due slide down over the finished ones; those whose object is
                // already gone are dropped.
                timedDestroy_[w++] = t;
            }
        }
        timedDestroy_.resize(w);
    }
    // The size is read each time, so whatever an OnDestroy queues goes in this same pass. A child
    // queued along with its parent may be gone already and is skipped.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Object* o = Object::Resolve(destroyQueue_[i])) DestroyNow(*o);
    destroyQueue_.clear();
    if (!pendingLoad_.empty()) {
        // Moved out and cleared before loading, because a builder or an Awake may call LoadScene;
        // that request then stays for the next EndFrame.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        LoadSceneImmediate(name);
    }
}

Component* FindObjectOfTypeName(std::string_view typeName) {
    Component* found = nullptr;
    World::Current().ForEachObject([&](const GameObject& o) {
        // ForEachObject runs through to the end, so once something is found the remaining objects
        // are passed over. Inactive objects do not count, but a disabled component on an active
        // one does.
        if (found || !o.activeInHierarchy()) return;
        // The name must match exactly, so a component of a derived type with its own name is not
        // found under its base's.
        for (const auto& c : o.components())
            if (typeName == c->TypeName()) {
                found = c.get();
                return;
            }
    });
    return found;
}

}  // namespace zorvik
