// libFuzzer target: the small JSON files of the data folder that are not saves: "window.json" (the
// window size the player chose), "house_ads.json" (the day's house videos), "reminders.json" (the
// reminders kept on a desktop without a notification service) and "cloudDevice" (the id the cloud
// folder tells this installation's writes by). Each input is each of the four files, first as the
// bytes found on disk (the check value refuses almost all; the file is moved aside), then sealed with
// its correct check value so the reader behind the check sees it; each reader runs as the game runs it,
// writes included.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "MemoryFileSystem.h"
#include "platform/core/Runtime.h"
#include "platform/desktop/ScheduleFileNotifications.h"
#include "platform/desktop/WindowSize.h"
#include "platform/services/FolderCloudStore.h"
#include "platform/services/HouseAds.h"

namespace {
const std::string kData = "/data";

void Window(const std::string& bytes) {
    MemoryFileSystem fs;
    fs.Put(kData + "/window.json", bytes);
    JsonFileStore store(fs, kData);
    const auto remembered = ReadWindowSize(store);
    for (WindowSize usable : {WindowSize{1920, 1080}, WindowSize{800, 600}, WindowSize{100, 100}}) {
        const WindowSize first = FirstWindowSize(usable, remembered);
        if (first.w <= 0 || first.h <= 0) __builtin_trap();
        if (remembered && first == *remembered && (first.w > usable.w || first.h > usable.h))
            __builtin_trap();
    }
    if (remembered) WriteWindowSize(store, *remembered);
}

void HouseVideos(Runtime& rt, const std::string& bytes) {
    MemoryFileSystem fs;
    fs.Put(kData + "/" + HouseAds::kFileName, bytes);
    HouseAdsConfig config;
    config.loadSeconds = 0; // the loading call lands in the frame below, not after the provider is gone
    config.pacingSeconds = 60;
    {
        HouseAds ads(rt, fs, kData, config, [] { return int64_t(1'766'750'400); });
        ads.Init("fuzz", AdUnit::RewardedVideo);
        for (const char* placement : {"GetCoinRewardVideo", "GetCoinRewardVideox3", ""}) {
            if (ads.ShownToday(placement) < 0) __builtin_trap();
            ads.IsPlacementCapped(placement);
        }
        ads.IsRewardedVideoAvailable();
    }
    rt.Frame(0);
}

void Reminders(const fuzz::Scratch& dir, const std::string& bytes) {
    dir.Put(ScheduleFileNotifications::kFileName, bytes);
    ScheduleFileNotifications n(dir.dir());
    LocalNotification one;
    one.id = "brimvale-noti-1";
    one.title = "Brimvale";
    one.body = "New words are waiting";
    one.afterSeconds = 172800;
    n.Schedule(one, {});
    n.CancelScheduled();
}

void CloudDevice(const fuzz::Scratch& dir, const std::string& bytes) {
    dir.Put("cloudDevice", bytes);
    if (FolderCloudStore::DeviceIdIn(dir.dir()).empty()) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Runtime rt;
    static const fuzz::Scratch dir("fuzz-datafiles");
    const std::string raw(reinterpret_cast<const char*>(data), size);
    for (const std::string& bytes : {raw, fuzz::Sealed(raw)}) {
        dir.Clear();
        Window(bytes);
        HouseVideos(rt, bytes);
        Reminders(dir, bytes);
        CloudDevice(dir, bytes);
    }
    return 0;
}
