/*
 * Owns a scene's objects in one flat list, where each object stores its own position. Adopt and
 * Release keep those positions right, so removal needs no search.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace zorvik {

Scene::~Scene() {
    // Children first, so no object outlives the parent pointers that name it.
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    ++changes_;
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

// The object must belong to this scene. Releasing B from A, B, C, D leaves A, D, C, with D's index
// now 1.
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    ++changes_;
    std::size_t i = object.sceneIndex_;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // When the object is itself the last, its entry is already empty and must not be dereferenced.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    out->scene_ = nullptr;
    return out;
}

}  // namespace zorvik
