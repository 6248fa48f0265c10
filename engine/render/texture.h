#pragma once
// Pictures: textures loaded from PNG files (only their size matters here) and
// the in-memory images that cameras render and image effects pass along.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/resources/resources.h"

namespace engine {

class Texture : public Resource {
public:
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    int width_ = 0;
    int height_ = 0;
};

// "Textures/Gui/Cross" is the file Textures/Gui/Cross.png; a file that is not a
// PNG gives none.
class Texture2D : public Texture {
public:
    static constexpr const char* kExtension = ".png";
    static std::unique_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file);
    static std::unique_ptr<Texture2D> Create(int width, int height);
};

// The size of a PNG file, read from its header; none when it is not a PNG.
std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file);
// Writes 8-bit RGBA rows, top row first. False (with the reason) on failure.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

// An image of one colour until something writes single pixels; so that the
// camera images made every frame cost nothing when nobody looks at them.
class RenderTexture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, const Color& fill = {0, 0, 0, 1});

    int width() const { return width_; }
    int height() const { return height_; }
    bool uniform() const { return pixels_.empty(); }
    const Color& fillColor() const { return fill_; }

    void Fill(const Color& color);
    Color GetPixel(int x, int y) const;  // outside the image: the nearest edge pixel
    void SetPixel(int x, int y, const Color& color);
    // Becomes a copy of `other`, size included.
    void CopyFrom(const RenderTexture& other);

private:
    int width_ = 0;
    int height_ = 0;
    Color fill_{0, 0, 0, 1};
    std::vector<Color> pixels_;  // row 0 at the bottom
};

}  // namespace engine
