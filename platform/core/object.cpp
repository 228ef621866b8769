#include "platform/core/object.h"

namespace gs {

Object::Object() : anchor_(std::make_shared<LifeAnchor>()) { anchor_->object = this; }

Object::~Object() { anchor_->object = nullptr; }

}  // namespace gs
