// libFuzzer target: what the cross-promotion catalogue does with the bodies it downloads: the whole
// load of NewCrossPromotionManager (every kind on), with a web client that answers each address with
// one body of the input, chosen by the file the address names. So the promotion list, the app names
// it gives (in addresses), the store links and colours, the pictures (header check, decoding on a
// worker under the side cap) and the videos (the MP4 check, then the crash-safe write into the data
// folder) all come from the fuzzer. The input is, separated by lines "===": promote_list.txt,
// app_name.txt, play_color.txt, app_link.txt, content.png, content.mp4, app_icon.png, banner_bg.png
// (a file past the last separator is not on the server).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "FuzzFiles.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/storage/Settings.h"

using namespace NewCrossPromotion;

namespace {
constexpr const char* kFiles[] = {"promote_list.txt", "app_name.txt", "play_color.txt", "app_link.txt",
                                  "content.png",      "content.mp4",  "app_icon.png",   "banner_bg.png"};

// Answers every https address whose last segment (before "?t=") is a file of the input.
class InputServer : public HttpClient {
public:
    explicit InputServer(BackgroundWork& work) : work_(work) {}
    std::map<std::string, std::string> bodies;

    Async<HttpResponse> Get(Component* owner, const std::string& url, const HttpLimits& limits) override {
        auto [result, promise] = work_.Expect<HttpResponse>(owner);
        std::string path = url.substr(0, url.find('?'));
        const std::string file = path.substr(path.rfind('/') + 1);
        auto it = bodies.find(file);
        if (url.rfind("https://", 0) != 0)
            promise.Fail("refused: not an https address");
        else if (it == bodies.end())
            promise.Fail("status 404");
        else if (it->second.size() > limits.maxBytes)
            promise.Fail("past the size limit");
        else
            promise.Finish({200, it->second});
        return result;
    }

private:
    BackgroundWork& work_;
};

struct Game {
    fuzz::Scratch data{"fuzz-crossload"};
    Runtime rt;
    Settings settings = Settings::FromJson(
        {{"endpoints", {{"crossPromotion", {{"default", "https://catalogue.example.com/"}}}}}});
    InputServer server{rt.work};
    Game() {
        rt.device.persistentDataPath = data.dir();
        rt.device.productName = "Brimvale";
        rt.services.Provide<Settings>(settings);
        rt.services.Provide<HttpClient>(server);
    }
};

// Only bytes that passed the MP4 check reach the data folder, and whole: they are the body served.
void CheckVideo(const CrossString& path) {
    if (!Filled(path)) return;
    std::ifstream in(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(4, 4, "ftyp") != 0) __builtin_trap();
}

// Store links the presenters open are single lines.
template <class M> void CheckLinks(const M& m) {
    for (const CrossString* link : {&m.andLink, &m.iosLink})
        if (*link && (*link)->find('\n') != std::string::npos) __builtin_trap();
}
} // namespace

// SDL keeps the last error of each thread (the picture workers') in memory it never gives back.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game g;
    const auto files =
        fuzz::Files(std::string_view(reinterpret_cast<const char*>(data), size), std::size(kFiles));
    g.server.bodies.clear();
    for (size_t i = 0; i < std::size(kFiles); ++i)
        if (files[i]) g.server.bodies[kFiles[i]] = std::string(*files[i]);
    g.data.Clear();

    // A manager of its own for each input, as each start of the game has.
    if (auto* old = g.rt.FindComponent<NewCrossPromotionManager>()) {
        g.rt.Destroy(old->object());
        g.rt.Frame(1.f / 60.f);
    }
    auto* m = g.rt.CreateObject("NewCrossPromotionManager")->AddComponent<NewCrossPromotionManager>();
    m->downBanner = m->downBannerIcon = true;
    RoutineHandle h = m->StartRoutine(m->InitNewCrossPromotionManager(false, false, false));
    // A few requests per app of the list, each answered in the next frame.
    const size_t frames = 200 + 20 * (files[0] ? files[0]->size() : 0);
    for (size_t i = 0; i < frames && !h.IsDone(); ++i) {
        g.rt.work.WaitIdle();
        g.rt.Frame(1.f / 60.f);
    }
    if (!h.IsDone()) __builtin_trap(); // a load never hangs on what the server sends

    for (const auto& [kind, apps] : m->crossAppDic())
        for (const std::string& app : apps)
            if (!IsSafeAppName(app) || app == "Brimvale") __builtin_trap();
    if (const auto& inter = m->CurInterModel()) {
        CheckLinks(*inter);
        if (inter->IsDownDone() && inter->playColorCode) ReadPlayColor(*inter->playColorCode);
    }
    if (const auto& video = m->CurVideoModel()) {
        CheckLinks(*video);
        CheckVideo(video->videoPath);
        if (video->IsDownDone() && video->playColorCode) ReadPlayColor(*video->playColorCode);
    }
    if (const auto& banner = m->CurBannerModel()) CheckLinks(*banner);
    if (const auto& bannerVideo = m->CurBannerVideoModel()) CheckVideo(bannerVideo->videoPath);
    for (const BannerIconModel& icon : m->bannerIconModelList)
        if (!icon.appIcon) __builtin_trap();
    return 0;
}
