#pragma once
// Scene: owns its objects. The world keeps the active scene, the set of objects
// kept across loads, and the template library (objects that never run).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvik {

class GameObject;

class Scene {
public:
    enum class Kind { Regular, Persistent, Templates };

    Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    // Live scenes run their objects; the template library does not.
    bool isLive() const { return kind_ != Kind::Templates; }

    // Every object of the scene, roots and children (removal moves the last one into the gap).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Bumped whenever an object joins or leaves the scene, the only changes of objects()
    // and of its order.
    std::uint64_t changes() const { return changes_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class GameObject;
    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    Kind kind_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t changes_ = 0;
};

}  // namespace zorvik
