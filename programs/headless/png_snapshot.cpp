/*
 * Turns a framebuffer or a span of pixels into PNG bytes in memory, then writes those to a path.
 * The two writePng overloads differ only in the size and the pixel lookup they hand to encodePng.
 * That function owns the libpng objects and the buffers, while encode drives libpng row by row.
 * The path is touched only after encoding has succeeded, and writeEncoded reports a failure of
 * either stage.
 */
#include "programs/headless/png_snapshot.h"

#include <png.h>

#include <vector>

#include "platform/atomic_file.h"
#include "platform/translation.h"

namespace runner {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The pointer is the string that encode registered with png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

/// The encoding itself, into memory; libpng reports errors by longjmp back here, so nothing that lives
/// across the setjmp is changed after it.
/// pixelAt(x, y) gives 0xRRGGBB.
template <typename PixelAt>
bool encode(png_structp png, png_infop info, std::string& bytes, int width, int height,
            const PixelAt& pixelAt, png_bytep row) {
    // setjmp gives 0 on the direct call and another value when libpng jumps back. The row buffer
    // and the string belong to encodePng, so they are still freed normally after a jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &bytes, &appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixelAt(x, y);
            // Each cast keeps the low eight bits: 0x12AB34 gives 12, AB, 34.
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
template <typename PixelAt>
std::optional<std::string> encodePng(int width, int height, const PixelAt& pixelAt) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    std::string bytes;
    const bool encoded = png && info && encode(png, info, bytes, width, height, pixelAt, row.data());
    // libpng accepts null structures here, so one call serves success, a failed allocation and a
    // jump back.
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        return std::nullopt;
    }
    return bytes;
}

platform::Result<void> writeEncoded(const std::optional<std::string>& bytes, const std::string& path) {
    if (!bytes) {
        return platform::fail(tr("the image could not be encoded"));
    }
    const platform::FileWrite written = platform::writeFileAtomically(path, *bytes);
    if (!written) {
        return platform::fail(platform::describeFailure(written, tr("unknown error")),
                              written.failure().errorNumber);
    }
    return {};
}

}  // namespace

platform::Result<void> writePng(const platform::Framebuffer& framebuffer, const std::string& path) {
    return writeEncoded(
        encodePng(platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT,
                  [&](int x, int y) { return platform::PALETTE_RGB[framebuffer.at(x, y) & 7u]; }),
        path);
}

platform::Result<void> writePng(std::span<const std::uint32_t> pixels, int width, int height,
                                const std::string& path) {
    return writeEncoded(
        encodePng(width, height,
                  [&](int x, int y) {
                      // The index is worked out in std::size_t, so the product cannot overflow
                      // int. The span must hold width × height pixels; the mask drops the alpha
                      // byte.
                      return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)] &
                             0xFFFFFFu;
                  }),
        path);
}

}  // namespace runner
