#pragma once
// Pictures for widgets and the fonts of texts, by resource name. A sprite is a
// PNG under the resource root ("Textures/Gui/Cross" is Textures/Gui/Cross.png);
// a missing file, or one that is not a PNG, gives none.
#include <filesystem>
#include <memory>

#include "engine/math/types.h"
#include "engine/resources/resources.h"

namespace engine {

class Sprite : public Resource {
public:
    static constexpr const char* kExtension = ".png";
    static std::unique_ptr<Sprite> LoadFromFile(const std::filesystem::path& file);
    // A sprite made in code (tests, generated pictures), not in the resource cache.
    static std::unique_ptr<Sprite> Create(int width, int height);

    // The picture's rectangle in pixels.
    Rect rect() const { return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
};

// A font file ("<name>.ttf"); only its name matters headless.
class Font : public Resource {
public:
    static constexpr const char* kExtension = ".ttf";
    static std::unique_ptr<Font> LoadFromFile(const std::filesystem::path& file);
    // The font texts use when none is set.
    static Font* Default();
};

}  // namespace engine
