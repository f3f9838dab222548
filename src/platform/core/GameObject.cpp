/*
 * Builds game objects and keeps their components, cached activity and messages in step with the
 * transform tree. Create hands a new object to a scene, and Attach wires in each component after
 * the Transform, which the constructor sets up itself. SetActive and OnParentChanged both go
 * through RefreshActiveInHierarchy, which updates the cached flags down the subtree, and only then
 * tell the world, if the scene is live.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace zorvik {

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
    name_ = std::move(name);
    kind_ = Kind::GameObject;
    // The Transform does not go through Attach: it gets no OnAttached call, and the world is not
    // told of it. It is in place before other components come, so it stays first in components_.
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->componentType_ = ComponentTypes::Of<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of attachment; the Transform is last.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Current();
    Scene& scene = parent ? *parent->gameObject().scene() : world.activeScene();
    // The constructor is private, so std::make_unique could not reach it. The scene owns the
    // object from here on; callers only get a reference.
    GameObject& go = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene)));
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    // "Canvas/Panel/Button" gives slash 6: "Canvas" is looked up by name and "Panel/Button" is
    // searched below it.
    std::size_t slash = nameOrPath.find('/');
    // The active scene's objects first, then the persistent ones, each in scene order.
    for (GameObject* o : World::Current().ObjectsNamed(nameOrPath.substr(0, slash))) {
        if (!o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return o;   // a plain name matches at any depth
        if (o->transform().parent()) continue;           // a path starts at a root
        Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
        // A miss under this root does not end the search; another root of the same name may hold
        // the rest of the path.
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject([&](const GameObject& o) {
        // The callback cannot stop the walk, so the test on found keeps the first match from being
        // overwritten.
        if (!found && o.activeInHierarchy() && o.CompareTag(tag)) found = const_cast<GameObject*>(&o);
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachObject([&](const GameObject& o) {
        if (o.activeInHierarchy() && o.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&o));
    });
    return out;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Descendants derive their flags from this one, so if it is unchanged theirs are too.
    // Switching on a child of an inactive parent ends here.
    if (now == activeInHierarchy_) return;
    // Stored before the recursion, because each child reads its parent's cached flag.
    activeInHierarchy_ = now;
    if (activationHearers_)
        for (const auto& c : components_) c->OnActiveInHierarchyChanged();
    for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy_;
    activeSelf_ = value;
    transform_->NotifySubtreeChanged();
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy_;
    // The world hears once, for the top object, after the whole subtree's flags are current.
    if (was != now && scene_ && scene_->isLive()) World::Current().OnActiveChanged(*this, now);
}

// The new parent is already in place here, so the caller must pass the flag as it stood before the
// move.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy_;
    if (wasActiveInHierarchy != now && scene_ && scene_->isLive()) World::Current().OnActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The reference outlives the move below: only ownership passes to the vector, the component
    // stays where it is.
    Component& c = *component;
    c.owner_ = this;
    c.componentType_ = c.TypeId();
    components_.push_back(std::move(component));
    c.OnAttached();
    if (transform_) transform_->NotifySubtreeChanged();
    if (scene_ && scene_->isLive()) World::Current().OnAttached(c);
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // Index walk through a handle: a receiver may add components or destroy this object at once.
    ObjectHandle self = Handle();
    // The handle is tested before components_ is touched, as a destroyed object's members cannot
    // be read. The size is read anew each turn, so components added by a receiver get the message
    // too.
    for (std::size_t i = 0; Object::Resolve(self) && i < components_.size(); ++i)
        if (auto* b = ComponentCast<Behaviour>(components_[i].get())) any |= b->ReceiveMessage(method);
    return any;
}

bool GameObject::BroadcastMessage(std::string_view method) {
    if (!activeInHierarchy()) return false;
    ObjectHandle self = Handle();
    bool any = SendMessage(method);
    // The handle is needed here as well, since SendMessage or a child's receiver may have
    // destroyed this object.
    for (std::size_t i = 0; Object::Resolve(self) && i < transform_->children().size(); ++i)
        any |= transform_->children()[i]->gameObject().BroadcastMessage(method);
    return any;
}

}  // namespace zorvik
