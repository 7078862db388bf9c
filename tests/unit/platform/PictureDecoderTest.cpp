#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/services/PictureDecoder.h"

// The pictures decode to the pixels SDL_image gave the game before (it is the reference here only).
namespace {

struct Kind {
    const char* name;
    int colorType, bitDepth;
    bool interlaced = false, transparentColour = false;
};

void Append(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

// A w x h picture of that kind with pixels from a fixed sequence (palette pictures with a palette
// of 16 colours, some of them translucent).
std::string Encode(const Kind& k, int w, int h) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, w, h, k.bitDepth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_color palette[16];
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 37)};
        alphas[i] = png_byte(i < 3 ? 0 : i < 6 ? 100 + i : 255);
    }
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 1 << std::min(k.bitDepth, 4));
        if (k.transparentColour) png_set_tRNS(png, info, alphas, 1 << std::min(k.bitDepth, 4), nullptr);
    } else if (k.transparentColour) {
        png_color_16 key{};
        key.red = key.green = key.blue = key.gray = 3;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = (size_t(w) * channels * k.bitDepth + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    unsigned seed = 7;
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        seed = 7;
        for (int y = 0; y < h; ++y) {
            for (auto& b : row) {
                seed = seed * 1103515245u + 12345u;
                b = png_byte(seed >> 16);
                if ((seed >> 8) % 5 == 0) b = 3; // now and then the transparent colour
                if (k.colorType == PNG_COLOR_TYPE_PALETTE && k.bitDepth == 8) b &= 15;
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint32_t> WithSdlImage(const std::string& bytes, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    w = argb->w;
    h = argb->h;
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + size_t(y) * w, static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    size_t(w) * 4);
    SDL_FreeSurface(argb);
    return px;
}

} // namespace

TEST(PictureDecoder, DecodesEveryKindOfPngAsSdlImageDid) {
    const Kind kinds[] = {
        {"RGB", PNG_COLOR_TYPE_RGB, 8},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"RGB, interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"grey", PNG_COLOR_TYPE_GRAY, 8},
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"RGB, 16 bits, interlaced", PNG_COLOR_TYPE_RGB, 16, true},
        // Not here: grey or 16-bit pictures with a transparent colour, which SDL_image got wrong
        // (grey came out in false colours, a 16-bit key was matched after cutting to 8 bits).
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string bytes = Encode(k, 37, 23);
        int w = 0, h = 0;
        const std::vector<uint32_t> want = WithSdlImage(bytes, w, h);
        ASSERT_FALSE(want.empty()) << IMG_GetError();
        std::shared_ptr<const Picture> got = DecodePicture(bytes, 64);
        ASSERT_EQ(got->width, w);
        ASSERT_EQ(got->height, h);
        size_t differ = 0;
        for (size_t i = 0; i < want.size(); ++i)
            differ += got->argb[i] != want[i];
        EXPECT_EQ(differ, 0u) << "first: " << std::hex << (got->argb[0]) << " vs " << want[0];
    }
}

TEST(PictureDecoder, RefusesWhatIsNotAWholePng) {
    const std::string good = Encode({"RGB", PNG_COLOR_TYPE_RGB, 8}, 20, 10);
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"not a PNG", "GIF89a and more bytes than a header", "not a PNG picture"},
        {"wider than the cap", Encode({"RGB", PNG_COLOR_TYPE_RGB, 8}, 80, 10), "past the cap"},
        {"cut short", good.substr(0, good.size() / 2), "broken PNG picture"},
        {"a damaged stream", good.substr(0, 60) + std::string(40, 'x') + good.substr(100),
         "broken PNG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodePicture(c.bytes, 64);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}
