/*
 * Starts the opener for an address without waiting for it, and records each started child so that
 * every later call reaps those already finished.
 */
#include "app/terminal/open_page.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace fragolin {
namespace {

// The openers started and not yet reaped.
std::vector<pid_t> g_openers;

void ReapFinishedOpeners() {
    // With WNOHANG, waitpid returns 0 while the child still runs; a reaped pid, or -1 on failure,
    // drops it from the list.
    std::erase_if(g_openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool OpenPage(const std::string& url) {
    ReapFinishedOpeners();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program; only a zero result leaves a child to record.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    g_openers.push_back(pid);
    return true;
}

}  // namespace fragolin
