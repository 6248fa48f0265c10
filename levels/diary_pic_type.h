#pragma once
// The background picture of a diary page, passed to the diary as its number.
#include "engine/scene/field_codec.h"

namespace korvane {

enum class diaryPicType { normal = 0, tsantsa = 1 };

}  // namespace korvane

KV_ENUM_NAMES(korvane::diaryPicType, {korvane::diaryPicType::normal, "normal"},
              {korvane::diaryPicType::tsantsa, "tsantsa"})
