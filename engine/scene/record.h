#pragma once
// Plain records (structs) as designer fields, alone or in a std::vector, with
// references and resources inside. One line per record type, beside the
// component that uses it (or in a header when several do):
//
//   KV_RECORD(SpawnPoint) { r.Field("pos", &SpawnPoint::pos).Field("target", &SpawnPoint::target); }
//
// In scene data a record is an object of its fields: {"pos": [0, 1, 0],
// "target": {"ref": "7"}}. Fields left out keep their values; a key the
// record does not have, or a value that does not fit, refuses the whole
// record, which then keeps its default like any other field.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.h"

namespace engine {

template <class S>
class RecordBuilder {
public:
    template <class M>
    RecordBuilder& Field(const char* name, M S::*member) {
        static_assert(HasFieldCodec<M>, "no codec for this record field type");
        Entry e;
        e.name = name;
        static_assert(sizeof(member) <= sizeof(e.target));
        std::memcpy(e.target, &member, sizeof(member));
        e.read = +[](S& record, const Json& value, LoadContext& ctx, const Entry& entry) {
            M S::*m;
            std::memcpy(&m, entry.target, sizeof(m));
            return FieldCodec<M>::Read(value, record.*m, ctx);
        };
        e.write = +[](const S& record, Json& out, SaveContext& ctx, const Entry& entry) {
            M S::*m;
            std::memcpy(&m, entry.target, sizeof(m));
            FieldCodec<M>::Write(out, record.*m, ctx);
        };
        entries.push_back(e);
        return *this;
    }

    struct Entry {
        std::string name;
        bool (*read)(S&, const Json&, LoadContext&, const Entry&) = nullptr;
        void (*write)(const S&, Json&, SaveContext&, const Entry&) = nullptr;
        alignas(void*) unsigned char target[2 * sizeof(void*)] = {};
    };
    std::vector<Entry> entries;
};

template <class S>
concept IsRecord = std::is_class_v<S> && requires(RecordBuilder<S>& r) {
    KvRecordFields(r);
    { KvRecordName(static_cast<S*>(nullptr)) } -> std::convertible_to<const char*>;
};

template <class S>
struct FieldCodec<S, std::enable_if_t<IsRecord<S>>> {
    static const RecordBuilder<S>& Fields() {
        static const RecordBuilder<S> fields = [] {
            RecordBuilder<S> r;
            KvRecordFields(r);
            return r;
        }();
        return fields;
    }

    static bool Read(const Json& j, S& v, LoadContext& ctx) {
        if (!j.is_object()) return false;
        const auto& entries = Fields().entries;
        for (const auto& item : j.items()) {
            bool known = false;
            for (const auto& e : entries) known |= e.name == item.key();
            if (!known) return false;
        }
        // Read into a copy so a refused record keeps every field; references
        // read into the copy are then moved onto the record itself.
        S out = v;
        for (const auto& e : entries) {
            auto it = j.find(e.name);
            if (it != j.end() && !e.read(out, *it, ctx, e)) {
                ctx.DropPendingIn(&out, &out + 1);
                return false;
            }
        }
        ctx.MovePendingIn(&out, &out + 1, &v);
        v = std::move(out);  // moving keeps the buffers of lists inside, which hold references too
        return true;
    }
    static void Write(Json& out, const S& v, SaveContext& ctx) {
        out = Json::object();
        for (const auto& e : Fields().entries) e.write(v, out[e.name], ctx, e);
    }
    static std::string TypeName() { return KvRecordName(static_cast<S*>(nullptr)); }
};

}  // namespace engine

// Found by argument-dependent look-up, so it may be written in the record's own namespace.
#define KV_RECORD(S)                                                    \
    [[maybe_unused]] inline const char* KvRecordName(S*) { return #S; } \
    inline void KvRecordFields([[maybe_unused]] ::engine::RecordBuilder<S>& r)
