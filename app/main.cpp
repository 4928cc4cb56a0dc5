#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "app/options.hpp"
#include "app/terminal/terminal_front_end.hpp"
#ifdef FRAGOLIN_HAVE_WINDOWS
#include "app/windows/launch.hpp"
#endif

namespace {

// Standard input, output and error are open, on /dev/null where they were closed, so
// no file the program opens takes their place (a closed input then reads as ended).
void OpenStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) _exit(127);
    }
}

}  // namespace

int main(int argc, char** argv) {
    OpenStandardDescriptors();
    // The system's reasons for a failure in the user's language; the character set
    // follows the environment so that a translation keeps its umlauts.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const fragolin::ParsedOptions parsed = fragolin::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
#ifdef FRAGOLIN_HAVE_WINDOWS
    if (!parsed.options.console) fragolin::StartWindowsProgram(argv);
#endif
    return fragolin::RunTerminalDialog(parsed.options);
}
