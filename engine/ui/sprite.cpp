/*
 * Makes sprites that hold only a picture's size, from a PNG file or from given numbers, and fonts
 * that hold no file data.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/texture.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::LoadFromFile(const std::filesystem::path& file) {
    // Only the size is read here; no pixels are kept.
    auto size = ReadPngSize(file);
    if (!size) {
        Log::Warning(fmt::format("{} is not a PNG picture", file.string()));
        return nullptr;
    }
    auto s = std::make_unique<Sprite>();
    s->width_ = size->first;
    s->height_ = size->second;
    return s;
}

std::unique_ptr<Sprite> Sprite::Create(int width, int height) {
    auto s = std::make_unique<Sprite>();
    // Negative sizes become zero: Create(-5, 20) makes a 0 by 20 sprite.
    s->width_ = std::max(0, width);
    s->height_ = std::max(0, height);
    return s;
}

std::unique_ptr<Font> Font::LoadFromFile(const std::filesystem::path&) { return std::make_unique<Font>(); }

Font* Font::Default() {
    // Built on the first call; later calls return the same pointer, which callers must not delete.
    static Font* font = [] {
        auto* f = new Font;  // lives for the run, like the cached ones
        f->SetIdentity("Arial");
        return f;
    }();
    return font;
}

}  // namespace engine
