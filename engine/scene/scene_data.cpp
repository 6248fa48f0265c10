/*
 * Turns JSON object entries into live objects in a scene and writes live objects back into the
 * same JSON shape. BuildObject is the centre: it recurses through children and hands template
 * entries to BuildFromTemplate, which calls it again on the template's data with a context of its
 * own. Loading a scene and instantiating both build between BeginBuild and EndBuild and resolve
 * references once the objects exist, so creation steps meet complete objects. Cloning a live
 * object is a SaveObject followed by such a build. A malformed entry costs a warning and is
 * skipped or partly applied, while the rest of the tree is still built.
 */
#include "engine/scene/scene_data.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"

namespace engine {
namespace {

// Every key is optional, and a missing or unreadable one leaves the transform's current value. An
// override that gives just a position therefore keeps the rotation and scale of the template. The
// values are local to the parent.
void ApplyPose(const Json& data, Transform* t, LoadContext& ctx) {
    if (auto it = data.find("position"); it != data.end()) {
        Vector3 p;
        if (FieldCodec<Vector3>::Read(*it, p, ctx)) t->SetLocalPosition(p);
        else ctx.Warn("position is not [x, y, z]");
    }
    if (auto it = data.find("rotation"); it != data.end()) {
        Quaternion q;
        if (FieldCodec<Quaternion>::Read(*it, q, ctx)) t->SetLocalRotation(q);
        else ctx.Warn("rotation is not Euler degrees [x, y, z] nor {x, y, z, w}");
    }
    if (auto it = data.find("scale"); it != data.end()) {
        Vector3 s;
        if (FieldCodec<Vector3>::Read(*it, s, ctx)) t->SetLocalScale(s);
        else ctx.Warn("scale is not [x, y, z]");
    }
}

// Serves new objects as well as template instances and overrides, so absent keys must change
// nothing. A bad value warns and is ignored: layer 31 is taken, while 32 or 2.5 leaves the layer
// as it was.
void ApplyObjectHeader(const Json& data, GameObject* go, LoadContext& ctx) {
    if (auto it = data.find("name"); it != data.end()) {
        if (it->is_string()) go->SetName(it->get<std::string>());
        else ctx.Warn("name is not a string");
    }
    // Comes after the name, so the object already bears the name from its data when the context is
    // pointed at it.
    ctx.SetWhere(go);
    if (auto it = data.find("tag"); it != data.end()) {
        if (it->is_string()) go->SetTag(it->get<std::string>());
        else ctx.Warn("tag is not a string");
    }
    if (auto it = data.find("layer"); it != data.end()) {
        if (it->is_number_integer() && *it >= 0 && *it <= 31) go->SetLayer(it->get<int>());
        else ctx.Warn("layer is not a whole number in 0..31");
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else ctx.Warn("active is not true or false");
    }
    ApplyPose(data, go->transform(), ctx);
}

// One bad entry does not stop the others: an unknown key or a failed read warns and the loop goes
// on.
void ReadFields(const Json& fields, Component* c, LoadContext& ctx) {
    if (!fields.is_object()) {
        ctx.Warn("fields of " + c->GetType().name() + " are not an object");
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = c->GetType().FindField(Name::Find(it.key()));
        if (!f) {
            ctx.Warn(fmt::format("{} has no field \"{}\"", c->GetType().name(), it.key()));
            continue;
        }
        // EndField needs the mark from BeginField and runs for failed reads too. Keep the pair
        // balanced: don't leave the loop body between them.
        const std::size_t mark = ctx.BeginField(c, f);
        const bool read = f->read(c, it.value(), ctx, *f);
        ctx.EndField(mark, read);
        if (!read)
            ctx.Warn(fmt::format("field \"{}\" of {} expects {}; it keeps its default", it.key(), c->GetType().name(),
                                 f->typeName));
    }
}

// With mergeExisting, an entry changes the first component of exactly its type and adds one only
// if there is none, so two entries of one type end up on the same component. Without it, each
// entry adds another component. The transform is the exception: it comes with the object and is
// reused in both modes.
void ApplyComponent(const Json& data, GameObject* go, LoadContext& ctx, bool mergeExisting) {
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
        ctx.Warn("a component without a \"type\" is skipped");
        return;
    }
    const std::string typeName = data["type"].get<std::string>();
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type) {
        ctx.Warn("unknown component type \"" + typeName + "\" is skipped");
        return;
    }
    Component* c = nullptr;
    if (type == &Transform::StaticType()) c = go->transform();
    else if (mergeExisting) {
        for (const auto& existing : go->components())
            if (&existing->GetType() == type) {
                c = existing.get();
                break;
            }
    }
    if (!c) {
        if (!type->CanCreate()) {
            ctx.Warn("component type \"" + typeName + "\" can't be created");
            return;
        }
        c = go->AddComponent(*type);
        if (!c) return;
    }
    // For a merged component this registers the id in the outer context, which makes a component
    // that came from a template reachable from the file that uses the template.
    if (auto it = data.find("id"); it != data.end() && it->is_string()) ctx.Register(it->get<std::string>(), c);
    if (auto it = data.find("enabled"); it != data.end()) {
        if (it->is_boolean()) c->SetEnabled(it->get<bool>());
        else ctx.Warn("enabled is not true or false");
    }
    if (auto it = data.find("fields"); it != data.end()) ReadFields(*it, c, ctx);
}

// A refused EnterObject drops the whole list and must not be matched by LeaveObject; only a
// successful one is. Children that yield null are simply left out.
void BuildChildren(const Json& children, Scene& scene, Transform* parent, LoadContext& ctx) {
    if (!ctx.EnterObject()) return;
    for (const auto& child : children) BuildObject(child, scene, parent, ctx);
    ctx.LeaveObject();
}

// Applies layers in order, later ones winning: the template's tree, then the entry's header and
// components, then overrides by path, then extra children. If the template root has layer 3, an
// entry with layer 5 gives 5, and an entry without a layer keeps 3.
GameObject* BuildFromTemplate(const Json& data, Scene& scene, Transform* parent, LoadContext& ctx) {
    const Json& ref = data["template"];
    if (!ref.is_string()) {
        ctx.Warn("template is not a resource name");
        return nullptr;
    }
    const Template* tpl = Resources::Load<Template>(ref.get<std::string>());
    if (!tpl) {
        ctx.Warn("template \"" + ref.get<std::string>() + "\" not found");
        return nullptr;
    }
    // The context can refuse here, before anything is built. Template data may hold template
    // entries itself, so this function and BuildObject call each other through it.
    if (!ctx.MayIncludeTemplate(ref.get<std::string>())) return nullptr;
    // Ids inside a template are its own.
    LoadContext inner(ref.get<std::string>(), &ctx);
    GameObject* go = BuildObject(tpl->data(), scene, parent, inner);
    // Done before the instance's own entries are applied, so the template's references are settled
    // first and can't replace a reference that an override sets later.
    inner.ResolveAll();
    if (!go) return nullptr;
    // The instance's own entries override the template root.
    ApplyObjectHeader(data, go, ctx);
    if (auto it = data.find("id"); it != data.end() && it->is_string()) ctx.Register(it->get<std::string>(), go);
    if (auto it = data.find("components"); it != data.end() && it->is_array())
        for (const auto& c : *it) ApplyComponent(c, go, ctx, true);
    if (auto it = data.find("overrides"); it != data.end()) {
        if (!it->is_array()) ctx.Warn("overrides is not a list");
        else {
            for (const auto& o : *it) {
                if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
                    ctx.Warn("an override without a \"path\" is skipped");
                    continue;
                }
                // Paths start at the instance root and are looked up one entry at a time, so
                // earlier overrides count. If one renames "Arm" to "ArmL", a later entry has to
                // say "ArmL/Hand".
                Transform* target = go->transform()->Find(std::string_view(o["path"].get_ref<const std::string&>()));
                if (!target) {
                    ctx.Warn("override path \"" + o["path"].get<std::string>() + "\" not found");
                    continue;
                }
                ApplyObjectHeader(o, target->gameObject(), ctx);
                if (auto id = o.find("id"); id != o.end() && id->is_string())
                    ctx.Register(id->get<std::string>(), target->gameObject());
                if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
                    for (const auto& c : *cs) ApplyComponent(c, target->gameObject(), ctx, true);
                if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
                    BuildChildren(*ch, scene, target, ctx);
            }
        }
    }
    // Built after the overrides, whose paths therefore can't reach these children.
    if (auto it = data.find("children"); it != data.end() && it->is_array())
        BuildChildren(*it, scene, go->transform(), ctx);
    return go;
}

}  // namespace

// Returns null when the file can't be read as JSON or its top level is not an object.
std::unique_ptr<Template> Template::LoadFromFile(const std::filesystem::path& file) {
    auto data = ReadJsonFile(file);
    if (!data) return nullptr;
    if (!data->is_object()) {
        Log::Error(file.string() + ": a template is one object");
        return nullptr;
    }
    return FromJson(std::move(*data));
}

// Takes the data without checking its shape. If it is not an object, BuildObject later warns and
// returns null.
std::unique_ptr<Template> Template::FromJson(Json data) {
    auto t = std::make_unique<Template>();
    t->data_ = std::move(data);
    return t;
}

// Returns null when no object was made, and callers have to allow for that. Problems in the
// header, components or children only warn, and the object is still returned.
GameObject* BuildObject(const Json& data, Scene& scene, Transform* parent, LoadContext& ctx) {
    if (!data.is_object()) {
        ctx.Warn("an object entry is not an object; skipped");
        return nullptr;
    }
    // Must come before TakeObject: the instance's root is made by the nested BuildObject call,
    // which takes it there, so taking it here as well would count one object twice.
    if (data.contains("template")) return BuildFromTemplate(data, scene, parent, ctx);
    if (!ctx.TakeObject()) return nullptr;
    GameObject* go = scene.CreateGameObject("GameObject", parent);
    ApplyObjectHeader(data, go, ctx);
    if (auto it = data.find("id"); it != data.end()) {
        if (it->is_string()) ctx.Register(it->get<std::string>(), go);
        else ctx.Warn("id is not a string");
    }
    if (auto it = data.find("components"); it != data.end()) {
        if (!it->is_array()) ctx.Warn("components is not a list");
        else
            for (const auto& c : *it) ApplyComponent(c, go, ctx, false);
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!it->is_array()) ctx.Warn("children is not a list");
        else BuildChildren(*it, scene, go->transform(), ctx);
    }
    return go;
}

// Returns false only for a document of the wrong shape, before the scene is touched. Skipped
// entries still give true, and so does an empty list.
bool BuildScene(const Json& document, Scene& scene, LoadContext& ctx) {
    if (!document.is_object()) {
        Log::Error(ctx.source() + ": a scene file is one object with an \"objects\" list");
        return false;
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        Log::Error(ctx.source() + ": a scene file needs an \"objects\" list");
        return false;
    }
    scene.BeginBuild();
    std::vector<GameObject*> roots;
    for (const auto& o : *objects)
        if (GameObject* go = BuildObject(o, scene, nullptr, ctx)) roots.push_back(go);
    // The warnings from resolving belong to no single object. Resolving waits until all roots are
    // built, so an object can refer to one later in the list, and it precedes EndBuild so creation
    // steps find their references filled in.
    ctx.SetWhere({});
    ctx.ResolveAll();
    // Set before the systems are called, so they can read their sections. OnSceneBuilt sees the
    // objects before their creation steps have run, OnSceneLoaded sees them afterwards.
    scene.SetDocument(document);
    for (System* s : Engine::Get().systems()) s->OnSceneBuilt(scene);
    std::vector<Ref<GameObject>> keep(roots.begin(), roots.end());
    scene.EndBuild(roots);
    for (System* s : Engine::Get().systems()) s->OnSceneLoaded(scene);
    return true;
}

// Writes the tree in the form BuildObject reads. Objects and components draw ids from one counter:
// a root with two components besides its transform gets "o0", "c1" and "c2", and its first child
// "o3".
Json SaveObject(const GameObject* root, SaveContext& ctx) {
    // Ids first, so references inside the tree can point forwards.
    int next = 0;
    std::vector<const GameObject*> tree;
    std::vector<const Transform*> stack{root->transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        // Pushed in reverse so the first child is popped first and ids follow hierarchy order.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    for (const GameObject* go : tree) {
        // The transform is read back from the object's id: it has no entry of its own.
        std::string id = "o" + std::to_string(next++);
        ctx.Assign(go->transform(), id);
        ctx.Assign(go, std::move(id));
        for (const auto& c : go->components())
            if (c.get() != go->transform()) ctx.Assign(c.get(), "c" + std::to_string(next++));
    }
    // Shared by all levels of the recursion below. The root is at depth 0, so an object at depth
    // kMaxObjectDepth is still written but its children are not. The flag limits the error to one
    // per save, however many branches are cut.
    int depth = 0;
    bool cut = false;
    std::function<Json(const GameObject*)> write = [&](const GameObject* go) {
        Json o;
        o["name"] = go->name();
        o["id"] = ctx.Reference(go)["ref"];
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        o["active"] = go->activeSelf();
        const Transform* t = go->transform();
        o["position"] = codec::WriteFloats(&t->localPosition()[0], 3);
        FieldCodec<Quaternion>::Write(o["rotation"], t->localRotation(), ctx);
        o["scale"] = codec::WriteFloats(&t->localScale()[0], 3);
        Json comps = Json::array();
        for (const auto& c : go->components()) {
            // The transform is already written as position, rotation and scale on the object.
            // Components being destroyed are not carried into the copy.
            if (c.get() == t || c->destroying()) continue;
            Json cj;
            cj["type"] = c->GetType().name();
            // Taken from the context's own reference, so the id declared here matches what fields
            // elsewhere in the tree write when they point to this component.
            cj["id"] = ctx.Reference(c.get())["ref"];
            cj["enabled"] = c->enabled();
            Json fields = Json::object();
            for (const FieldInfo* f : c->GetType().AllFields()) f->write(c.get(), fields[f->name.str()], ctx, *f);
            cj["fields"] = std::move(fields);
            comps.push_back(std::move(cj));
        }
        o["components"] = std::move(comps);
        Json children = Json::array();
        if (!t->children().empty() && depth >= LoadContext::kMaxObjectDepth) {
            if (!std::exchange(cut, true))
                Log::Error(fmt::format("{}: objects nest deeper than {} levels; the deeper ones are not copied",
                                       root->name(), LoadContext::kMaxObjectDepth));
        } else {
            ++depth;
            // Skipping a child that is being destroyed leaves out its whole subtree.
            for (const Transform* child : t->children())
                if (!child->gameObject()->destroying()) children.push_back(write(child->gameObject()));
            --depth;
        }
        o["children"] = std::move(children);
        return o;
    };
    return write(root);
}

namespace {

// The clone is named "<base>(Clone)" (base: its original's name, or its own
// from the data) before its creation steps run, so a step that renames it keeps
// its name.
GameObject* InstantiateData(const Json& data, const std::string& source, std::vector<Object*> externals,
                            const Vector3* position, const Quaternion* rotation, Transform* parent,
                            const std::string* base = nullptr) {
    Scene& scene = CurrentScene();
    LoadContext ctx(source);
    // Has to be in place before the build, since the data may refer to objects outside the saved
    // tree.
    ctx.externals = std::move(externals);
    // EndBuild must follow on every path, or the scene would stay in its building state. A failed
    // build therefore still reaches it, with an empty root list.
    scene.BeginBuild();
    GameObject* go = BuildObject(data, scene, parent, ctx);
    ctx.ResolveAll();
    if (go) {
        // Cloning "Crate" gives "Crate(Clone)", and cloning that clone gives
        // "Crate(Clone)(Clone)".
        go->SetName((base ? *base : go->name()) + "(Clone)");
        Transform* t = go->transform();
        // Replaces the local pose read from the data with a world one, which works whether or not
        // there is a parent. A null pointer keeps the pose from the data.
        if (position) t->SetPosition(*position);
        if (rotation) t->SetRotation(*rotation);
    }
    // Creation steps run here, before Instantiate returns.
    scene.EndBuild(go ? std::vector<GameObject*>{go} : std::vector<GameObject*>{});
    return go;
}

}  // namespace

GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    KV_FAIL_IF(!original, nullptr, "The Object you want to instantiate is null.");
    return InstantiateData(original->data(), original->path(), {}, &position, &rotation, parent);
}

// No pose is passed, so the root keeps the one in the template's data, taken relative to the
// parent if there is one.
GameObject* Instantiate(const Template* original, Transform* parent) {
    KV_FAIL_IF(!original, nullptr, "The Object you want to instantiate is null.");
    return InstantiateData(original->data(), original->path(), {}, nullptr, nullptr, parent);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Alive turns away destroyed originals as well as null ones, before SaveObject reads from
    // them.
    KV_FAIL_IF(!Alive(original), nullptr, "The Object you want to instantiate is null.");
    SaveContext save;
    Json data = SaveObject(original, save);
    return InstantiateData(data, original->name(), std::move(save.externals), &position, &rotation, parent,
                           &original->name());
}

// The saved data holds only the local pose. Without a parent the clone goes to the root, so it is
// given the original's world pose to appear in the same place: local (1, 0, 0) under an unrotated,
// unscaled parent at (10, 0, 0) becomes (11, 0, 0). With a parent, the clone keeps (1, 0, 0)
// relative to that new parent.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    KV_FAIL_IF(!Alive(original), nullptr, "The Object you want to instantiate is null.");
    SaveContext save;
    Json data = SaveObject(original, save);
    Vector3 p = original->transform()->position();
    Quaternion q = original->transform()->rotation();
    return InstantiateData(data, original->name(), std::move(save.externals), parent ? nullptr : &p,
                           parent ? nullptr : &q, parent, &original->name());
}

}  // namespace engine
