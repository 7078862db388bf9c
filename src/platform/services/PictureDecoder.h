#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A downloaded picture, decoded to straight-alpha 0xAARRGGBB pixels; the renderer makes its
// texture when it is first drawn.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// Decodes PNG bytes (any thread). The size is read from the header before anything is inflated,
// so a picture wider or taller than `maxSide` is refused without decoding it. Throws
// std::runtime_error with the reason when the bytes are not a PNG, too large or broken.
std::shared_ptr<const Picture> DecodePicture(const std::string& bytes, int maxSide);
