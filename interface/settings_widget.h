#pragma once
// What the settings loaders share: each sits beside its slider, toggle or
// dropdown and finds it on its own object.
#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace korvane {

// The widget of type W on the loader's object. Without one the loader logs an
// error and shows nothing; its listener still stores what it is given.
template <class W>
W* FindSettingsWidget(engine::Component& loader, engine::Ref<W>& widget, const char* who) {
    if (!widget) widget = loader.GetComponent<W>();
    W* found = widget.TryGet();
    if (!found)
        engine::Log::Error(fmt::format("{} on '{}': no widget beside it; the stored setting is not shown", who,
                                       loader.gameObject()->name()));
    return found;
}

}  // namespace korvane
