/*
 * Checks an address, records it, then starts the configured opener as a child process without
 * waiting for it. The pids of started openers collect in children, and Reap takes out those that
 * have ended, both at the top of OpenUrl and in the destructor.
 */
#include "sdk/browser/DesktopBrowser.h"

#include "engine/core/Log.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/config/SdkConfig.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sdk {

DesktopBrowser::~DesktopBrowser() {
    Reap(false);
}

void DesktopBrowser::Reap(bool wait) {
    std::erase_if(children, [wait](pid_t pid) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 for a child still running, which stays listed; a finished
        // child or an error is erased.
        return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

bool DesktopBrowser::OpenUrl(const std::string& url) {
    Reap(false);
    if (!IsOpenable(url)) {
        engine::Log::Error("Failed to open '" + url + "': only http and https addresses are opened.");
        return false;
    }
    // Recorded before the start, so an opener that fails to start still leaves its event.
    EventRecorder::Instance().Record("browser", "open_url", {{"url", url}});
    std::string command = SdkConfig::Instance().GetString("browserCommand");
    if (command.empty()) {
        engine::Log::Info("Browser: '" + url + "' recorded, no browser started in this run.");
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's chatter stays out of the game's console.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string urlArgument = url;
    // argv takes mutable char pointers, hence the local copies, and must end in nullptr.
    char* argv[] = {command.data(), urlArgument.data(), nullptr};
    pid_t pid = 0;
    int result = posix_spawnp(&pid, command.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        engine::Log::Error("Failed to open '" + url + "': " + command + " could not start (" +
                           std::strerror(result) + ").");
        return false;
    }
    children.push_back(pid);
    engine::Log::Info("Browser: opening '" + url + "'.");
    return true;
}

} // namespace sdk
