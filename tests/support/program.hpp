#pragma once
// The built program run in a working directory of its own, with piped standard input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "text/text.hpp"
#include "support/temp_dir.hpp"

namespace fragolin::test {

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where and how the program runs, when a test needs more than the defaults.
struct ProgramSetup {
    std::filesystem::path work;          // empty: a working directory of its own
    std::function<void()> beforeExec;    // runs in the child, in the working directory
};

// The program running in a working directory of its own; its output goes to files
// beside that directory, so the directory holds only what the program writes.
class Program {
public:
    explicit Program(std::vector<std::string> arguments = {"--console"}, bool removeDirectory = false,
                     const ProgramSetup& setup = {}) {
        if (!setup.work.empty()) work_ = setup.work;
        std::filesystem::create_directories(work_);
        int input[2];
        if (pipe(input) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            std::signal(SIGPIPE, SIG_DFL);
            dup2(input[0], STDIN_FILENO);
            close(input[0]);
            close(input[1]);
            const int out = open(OutPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            if (chdir(work_.c_str()) != 0) _exit(126);
            if (removeDirectory) std::filesystem::remove(work_);
            if (setup.beforeExec) setup.beforeExec();
            std::vector<char*> argv = {const_cast<char*>(FRAGOLIN_BINARY)};
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(FRAGOLIN_BINARY, argv.data());
            _exit(127);
        }
        close(input[0]);
        input_ = input[1];
    }
    ~Program() {
        CloseInput();
        if (pid_ > 0) Wait();
    }

    void Write(const std::string& text) {
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Writes the text as far as the program reads it; false when the program ended first
    // (a dialog may close itself before its input ends).
    bool Feed(const std::string& text) {
        std::signal(SIGPIPE, SIG_IGN);  // an ended program is an answer here, not a fault
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(input_, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            written += static_cast<std::size_t>(n);
        }
        return true;
    }
    void CloseInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }
    // Waits until the output holds the text (the program answers within moments).
    bool WaitForOutput(const std::string& utf8) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Out().find(utf8) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Signal(int signal) { kill(pid_, signal); }
    // The exit status when the program ends within the time (-1 when not normally);
    // nothing when it is still running then: it is killed.
    std::optional<int> WaitAtMost(std::chrono::milliseconds time) {
        CloseInput();
        const auto deadline = std::chrono::steady_clock::now() + time;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                Wait();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The exit status, or -1 when the program did not exit normally.
    int Wait() {
        CloseInput();
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Out() const { return Slurp(OutPath()); }
    std::string Err() const { return Slurp(ErrPath()); }
    // Standard output as Windows-1252 lines, comparable with the literals here.
    std::vector<std::string> OutLines() const { return SplitLines(Utf8ToCp1252(Out())); }
    const std::filesystem::path& Work() const { return work_; }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(work_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path OutPath() const { return base_.path() / "out"; }
    std::filesystem::path ErrPath() const { return base_.path() / "err"; }

    TempDir base_;
    std::filesystem::path work_ = base_.path() / "work";
    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace fragolin::test
