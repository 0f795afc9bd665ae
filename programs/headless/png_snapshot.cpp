#include "programs/headless/png_snapshot.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace runner {

namespace {

/// The encoding itself; libpng reports errors by longjmp back here, so nothing that lives
/// across the setjmp is changed after it.
bool encode(png_structp png, png_infop info, FILE* file, const platform::Framebuffer& framebuffer,
            png_bytep row) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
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

}  // namespace

bool writePng(const platform::Framebuffer& framebuffer, const std::string& path) {
    const std::string temporary = path + ".part";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(platform::SCREEN_WIDTH * 3);
    bool written = png && info && encode(png, info, file.get(), framebuffer, row.data());
    png_destroy_write_struct(&png, &info);
    written = written && std::fflush(file.get()) == 0;
    file.reset();
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written) {
        std::filesystem::remove(temporary, error);
    }
    return written;
}

}  // namespace runner
