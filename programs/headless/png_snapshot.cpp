#include "programs/headless/png_snapshot.h"

#include <png.h>

#include <vector>

#include "platform/atomic_file.h"
#include "platform/translation.h"

namespace runner {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

/// The encoding itself, into memory; libpng reports errors by longjmp back here, so nothing that lives
/// across the setjmp is changed after it.
bool encode(png_structp png, png_infop info, std::string& bytes, const platform::Framebuffer& framebuffer,
            png_bytep row) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &bytes, &appendBytes, nullptr);
    png_set_IHDR(png, info, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            const std::uint32_t rgb = platform::PALETTE_RGB[framebuffer.at(x, y) & 7u];
            row[x * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

/// The PNG file's bytes; nothing when libpng fails.
std::optional<std::string> encodePng(const platform::Framebuffer& framebuffer) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(platform::SCREEN_WIDTH * 3);
    std::string bytes;
    const bool encoded = png && info && encode(png, info, bytes, framebuffer, row.data());
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> writePng(const platform::Framebuffer& framebuffer, const std::string& path) {
    const auto bytes = encodePng(framebuffer);
    if (!bytes) {
        return tr("the image could not be encoded");
    }
    const platform::FileWrite written = platform::writeFileAtomically(path, *bytes);
    if (!written) {
        return platform::describeFailure(written, tr("unknown error"));
    }
    return std::nullopt;
}

}  // namespace runner
