/*
 * Decodes through libpng's simplified API into rows packed without padding, so width alone locates
 * a pixel; a file that cannot be opened or decoded gives nullopt, never a partial picture.
 */
#pragma once
// A PNG file read whole as 8-bit RGB, for comparing screens.

#include <png.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace test_support {

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;

    // Coordinates are not range-checked; at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3
    // = 69.
    unsigned char* at(unsigned x, unsigned y) {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    const unsigned char* at(unsigned x, unsigned y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

inline std::optional<Picture> readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // Must precede PNG_IMAGE_SIZE, which sizes the buffer from this format.
    image.format = PNG_FORMAT_RGB;
    Picture picture{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

}  // namespace test_support
