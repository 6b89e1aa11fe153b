/*
 * Saves a picture as an 8-bit RGBA PNG. The rows go to a temporary file, which is committed only
 * after libpng has finished and the stream has been flushed. Failures end as an error in the
 * status and a false result.
 */
#include "Platform/Host/Base/Text.h"
#include "Platform/Translation/AtomicFile.h"
#include "Platform/Viewport/Viewport.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace Zo::Viewport {
namespace {

/// libpng reports a failure by a long jump back here; nothing in this frame changes after the jump's mark.
bool writeRows(png_structp png, png_infop info, FILE* out, const Image& image) {
    // Zero when the mark is set, non-zero when libpng jumps back. It must come before the other
    // libpng calls here.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgba.data() + std::size_t(y) * image.width * 4);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool writePng(const std::filesystem::path& path, const Image& image, Status& status) {
    // The exact size keeps the row pointers of `writeRows` inside the pixels.
    if (image.width < 1 || image.height < 1 || image.rgba.size() != std::size_t(image.width) * image.height * 4) {
        status.addError(L"There is no picture to save.");
        return false;
    }
    try {
        KLV::AtomicFile file(path, KLV::AtomicFile::Durability::System);
        const std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.temporaryPath().c_str(), "wb"), std::fclose);
        // Each step gives null if the one before failed, so testing `info` covers them all.
        png_structp png = out ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        const bool written = info && writeRows(png, info, out.get(), image);
        png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
        // Bytes may still wait in the stream's buffer, so a full disk can show first at the flush.
        // With no stream `written` is false and the flush is not reached.
        if (!written || std::fflush(out.get()) != 0) {
            status.addError(L"Could not write the picture " + ToIString(path.string()) + L".");
            return false;
        }
        file.commit();
        return true;
    } catch (const std::exception& failure) {
        status.addError(L"Could not write the picture " + ToIString(path.string()) + L": " + ToIString(failure.what()));
        return false;
    }
}

} // namespace Zo::Viewport
