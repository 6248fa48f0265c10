#pragma once
// Everything of the math layer in one include.
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"
#include "engine/math/vector.h"
