/*
 * Polls one key each frame and, on the frame it goes down, passes the counter through the virtual
 * Add10, so a derived class can change the step.
 */
#include "core/test.h"

#include <string>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
constexpr const char* kKey = "m";
}  // namespace

KV_REGISTER(Test) {
    t.Field("horizontal", &Test::horizontal).Field("vertical", &Test::vertical).Field("number", &Test::number);
}

void Test::Update() {
    if (!engine::Input::GetKeyDown(kKey)) return;
    number = Add10(number);
    engine::Log::Message(std::to_string(number));
}

int Test::Add10(int val) { return val + 10; }

}  // namespace korvane
