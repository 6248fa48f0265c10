/*
 * Registers text names for the light types and for the four fields of Light, so that data can
 * refer to them by name.
 */
#include "engine/render/light.h"

#include "engine/scene/field_codec.h"

KV_ENUM_NAMES(engine::LightType, {engine::LightType::Spot, "Spot"}, {engine::LightType::Directional, "Directional"},
              {engine::LightType::Point, "Point"})

namespace engine {

KV_REGISTER(Light) {
    t.Field("type", &Light::type_)
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("range", &Light::range_);
}

}  // namespace engine
