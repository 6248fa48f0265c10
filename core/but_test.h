#pragma once
// Developer tool: logs the horizontal input axis every frame; two small
// operations for buttons to call.
#include <string>

#include "engine/scene/component.h"

namespace korvane {

class ButTest : public engine::Component {
    KV_COMPONENT(ButTest, engine::Component)
public:
    // Not used by its behaviour.
    float value = 0;
    std::string myName;
    std::string myName2;
    bool keyIsPressed = false;

    void Update() override;
    // Logs "My name is <name>, i'm <age>".
    void PrintText(const std::string& name, int age);
    std::string MakeSurname(const std::string& name);
};

}  // namespace korvane
