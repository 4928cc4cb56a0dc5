// The start of the windows on a real X desktop (Xvfb and openbox), against a plain Qt
// Widgets program that shows an input dialog, built beside it:
// - the CPU time until the name dialog is on the screen (the median of a few starts;
//   the process is killed once the dialog is there and its own and its threads' time
//   is read from the kernel), and
// - the resident memory once the main window is shown, with no page yet (the program
//   and every process it started), against the plain program with its dialog shown.
// Prints the figures and their ratios; the goals are at most 1.5 times the plain program.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/x_desktop.hpp"

using fragolin::test::Pause;
using fragolin::test::XDesktop;

namespace {

constexpr int kStarts = 5;
// Time for the memory to settle once the window is there.
constexpr int kSettle = 2000;
const QString kNameDialog = QStringLiteral("Name des Dialogpartners");

// A program started on the desktop, killed when this ends.
class Program {
public:
    Program(const XDesktop& desktop, const QStringList& command) {
        std::vector<std::string> arguments, environment;
        for (const QString& argument : command) arguments.push_back(argument.toStdString());
        for (const QString& variable : desktop.Environment().toStringList()) environment.push_back(variable.toStdString());
        std::vector<char*> argv, envp;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        for (std::string& variable : environment) envp.push_back(variable.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Program() {
        if (pid_ > 0) Kill();
    }

    pid_t Pid() const { return pid_; }

    // Kills the program; the CPU time it has used, in seconds.
    double Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        pid_ = 0;
        const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

private:
    pid_t pid_ = 0;
};

// The resident memory of the process and every process below it, in MB.
double ResidentMegabytes(pid_t pid) {
    double kilobytes = 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) kilobytes += line.mid(6).trimmed().split(' ').first().toDouble();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    double megabytes = kilobytes / 1024;
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty()) megabytes += ResidentMegabytes(child.trimmed().toInt());
    return megabytes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median CPU time from the start to the name dialog on the screen, in seconds.
double SecondsToNameDialog(const XDesktop& desktop, const QStringList& command) {
    std::vector<double> seconds;
    for (int start = 0; start < kStarts; ++start) {
        Program program(desktop, command);
        if (!desktop.WaitForWindow(kNameDialog)) {
            std::fprintf(stderr, "window_start_bench: no name dialog from %s\n", qPrintable(command.first()));
            std::exit(1);
        }
        seconds.push_back(program.Kill());
        // The next start finds no window of this one.
        while (desktop.Window(kNameDialog)) Pause(10);
    }
    return Median(seconds);
}

// Waits for the window, then gives it the keyboard and answers it with the keys.
bool Answer(const XDesktop& desktop, const QString& title, const QStringList& keys) {
    const xcb_window_t window = desktop.WaitForWindow(title);
    return window && desktop.Activate(window) && desktop.Xdotool(keys);
}

double PlainDialogMegabytes(const XDesktop& desktop) {
    Program program(desktop, {QStringLiteral(FRAGOLIN_PLAIN_DIALOG)});
    if (!desktop.WaitForWindow(kNameDialog)) return 0;
    Pause(kSettle);
    return ResidentMegabytes(program.Pid());
}

double MainWindowMegabytes(const XDesktop& desktop) {
    const QTemporaryDir dir;
    Program program(desktop, {QStringLiteral(FRAGOLIN_BINARY), QStringLiteral("--dir"), dir.path()});
    const QStringList enter{QStringLiteral("key"), QStringLiteral("Return")};
    if (!Answer(desktop, kNameDialog, {QStringLiteral("type"), QStringLiteral("Hans")}) ||
        !desktop.Xdotool(enter) || !Answer(desktop, QStringLiteral("Fragolin"), enter) ||
        !desktop.WaitForWindow(QStringLiteral("Das beliebte Programm Fragolin")))
        return 0;
    Pause(kSettle);
    return ResidentMegabytes(program.Pid());
}

void PrintRow(const char* what, double fragolin, double plain, const char* unit) {
    std::printf("%-58s | %8.3f %s | %8.3f %s | %5.2fx | <= 1.5x\n", what, fragolin, unit, plain, unit, fragolin / plain);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const XDesktop desktop;
    if (!desktop.Problem().isEmpty()) {
        std::fprintf(stderr, "window_start_bench: %s\n", qPrintable(desktop.Problem()));
        return 1;
    }
    const double plainSeconds = SecondsToNameDialog(desktop, {QStringLiteral(FRAGOLIN_PLAIN_DIALOG)});
    const double fragolinSeconds = SecondsToNameDialog(desktop, {QStringLiteral(FRAGOLIN_BINARY)});
    const double plainMegabytes = PlainDialogMegabytes(desktop);
    const double fragolinMegabytes = MainWindowMegabytes(desktop);
    std::printf("%-58s | %-11s | %-11s | ratio  | goal\n", "measure", "fragolin", "plain Qt");
    PrintRow("CPU time until the name dialog is shown (median of 5)", fragolinSeconds, plainSeconds, "s ");
    PrintRow("resident memory: main window, no page / plain dialog", fragolinMegabytes, plainMegabytes, "MB");
    return 0;
}
