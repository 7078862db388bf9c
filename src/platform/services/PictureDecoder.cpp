#include "platform/services/PictureDecoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

struct Reading {
    const std::string* bytes = nullptr;
    size_t at = 0;
    char why[160] = "";
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    if (r->bytes->size() - r->at < n) png_error(png, "cut short");
    std::memcpy(out, r->bytes->data() + r->at, n);
    r->at += n;
}

void OnError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(r->why, sizeof r->why, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Decodes into `pixels` (sized for the header's w x h) as SDL_image did for the game before: 16-bit
// channels cut to 8, palettes and grey turned to RGB, a transparent colour or palette alpha to the
// alpha channel, opaque pictures given alpha 255, no gamma applied. Only plain values live in this
// frame, as libpng leaves it with longjmp on an error.
bool DecodeRows(Reading& r, uint32_t* pixels, png_uint_32 w, png_uint_32 h, png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &r, ReadBytes);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h)
        png_error(png, "header changed");
    const int type = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png); // B, G, R, A bytes: 0xAARRGGBB words on a little-endian machine
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * w);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

uint32_t BigEndian32(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

} // namespace

std::shared_ptr<const Picture> DecodePicture(const std::string& bytes, int maxSide) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error("not a PNG picture");
    uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide))
        throw std::runtime_error("picture of " + std::to_string(w) + " x " + std::to_string(h) +
                                 " past the cap of " + std::to_string(maxSide));
    auto pic = std::make_shared<Picture>();
    pic->width = static_cast<int>(w);
    pic->height = static_cast<int>(h);
    pic->argb.resize(static_cast<size_t>(w) * h);
    std::vector<png_bytep> rows(h);
    Reading r;
    r.bytes = &bytes;
    if (!DecodeRows(r, pic->argb.data(), w, h, rows.data()))
        throw std::runtime_error(std::string("broken PNG picture: ") + (r.why[0] ? r.why : "out of memory"));
    return pic;
}
