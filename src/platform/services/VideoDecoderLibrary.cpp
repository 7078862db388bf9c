/*
 * Finds the module's C entry point by name and gives the caller sole ownership of the decoder it
 * returns.
 */
#include "platform/services/VideoDecoderLibrary.h"

VideoDecoderLibrary::VideoDecoderLibrary(std::vector<std::string> folders)
    : module_(kFileName, std::move(folders)) {}

std::unique_ptr<VideoDecoder> VideoDecoderLibrary::Make() {
    auto make = reinterpret_cast<MakeVideoDecoderFn>(module_.Entry("BvMakeVideoDecoder"));
    return std::unique_ptr<VideoDecoder>(make());
}
