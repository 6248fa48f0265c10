/*
 * Hands back changed copies of lists, rotations, positions and colours, apart from one membership
 * test and one search of the scene by name; no state is kept and the arguments stay as they were,
 * so a caller has to store the result.
 */
#include "core/level_utils.h"

#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"

namespace korvane {

TransformList LevelUtils::BuiltInPush(const TransformList& arr, engine::Transform* pushItem, int limit) {
    const int n = static_cast<int>(arr.size());
    TransformList out{engine::Ref<engine::Transform>(pushItem)};
    if (n > limit) return out;
    // With limit 3, two old elements are both kept and give three; three old ones keep the first
    // two and again give three.
    const int keep = n < limit ? n : n - 1;
    out.insert(out.end(), arr.begin(), arr.begin() + keep);
    return out;
}

// Compares addresses, not contents, so a null item matches an entry that holds nothing.
bool LevelUtils::CheckForDouble(const TransformList& arr, const engine::Transform* item) {
    for (const auto& t : arr)
        if (t.get() == item) return true;
    return false;
}

engine::Transform* LevelUtils::GetAvailablePlayer(const engine::Vector3&) {
    engine::GameObject* player = engine::GameObject::Find("Player");
    return player ? player->transform() : nullptr;
}

engine::Quaternion LevelUtils::ChangeEulerAngles(const engine::Quaternion& startRotation, std::string_view axis,
                                                 float value) {
    // The rotation goes to Euler angles and back, so the two untouched angles are the ones the
    // conversion yields.
    engine::Vector3 e = engine::EulerAngles(startRotation);
    if (axis == "x") e.x = value;
    else if (axis == "y") e.y = value;
    else e.z = value;
    return engine::Euler(e);
}

engine::Vector3 LevelUtils::ChangePosition(const engine::Vector3& startPosition, std::string_view axis, float value) {
    engine::Vector3 p = startPosition;
    if (axis == "x") p.x = value;
    else if (axis == "y") p.y = value;
    else p.z = value;
    return p;
}

engine::Color LevelUtils::ChangeColor(const engine::Color& startColor, std::string_view channel, float value) {
    engine::Color c = startColor;
    if (channel == "r") c.r = value;
    else if (channel == "g") c.g = value;
    else if (channel == "b") c.b = value;
    else c.a = value;
    return c;
}

}  // namespace korvane
