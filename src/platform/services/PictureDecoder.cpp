#include "platform/services/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace {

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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) throw std::runtime_error(std::string("broken PNG picture: ") + IMG_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) throw std::runtime_error(std::string("cannot convert picture: ") + SDL_GetError());
    auto pic = std::make_shared<Picture>();
    pic->width = argb->w;
    pic->height = argb->h;
    pic->argb.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, pic->argb.begin() + static_cast<ptrdiff_t>(y) * argb->w);
    }
    SDL_FreeSurface(argb);
    return pic;
}
