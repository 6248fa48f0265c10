/*
 * Turns touches and the left mouse button into presses, drags and clicks on widgets. ProcessFrame
 * hands each event to Press, Drag or Release, which share one static list of held pointers keyed
 * by id. Press records what the pointer went down on, either an open dropdown list or a widget,
 * and the later moves and the lift go to that recorded target, not to whatever lies under the
 * pointer by then. A move or lift whose id has no entry does nothing, so a press that hit no
 * widget is ignored to its end.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

constexpr int kMouse = INT_MIN;

// Either list (with item) or pressed is set, never both, because Press stores the entry for an
// open list and returns before it looks for a widget.
struct Pointer {
    int id = 0;
    Ref<Selectable> pressed;
    Ref<Dropdown> list;  // the open list this pointer went down on
    int item = -1;       // the row it went down on; -1 outside the rows
    Vector2 at{0.0f};
};

std::vector<Pointer>& Pointers() {
    static std::vector<Pointer> pointers;
    return pointers;
}

// The registered type chain instead of dynamic_cast, which is most of a hit test's cost.
template <class T>
T* As(Component* c) {
    return c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}

bool Contains(const RectTransform& rt, const Vector2& screen) {
    // Placement must run before the position and rectangle below are read, or the test would use
    // stale ones.
    rt.EnsurePlaced();
    const Transform* t = rt.transform();
    const Vector3 local = t->InverseTransformPoint({screen.x, screen.y, t->position().z});
    const Rect r = rt.rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

// Later hits are drawn above earlier ones, so the last one found wins.
void FindTopmost(const Transform* t, const Vector2& screen, Graphic*& top) {
    const GameObject* go = t->gameObject();
    // Returning here skips the whole subtree, not just this object.
    if (!go->activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    Graphic* target = nullptr;
    for (const auto& c : go->components()) {
        if (auto* g = As<Graphic>(c.get())) {
            if (g->enabled() && g->raycastTarget()) target = g;
        } else if (auto* r = As<RectTransform>(c.get())) {
            rt = r;
        } else if (auto* canvas = As<Canvas>(c.get()); canvas && !canvas->enabled()) {
            return;
        }
    }
    // Tested after the loop because the rectangle may come later in the component list than the
    // graphic. Children are visited even when this test fails, so a child that sticks out of its
    // parent can still be hit.
    if (target && rt && Contains(*rt, screen)) top = target;
    for (const Transform* child : t->children()) FindTopmost(child, screen, top);
}

// Root screen canvases, the topmost first.
std::vector<Canvas*> CanvasesTopFirst() {
    std::vector<Canvas*> out;
    CurrentScene().ForEachObject(
        [&](GameObject* go) {
            for (const auto& c : go->components())
                if (auto* canvas = As<Canvas>(c.get()); canvas && canvas->enabled() && canvas->coversScreen())
                    out.push_back(canvas);
            return true;
        },
        false);
    // Reversing puts later objects first, and the stable sort keeps that among equal orders: A(0),
    // B(1), C(0) becomes C, B, A and then B, C, A.
    std::reverse(out.begin(), out.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() > b->sortingOrder(); });
    return out;
}

// The result points into the vector, so it is valid only until an entry is added or erased.
Pointer* FindPointer(int id) {
    for (Pointer& p : Pointers())
        if (p.id == id) return &p;
    return nullptr;
}

void Press(int id, const Vector2& screen) {
    // Keeps at most one entry per id, which FindPointer relies on.
    std::erase_if(Pointers(), [id](const Pointer& p) { return p.id == id; });
    Pointer p;
    p.id = id;
    p.at = screen;
    if (Dropdown* open = Dropdown::expandedList()) {
        if (open->AcceptsInput()) {
            p.list = open;
            p.item = open->ItemAt(screen);
            Pointers().push_back(p);
            return;
        }
        // A list that takes no input is closed, and the press goes on to the widgets.
        open->Hide();
    }
    Selectable* s = UiInput::WidgetAt(screen);
    if (!s) return;
    p.pressed = s;
    Pointers().push_back(p);
    s->OnPointerDown(screen);
}

void Drag(int id, const Vector2& screen) {
    Pointer* p = FindPointer(id);
    // A mouse held still is no drag: code may have set the slider since.
    if (!p || p->at == screen) return;
    p->at = screen;
    if (Selectable* s = p->pressed.get(); s && s->AcceptsInput()) s->OnDrag(screen);
}

void Release(int id, const Vector2& screen, bool completed) {
    Pointer* found = FindPointer(id);
    if (!found) return;
    // Copied and erased before any widget is called: found dangles after the erase, and listeners
    // run below may change the list themselves.
    const Pointer p = *found;
    std::erase_if(Pointers(), [id](const Pointer& q) { return q.id == id; });
    if (Dropdown* list = p.list.get()) {
        if (!completed || !list->isExpanded()) return;
        // A press outside the rows closes the list wherever it lifts. A press on one row that
        // lifts elsewhere selects nothing and leaves the list open.
        if (p.item < 0) list->Hide();
        else if (list->ItemAt(screen) == p.item) {
            list->SimulateSelect(p.item);
            list->Hide();
        }
        return;
    }
    Selectable* s = p.pressed.get();
    if (!s) return;
    // Sent for canceled touches too, so the widget does not stay pressed.
    s->OnPointerUp();
    if (completed && s->AcceptsInput() && UiInput::WidgetAt(screen) == s) s->OnPointerClick();
}

}  // namespace

Graphic* UiInput::RaycastGraphic(const Vector2& screen) {
    for (Canvas* canvas : CanvasesTopFirst()) {
        Graphic* top = nullptr;
        FindTopmost(canvas->transform(), screen, top);
        if (top) return top;
    }
    return nullptr;
}

Selectable* UiInput::WidgetAt(const Vector2& screen) {
    Graphic* hit = RaycastGraphic(screen);
    if (!hit) return nullptr;
    // A disabled widget is passed over and the search goes on upwards, but an enabled one that
    // refuses input ends it with null.
    for (const Transform* t = hit->transform(); t; t = t->parent())
        for (auto* s : t->gameObject()->GetComponents<Selectable>())
            if (s->enabled()) return s->AcceptsInput() ? s : nullptr;
    return nullptr;
}

void UiInput::ProcessFrame() {
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began: Press(t.fingerId, t.position); break;
            case TouchPhase::Moved: Drag(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Release(t.fingerId, t.position, true); break;
            case TouchPhase::Canceled: Release(t.fingerId, t.position, false); break;
        }
    }
    const Vector2 mouse(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) Press(kMouse, mouse);
    else if (Input::GetMouseButton(0)) Drag(kMouse, mouse);
    else if (Input::GetMouseButtonUp(0)) Release(kMouse, mouse, true);
}

void UiInput::Reset() { Pointers().clear(); }

}  // namespace engine
