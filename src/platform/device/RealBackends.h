#pragma once
#include <string>

#include "platform/services/FfmpegVideoPlayer.h"

class Renderer;
class Runtime;
class Settings;

// The web client and video players of a player's machine, installed in the run the same way by
// every host that runs the real thing (the window, and the headless host with --real-services):
// curl checking certificates against CatalogueCaFile, and ffmpeg players, muted unless `sound` is
// given and the settings turn the promoted videos' sound on.
void ProvideRealBackends(Runtime& rt, Renderer& renderer, FfmpegVideoPlayers::SoundMaker sound = {});

// The certificate authority file the catalogue's requests trust: "/endpoints/caFile" of the
// settings, else the CURL_CA_BUNDLE or SSL_CERT_FILE the environment names (as the curl tool
// honours them), else empty for the system's certificates.
std::string CatalogueCaFile(const Settings* settings);
