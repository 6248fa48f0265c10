#pragma once
// How each kind of designer-set field is read from scene data and written back.
// Include this in the source file that registers a component's fields.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/types.h"
#include "engine/resources/resources.h"
#include "engine/scene/load_context.h"
#include "engine/scene/type_registry.h"

namespace engine {

using Json = nlohmann::json;

// Enumerations are stored by name: specialise with KV_ENUM_NAMES. A kind with
// names of its own (key codes: engine/input/key_code_field.h) specialises
// FieldCodec itself.
template <class E>
struct EnumNames;

template <class T, class = void>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const Json& j, T& v, LoadContext& ctx, Json& out, SaveContext& sctx) {
    { FieldCodec<T>::Read(j, v, ctx) } -> std::same_as<bool>;
    FieldCodec<T>::Write(out, v, sctx);
    { FieldCodec<T>::TypeName() } -> std::convertible_to<std::string>;
};

namespace codec {
// A number a float can hold (1e300 can't: it is refused, not made infinite).
inline bool IsFloat(const Json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}
bool ReadFloats(const Json& j, float* out, int n);
Json WriteFloats(const float* v, int n);
}  // namespace codec

#define KV_SIMPLE_CODEC(T, NAME, CHECK)                                     \
    template <>                                                             \
    struct FieldCodec<T> {                                                  \
        static bool Read(const Json& j, T& v, LoadContext&) {               \
            if (!(CHECK)) return false;                                     \
            v = j.get<T>();                                                 \
            return true;                                                    \
        }                                                                   \
        static void Write(Json& out, const T& v, SaveContext&) { out = v; } \
        static std::string TypeName() { return NAME; }                      \
    };

KV_SIMPLE_CODEC(bool, "bool", j.is_boolean() || (j.is_number_integer() && (j == 0 || j == 1)))
KV_SIMPLE_CODEC(int, "int", j.is_number_integer() && j.get<long long>() >= INT32_MIN && j.get<long long>() <= INT32_MAX)
KV_SIMPLE_CODEC(float, "float", codec::IsFloat(j))
KV_SIMPLE_CODEC(double, "double", j.is_number())
KV_SIMPLE_CODEC(std::string, "string", j.is_string())
#undef KV_SIMPLE_CODEC

template <int N, class V>
struct FloatArrayCodec {
    static bool Read(const Json& j, V& v, LoadContext&) { return codec::ReadFloats(j, &v[0], N); }
    static void Write(Json& out, const V& v, SaveContext&) { out = codec::WriteFloats(&v[0], N); }
};

template <>
struct FieldCodec<Vector2> : FloatArrayCodec<2, Vector2> {
    static std::string TypeName() { return "Vector2"; }
};
template <>
struct FieldCodec<Vector3> : FloatArrayCodec<3, Vector3> {
    static std::string TypeName() { return "Vector3"; }
};
template <>
struct FieldCodec<Vector4> : FloatArrayCodec<4, Vector4> {
    static std::string TypeName() { return "Vector4"; }
};

// Quaternions are written as Euler degrees [x, y, z] or as {"x","y","z","w"}.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& v, LoadContext& ctx);
    static void Write(Json& out, const Quaternion& v, SaveContext&);
    static std::string TypeName() { return "Quaternion"; }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, LoadContext&);  // [r, g, b] or [r, g, b, a]
    static void Write(Json& out, const Color& v, SaveContext&);
    static std::string TypeName() { return "Color"; }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(const Json& j, Rect& v, LoadContext&);  // [x, y, width, height]
    static void Write(Json& out, const Rect& v, SaveContext&);
    static std::string TypeName() { return "Rect"; }
};

template <>
struct FieldCodec<Bounds> {
    static bool Read(const Json& j, Bounds& v, LoadContext&);  // {"center": [...], "size": [...]}
    static void Write(Json& out, const Bounds& v, SaveContext&);
    static std::string TypeName() { return "Bounds"; }
};

template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const Json& j, AnimationCurve& v, LoadContext&);  // [[time, value, in, out], ...]
    static void Write(Json& out, const AnimationCurve& v, SaveContext&);
    static std::string TypeName() { return "AnimationCurve"; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& j, E& v, LoadContext&) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    v = value;
                    return true;
                }
            return false;
        }
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            for (const auto& [value, name] : EnumNames<E>::values)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return true;
                }
        }
        return false;
    }
    static void Write(Json& out, const E& v, SaveContext&) {
        for (const auto& [value, name] : EnumNames<E>::values)
            if (value == v) {
                out = name;
                return;
            }
        out = static_cast<long long>(v);
    }
    static std::string TypeName() { return "enum"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return false;
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
                ctx.DropPendingIn(out.data(), out.data() + out.size());
                return false;
            }
        }
        // Moving keeps the element buffer, so references still to resolve stay valid.
        v = std::move(out);
        return true;
    }
    static void Write(Json& out, const std::vector<T>& v, SaveContext& ctx) {
        out = Json::array();
        for (const auto& e : v) {
            Json item;
            FieldCodec<T>::Write(item, e, ctx);
            out.push_back(std::move(item));
        }
    }
    static std::string TypeName() { return "array of " + FieldCodec<T>::TypeName(); }
};

// References to scene objects and components: {"ref": "<id>"} or null. They
// resolve once the whole file is built, so they may point forwards.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        return ctx.DeferReference(j, &v, &Resolve);  // fails, leaving v, unless j is {"ref": id}
    }
    static void Write(Json& out, const Ref<T>& v, SaveContext& ctx) { out = ctx.Reference(v.get()); }
    static std::string TypeName() { return "reference"; }
    static bool Resolve(void* slot, Object* target) {
        T* t = CastReference<T>(target);
        *static_cast<Ref<T>*>(slot) = t;
        return t != nullptr;
    }
};

// Resources by name: "Prefabs/Weapons/Colt" or {"resource": "..."}.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Resource, T>>> {
    static bool Read(const Json& j, T*& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        const Json* name = j.is_object() && j.contains("resource") ? &j["resource"] : &j;
        if (!name->is_string()) return false;
        v = Resources::Load<T>(name->get<std::string>());
        if (!v) ctx.Warn("resource \"" + name->get<std::string>() + "\" not found");
        return true;
    }
    static void Write(Json& out, T* const& v, SaveContext&) {
        if (v) out = v->path();
        else out = nullptr;
    }
    static std::string TypeName() { return "resource"; }
};

template <class C>
template <class T>
TypeBuilder<C>& TypeBuilder<C>::Field(Name name, T C::*member) {
    static_assert(HasFieldCodec<T>, "no codec for this field type");
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<T>::TypeName();
    static_assert(sizeof(member) <= sizeof(f.target));
    std::memcpy(f.target, &member, sizeof(member));
    f.read = +[](Component* self, const Json& value, LoadContext& ctx, const FieldInfo& field) -> bool {
        T C::*m;
        std::memcpy(&m, field.target, sizeof(m));
        // Every codec leaves the field alone when the value does not fit: it keeps its default.
        return FieldCodec<T>::Read(value, static_cast<C*>(self)->*m, ctx);
    };
    f.write = +[](const Component* self, Json& out, SaveContext& ctx, const FieldInfo& field) {
        T C::*m;
        std::memcpy(&m, field.target, sizeof(m));
        FieldCodec<T>::Write(out, static_cast<const C*>(self)->*m, ctx);
    };
    type_.AddField(std::move(f));
    return *this;
}

}  // namespace engine

// Names of an enumeration's values, for scene data. At global scope:
//   KV_ENUM_NAMES(SpawnType, {SpawnType::random, "random"}, {SpawnType::burst, "burst"})
#define KV_ENUM_NAMES(E, ...)                                                \
    template <>                                                              \
    struct engine::EnumNames<E> {                                            \
        static constexpr std::pair<E, const char*> values[] = {__VA_ARGS__}; \
    };
