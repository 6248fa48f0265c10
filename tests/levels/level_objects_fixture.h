#pragma once
// The level objects' tests: the weapon fixture's small level (floor,
// interface, the player from its template with its own weapon controller),
// with clips made to measure, usable objects, bodies and the phone list.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "interface/sms_item.h"
#include "levels/description.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "support/weapon_fixture.h"

namespace kvtest {

class LevelObjectsTest : public WeaponTest {
protected:
    // The weapon fixture's level, with the player under the name a scene gives it.
    void BuildLevel() {
        Build();
        player->SetName("Player");
    }

    engine::AnimationClip* Clip(const std::string& name, float length) {
        clips_.push_back(engine::AnimationClip::Make(name, length));
        return clips_.back().get();
    }

    // A usable object: tag "Action" on the items layer, with its prompt.
    template <class T>
    T* Usable(const std::string& name, const engine::Vector3& at, const std::string& code = "USE") {
        engine::GameObject* item = Item(name, "Action", at);
        item->AddComponent<korvane::Description>()->descriptionCode = code;
        return item->AddComponent<T>();
    }

    // A body moved by code: a kinematic trigger sphere, so volumes see it enter.
    engine::GameObject* MovingBody(const std::string& name, const engine::Vector3& at, int layer,
                                   const std::string& tag = "Gangster") {
        engine::GameObject* body = Create(name);
        body->SetLayer(layer);
        body->SetTag(tag);
        body->transform()->SetPosition(at);
        auto* sphere = body->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetIsTrigger(true);
        body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return body;
    }

    engine::GameObject* FromTemplate(const std::string& path, const engine::Vector3& at,
                                     const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
        const auto* tmpl = engine::Resources::Load<engine::Template>(path);
        EXPECT_NE(tmpl, nullptr) << path;
        return tmpl ? engine::Instantiate(tmpl, at, rotation) : nullptr;
    }

    // Presses the action button after a frame of searching.
    void PressUse() {
        Frames(1);
        psm->ActionState();
    }

    // Walks with the stick held until `arrived` or `seconds` have passed, then stands still.
    template <class Arrived>
    void Walk(const engine::Vector3& stick, Arrived arrived, float seconds = 10) {
        auto* motion = player->GetComponent<korvane::MotorMotionInput>();
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !arrived(); ++frame) {
            motion->movementVector = stick;
            Frames(1);
        }
        motion->movementVector = {0, 0, 0};
    }

    // The phone list's codes from the top, entries destroyed this frame left out.
    std::vector<std::string> Phone() const {
        std::vector<std::string> codes;
        for (engine::Transform* entry : gui->messagesScroll->children()) {
            if (entry->gameObject()->destroying()) continue;
            if (auto* sms = entry->GetComponent<korvane::SmsItem>()) codes.push_back(sms->objectiveCode);
        }
        return codes;
    }

    korvane::PlayerDamageReciever* Health() const { return player->GetComponent<korvane::PlayerDamageReciever>(); }

private:
    std::vector<std::unique_ptr<engine::AnimationClip>> clips_;
};

}  // namespace kvtest
