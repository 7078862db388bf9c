/*
 * Turns the command line into a HostOptions and holds the help text for it. Parse walks the
 * arguments once from left to right, starting from the defaults, and a later repeat of an option
 * overwrites the earlier one. The first bad option or value ends the walk with an error text and
 * no result, so a caller gets no half-read options. The headless screen size depends on two
 * options and is settled after the walk.
 */
#include "platform/device/HostOptions.h"

#include <cstdlib>

const char* HostOptions::Usage() {
    // One literal joined from these lines, so the pointer stays valid for the whole run. The text
    // is kept by hand beside Parse: a new option needs a line here and a branch there.
    return "usage: brimvale [options]\n"
           "  --screen WxH           screen size in pixels (default 540x960 window; 1080x1920 headless)\n"
           "  --lang TAG             system language, e.g. ko-KR, ja, zh-Hant, zh-Hans, zh, fr\n"
           "  --platform NAME        android | ios | desktop\n"
           "  --data-dir DIR         where saves live (default: $XDG_DATA_HOME/brimvale)\n"
           "  --content DIR          content folder (default: $BRIMVALE_CONTENT, else the installed one)\n"
           "  --log                  keep diagnostic lines on stderr\n"
           "  --headless             run without a window (fixed 1/60 s frames)\n"
           "  --run-seconds S        headless: game seconds to run (default 3)\n"
           "  --screenshot FILE.png  headless: write the last frame to FILE.png\n"
           "  --real-services        headless: the real web client, cloud and video players\n"
           "                         (muted) instead of stand-ins\n"
           "  --seed N               random seed\n"
           "  --autoplay N           play N levels by itself from the challenging level, then quit\n"
           "  --frame-stats          draw every frame; at exit print frame-time percentiles\n"
           "  --debug                developer keys: F asks the cloud question\n"
           "  --date YYYY-MM-DD      believe it is that day (the daily puzzle, reminders, cool-downs)\n"
           "  --version              print the version and exit\n";
}

std::optional<HostOptions> HostOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    // Starts at 0, so args must come without the program name, which would be refused as an
    // unknown option.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            // Moving i here makes the loop skip the value. The pointer reaches into args; a null
            // one means error is already filled, so the branches just return.
            return &args[++i];
        };
        if (a == "--screen") {
            auto v = value();
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char x = 0;
            // All three conversions must succeed: "1080x" yields two and is refused. Each side
            // must lie in 64 to 8192.
            if (std::sscanf(v->c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--screen wants WxH, e.g. 1080x1920";
                return std::nullopt;
            }
            o.screenWidth = w, o.screenHeight = h, o.screenGiven = true;
        } else if (a == "--lang") {
            auto v = value();
            if (!v) return std::nullopt;
            o.lang = *v;
        } else if (a == "--platform") {
            auto v = value();
            if (!v) return std::nullopt;
            // HostServices takes any other name for desktop, so a misspelling has to be caught
            // here.
            if (*v != "android" && *v != "ios" && *v != "desktop") {
                error = "--platform wants android, ios or desktop";
                return std::nullopt;
            }
            o.platform = *v;
        } else if (a == "--data-dir") {
            auto v = value();
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--content") {
            auto v = value();
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--real-services") {
            o.realServices = true;
        } else if (a == "--run-seconds") {
            auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.runSeconds = std::strtof(v->c_str(), &end);
            // *end is not the terminator when text is left over, as in "3s"; 0 and 36000 are both
            // accepted.
            if (*end || o.runSeconds < 0 || o.runSeconds > 36000) {
                error = "--run-seconds wants a number of seconds";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            o.seed = static_cast<unsigned>(std::strtoul(v->c_str(), nullptr, 10));
        } else if (a == "--autoplay") {
            auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            // Checked as a long before the cast to int; strtol gives LONG_MAX or LONG_MIN on
            // overflow and 0 for an empty value, which all fall outside 1 to 100000.
            if (*end || n < 1 || n > 100000) {
                error = "--autoplay wants a number of levels";
                return std::nullopt;
            }
            o.autoplay = static_cast<int>(n);
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--date") {
            auto v = value();
            if (!v) return std::nullopt;
            o.date = CalendarDate::Parse(*v);
            if (!o.date) {
                error = "--date wants a real day as YYYY-MM-DD, e.g. 2027-01-04, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Done after the loop so that --headless and --screen work in either order. screenGiven is
    // needed because an explicit 540x960 equals the default and would otherwise be swapped for
    // 1080x1920.
    if (o.headless && !o.screenGiven) o.screenWidth = 1080, o.screenHeight = 1920;
    return o;
}
