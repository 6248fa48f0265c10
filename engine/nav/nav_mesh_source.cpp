#include "engine/nav/nav_mesh_source.h"

#include "engine/scene/field_codec.h"

namespace engine {

// Plain data for the mesh build; neither has steps of its own.
KV_REGISTER(NavMeshSource) { t.Field("center", &NavMeshSource::center).Field("size", &NavMeshSource::size); }

KV_REGISTER(NavMeshModifier) { t.Field("area", &NavMeshModifier::area); }

}  // namespace engine
