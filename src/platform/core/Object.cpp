/*
 * Maintains the slot table behind object handles. Construction claims a slot, a freed one if
 * possible, and destruction empties it and advances its generation, so handles from the earlier
 * occupant no longer match.
 */
#include "platform/core/Object.h"

namespace zorvik {

std::vector<Object::Slot> Object::slots_;
std::vector<std::uint32_t> Object::freeSlots_;
std::size_t Object::liveCount_ = 0;
std::int64_t Object::nextInstanceId_ = 1;
std::uint64_t Object::renames_ = 0;

Object::Object() { Register(); }

Object::Object(const Object& other) : name_(other.name_), kind_(other.kind_) { Register(); }

void Object::Register() {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = this;
    handle_ = {index, slots_[index].generation};
    // Unlike slots, ids are not handed out again, which is what lets MadeEarlier sort by age.
    instanceId_ = nextInstanceId_++;
    ++liveCount_;
}

Object::~Object() {
    Slot& s = slots_[handle_.index];
    s.object = nullptr;
    // Generation 0 is reserved for "no object"; skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(handle_.index);
    --liveCount_;
}

}  // namespace zorvik
