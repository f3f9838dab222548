#pragma once
// The base of everything in a scene. Each live object owns a slot in a handle
// table; a handle names the slot and the slot's generation, so a handle to a
// destroyed object answers "gone" instead of reaching a reused slot.

#include <cstdint>
#include <string>
#include <vector>

namespace zorvik {

struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    Object(const Object& other);             // a copy gets a slot of its own
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle Handle() const { return handle_; }
    std::int64_t GetInstanceID() const { return instanceId_; }

    const std::string& name() const { return name_; }
    void set_name(std::string n) {
        name_ = std::move(n);
        ++renames_;
    }
    // Bumped by every rename: what was found by name may have changed.
    static std::uint64_t Renames() { return renames_; }

    // Looks a handle up: the object, or null once it has been destroyed.
    static Object* Resolve(ObjectHandle h) {
        if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    // Number of live objects, for leak checks in tests.
    static std::size_t LiveCount() { return liveCount_; }

    // What an Object is, so the engine's casts between its kinds need no RTTI.
    enum class Kind : std::uint8_t { Other, GameObject, Component };
    Kind kind() const { return kind_; }

protected:
    std::string name_;
    Kind kind_ = Kind::Other;

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    void Register();

    ObjectHandle handle_;
    std::int64_t instanceId_ = 0;

    static std::vector<Slot> slots_;
    static std::vector<std::uint32_t> freeSlots_;
    static std::size_t liveCount_;
    static std::int64_t nextInstanceId_;
    static std::uint64_t renames_;
};

// Orders objects by when they were made. A list gathered from a scene takes the scene's
// order, which changes with every object made or destroyed anywhere in it; sorted so,
// it stays the same whatever else came and went.
struct MadeEarlier {
    bool operator()(const Object* a, const Object* b) const { return a->GetInstanceID() < b->GetInstanceID(); }
};

}  // namespace zorvik
