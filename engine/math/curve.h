#pragma once
// Builders for designer curves; AnimationCurve itself lives in types.h.
#include "engine/math/types.h"

namespace engine {

// A straight line from (t0, v0) to (t1, v1), flat outside.
AnimationCurve LinearCurve(float t0, float v0, float t1, float v1);
// The value v from t0 to t1.
AnimationCurve ConstantCurve(float t0, float t1, float v);

}  // namespace engine
