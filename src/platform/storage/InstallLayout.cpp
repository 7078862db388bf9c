/*
 * Turns the path of an executable into the folders where content and modules are looked for. The
 * constructor keeps only the parent folder, and both lookups derive their answers from it as text;
 * ContentDir alone also asks the disk. An empty folder stands for an unknown executable, and each
 * lookup has its own answer to that.
 */
#include "platform/storage/InstallLayout.h"

#include <system_error>

// Relative to the bin folder, as the install rules lay them out (see the top CMakeLists).
#ifndef BV_CONTENT_FROM_BIN
#define BV_CONTENT_FROM_BIN "../share/brimvale/content"
#endif
#ifndef BV_MODULES_FROM_BIN
#define BV_MODULES_FROM_BIN "../lib/brimvale"
#endif

InstallLayout::InstallLayout(std::filesystem::path executable) : binDir_(executable.parent_path()) {}

InstallLayout InstallLayout::Running() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return InstallLayout(ec ? std::filesystem::path() : exe);
}

std::filesystem::path InstallLayout::ContentDir(const char* override) const {
    if (override && *override) return override;
    if (binDir_.empty()) return "content";
    // From /opt/x/bin the default gives /opt/x/share/brimvale/content: the ".." is folded as text,
    // without resolving links.
    const std::filesystem::path installed = (binDir_ / BV_CONTENT_FROM_BIN).lexically_normal();
    std::error_code ec;
    for (const std::filesystem::path& dir : {installed, binDir_ / "content"})
        if (std::filesystem::is_regular_file(dir / "settings.json", ec)) return dir;
    return installed;
}

std::vector<std::string> InstallLayout::ModuleFolders(const std::string& buildDir) const {
    if (binDir_.empty()) return {};
    std::vector<std::string> out = {(binDir_ / BV_MODULES_FROM_BIN).lexically_normal().string(),
                                    binDir_.string()};
    if (!buildDir.empty()) {
        const std::filesystem::path build = std::filesystem::path(buildDir).lexically_normal();
        // Against a build folder /b, /b/tests gives "tests" and passes, while /usr/bin gives
        // "../usr/bin" and is refused.
        const std::filesystem::path inside = binDir_.lexically_normal().lexically_relative(build);
        if (!inside.empty() && *inside.begin() != ".." && inside != ".") out.push_back(build.string());
    }
    return out;
}
