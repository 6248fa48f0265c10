#pragma once
// How the screen tint combines with the picture: one pass of the overlay
// shader each, in this order.
#include "engine/scene/field_codec.h"

namespace korvane {

enum class OverlayBlendMode { Additive = 0, ScreenBlend = 1, Multiply = 2, Overlay = 3, AlphaBlend = 4 };

}  // namespace korvane

KV_ENUM_NAMES(korvane::OverlayBlendMode, {korvane::OverlayBlendMode::Additive, "Additive"},
              {korvane::OverlayBlendMode::ScreenBlend, "ScreenBlend"},
              {korvane::OverlayBlendMode::Multiply, "Multiply"}, {korvane::OverlayBlendMode::Overlay, "Overlay"},
              {korvane::OverlayBlendMode::AlphaBlend, "AlphaBlend"});
