#pragma once
// A cross-promotion catalogue on a loopback nginx: pictures drawn here, MP4s made with ffmpeg.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackHttps.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"

namespace catalogue {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// PNG bytes of a w x h picture: a soft diagonal of two colours with a white disc in the middle.
inline std::string Png(const std::string& dir, int w, int h, uint32_t from, uint32_t to) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = float(x + y) / float(w + h);
            auto mix = [&](int shift) {
                float a = float((from >> shift) & 255), b = float((to >> shift) & 255);
                return uint32_t(a + (b - a) * t) << shift;
            };
            float dx = float(x - w / 2), dy = float(y - h / 2), r = float(std::min(w, h)) / 4;
            px[size_t(y) * w + x] =
                dx * dx + dy * dy < r * r ? 0xFFFFFFFFu : 0xFF000000u | mix(16) | mix(8) | mix(0);
        }
    std::string path = dir + "/pic.png";
    WritePng(path, px, w, h);
    return ReadAll(path);
}

// Writes an MP4 (H.264, and AAC when `sound` names an audio source) of ffmpeg's lavfi `picture`
// source, `seconds` long.
inline void EncodeMp4(const std::string& path, const std::string& picture, double seconds,
                      const std::string& sound = "") {
    std::string cmd = "ffmpeg -y -loglevel error -f lavfi -i \"" + picture + "\"";
    if (!sound.empty()) cmd += " -f lavfi -i \"" + sound + "\" -c:a aac";
    loopback::Run(cmd + " -t " + std::to_string(seconds) +
                  " -pix_fmt yuv420p -c:v libx264 -movflags +faststart " + path);
}

// MP4 bytes (H.264) of ffmpeg's test pattern: `seconds` long at 10 frames a second.
inline std::string Mp4(const std::string& dir, const std::string& pattern, int w, int h, int seconds) {
    std::string path = dir + "/" + pattern + std::to_string(w) + ".mp4";
    EncodeMp4(path, pattern + "=size=" + std::to_string(w) + "x" + std::to_string(h) + ":rate=10", seconds);
    return ReadAll(path);
}

// Settings whose every cross-promotion endpoint is a folder of the loopback server.
inline Settings EndpointsAt(const loopback::Nginx& n) {
    nlohmann::json e;
    e["default"] = n.Url("/default/");
    for (const char* r : {"ap-northeast-1", "ap-northeast-2", "ap-southeast-1"})
        e[r] = n.Url(std::string("/") + r + "/");
    nlohmann::json root;
    root["endpoints"]["crossPromotion"] = e;
    return Settings::FromJson(root);
}

// The files of one promoted app of a kind under `base` (a path on the server, ending in "/").
struct App {
    std::string content; // picture or video bytes
    std::string name = "Word Garden";
    std::string colour = "FF7A45";
    std::string links = "https://play.example.com/wordgarden\nhttps://apps.example.com/wordgarden";
};

inline void PutApp(const loopback::Nginx& n, const std::string& base, const std::string& kind,
                   const std::string& app, const App& a, const std::string& contentFile) {
    std::string d = base + "res/" + kind + "/" + app + "/";
    n.Put(d + contentFile, a.content);
    n.Put(d + "app_name.txt", a.name);
    n.Put(d + "play_color.txt", a.colour);
    n.Put(d + "app_link.txt", a.links);
}

} // namespace catalogue
