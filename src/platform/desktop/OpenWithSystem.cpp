#include "platform/desktop/OpenWithSystem.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/log/Log.h"

extern char** environ;

// Hands the address to xdg-open as one argument: no shell, so nothing in it is interpreted.
void OpenWithSystem(const std::string& url) {
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warn("could not start xdg-open");
        return;
    }
    // The opener may take a while (a browser starting); reap it off the main thread so that it
    // leaves no zombie behind and the game does not wait.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
