#pragma once
// Static helpers on the game's replace-not-resize lists, vectors, rotations and
// colours. Lists are short and rebuilt only at sector switches and spawns.
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/math/types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane {

using TransformList = std::vector<engine::Ref<engine::Transform>>;

class LevelUtils {
public:
    // A new list: the old elements in order, then `value`.
    template <class T>
    static std::vector<T> AddToBuiltIn(T value, const std::vector<T>& oldArray) {
        std::vector<T> out;
        out.reserve(oldArray.size() + 1);
        out.insert(out.end(), oldArray.begin(), oldArray.end());
        out.push_back(std::move(value));
        return out;
    }

    // A new list without the element at `index`. An index outside the list is
    // logged and the list comes back unchanged.
    template <class T>
    static std::vector<T> RemoveFromBuiltIn(int index, const std::vector<T>& oldArray) {
        KV_FAIL_IF(index < 0 || index >= static_cast<int>(oldArray.size()), oldArray,
                   "index {} is outside a list of {}", index, oldArray.size());
        std::vector<T> out;
        out.reserve(oldArray.size() - 1);
        for (std::size_t i = 0; i < oldArray.size(); ++i)
            if (static_cast<int>(i) != index) out.push_back(oldArray[i]);
        return out;
    }

    // `pushItem` first, then the old elements: one longer while under `limit`,
    // the same length at `limit` (the last drops out), only `pushItem` above it.
    // A missing list is the empty one.
    static TransformList BuiltInPush(const TransformList& arr, engine::Transform* pushItem, int limit);
    static bool CheckForDouble(const TransformList& arr, const engine::Transform* item);
    // The object named "Player"; `myPos` is not used.
    static engine::Transform* GetAvailablePlayer(const engine::Vector3& myPos);
    // One Euler angle ("x", "y", anything else z) replaced, in degrees.
    static engine::Quaternion ChangeEulerAngles(const engine::Quaternion& startRotation, std::string_view axis,
                                                float value);
    static engine::Vector3 ChangePosition(const engine::Vector3& startPosition, std::string_view axis, float value);
    // One channel ("r", "g", "b", anything else alpha) replaced.
    static engine::Color ChangeColor(const engine::Color& startColor, std::string_view channel, float value);
};

}  // namespace korvane
