/*
 * Reads PNG sizes and writes PNG files through libpng's simplified interface, and implements the
 * in-memory images. A Texture2D gets only a size, no pixels. A RenderTexture is just a fill colour
 * until the first SetPixel gives it a full pixel array, and Fill turns it back.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include <png.h>

#include "engine/base/log.h"

namespace engine {

std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file) {
    png_image image;
    // libpng expects this structure zeroed, with its version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) return std::nullopt;
    std::pair<int, int> size{static_cast<int>(image.width), static_cast<int>(image.height)};
    // Reading stops after the header, so the state libpng holds has to be released here.
    png_image_free(&image);
    return size;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // libpng is not told the buffer's length, so the byte count must match exactly: a 2 x 3
    // picture needs 24. Multiplying as size_t keeps large sizes from overflowing an int.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "bad image size";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 means rows packed without gaps.
    const int ok = png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr);
    // The message lives inside image, so it is copied out before the cleanup.
    if (!ok && error) *error = image.message;
    png_image_free(&image);
    return ok != 0;
}

std::unique_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file) {
    auto size = ReadPngSize(file);
    if (!size) {
        Log::Warning(fmt::format("{} is not a PNG picture", file.string()));
        return nullptr;
    }
    auto t = std::make_unique<Texture2D>();
    t->width_ = size->first;
    t->height_ = size->second;
    return t;
}

std::unique_ptr<Texture2D> Texture2D::Create(int width, int height) {
    auto t = std::make_unique<Texture2D>();
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    return t;
}

RenderTexture::RenderTexture(int width, int height, const Color& fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), fill_(fill) {}

void RenderTexture::Fill(const Color& color) {
    fill_ = color;
    // Dropping the pixels makes the image uniform again, so every read gives the new colour.
    pixels_.clear();
}

Color RenderTexture::GetPixel(int x, int y) const {
    // Leaving here for a zero side also keeps the clamps below valid, as their upper limit would
    // be -1.
    if (pixels_.empty() || width_ == 0 || height_ == 0) return fill_;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The new array starts in the fill colour, so pixels not yet written read as before.
    if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill_);
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void RenderTexture::CopyFrom(const RenderTexture& other) {
    width_ = other.width_;
    height_ = other.height_;
    // A uniform image has no pixels to copy; its colour travels only through the fill.
    fill_ = other.fill_;
    pixels_ = other.pixels_;
}

}  // namespace engine
