// libFuzzer target: a downloaded picture (the cross-promotion catalogue's PNG files): the header check
// before anything is inflated, then the decoding, under the side cap the catalogue uses. A picture it
// gives back is never past the cap and holds exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/services/PictureDecoder.h"

namespace {
// NewCrossPromotionManager::maxPictureSide.
constexpr int kMaxSide = 2048;
} // namespace

// SDL keeps the last error of each thread (the picture workers') in memory it never gives back.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto pic = DecodePicture(bytes, kMaxSide);
        if (!pic || pic->width <= 0 || pic->height <= 0 || pic->width > kMaxSide || pic->height > kMaxSide ||
            pic->argb.size() != size_t(pic->width) * size_t(pic->height))
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
