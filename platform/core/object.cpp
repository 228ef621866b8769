/*
 * Gives objects a unique serial and a shared anchor whose pointer is cleared on destruction.
 */
#include "platform/core/object.h"

#include <atomic>

namespace gs {

namespace {
std::atomic<std::uint64_t> nextSerial{0};
}

Object::Object() : anchor_(std::make_shared<LifeAnchor>()), serial_(++nextSerial) {
    anchor_->object = this;
}

Object::~Object() {
    anchor_->object = nullptr;
}

}  // namespace gs
