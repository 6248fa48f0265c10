/*
 * Writes the horizontal axis to the log on each update and offers two text helpers for buttons,
 * which share no state with that readout.
 */
#include "core/but_test.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
constexpr const char* kAxis = "Horizontal";
}  // namespace

KV_REGISTER(ButTest) {
    t.Field("value", &ButTest::value)
        .Field("myName", &ButTest::myName)
        .Field("myName2", &ButTest::myName2)
        .Field("keyIsPressed", &ButTest::keyIsPressed);
}

void ButTest::Update() { engine::Log::Message(engine::FormatShortFloat(engine::Input::GetAxis(kAxis))); }

void ButTest::PrintText(const std::string& name, int age) {
    engine::Log::Message(fmt::format("My name is {}, i'm {}", name, age));
}

// The ending is appended without looking at the name: "Ivan" gives "Ivanov", and an empty name
// gives just "ov".
std::string ButTest::MakeSurname(const std::string& name) { return name + "ov"; }

}  // namespace korvane
