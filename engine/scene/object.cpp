/*
 * Gives each object an instance id, counted from 1, and a life token that is freed by whoever lets
 * go last, object or handle.
 */
#include "engine/scene/object.h"

namespace engine {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() : life_(new LifeToken), instanceId_(++g_nextInstanceId) {}

Object::~Object() {
    life_->alive = false;
    if (--life_->refs == 0) delete life_;
}

}  // namespace engine

namespace engine::detail {
void ThrowDeadReference(bool empty) { throw DeadReference(empty); }
}  // namespace engine::detail
