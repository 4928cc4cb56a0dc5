// The file primitives: only regular files, locks, whole appends, replacement, stale files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"
#include "text/data_file.hpp"
#include "text/windows1252.hpp"

namespace fragolin::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CRLF line ends byte for byte, which the comparisons below rely on.
std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Each test gets its own TempDir, and Path names a file inside it.
class DataFileTest : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return dir.path() / name; }
    TempDir dir;
};

// Opening a FIFO read-only blocks until a writer appears, so this test can finish only if the
// check refuses the FIFO before opening it. Every flag set, including O_CREAT, must raise
// FileError with that message. ReplaceFile must refuse as well and leave the FIFO in place.
TEST_F(DataFileTest, FifoDeviceAndDirectoryAreRefusedAtOnceForEveryAccess) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    for (const fs::path& path : {Path("fifo"), Path("folder"), fs::path("/dev/null")}) {
        for (const int flags : {O_RDONLY, O_RDWR | O_APPEND, O_RDWR | O_APPEND | O_CREAT}) {
            try {
                OpenRegularFile(path, flags);
                ADD_FAILURE() << path << " opened with flags " << flags;
            } catch (const FileError& error) {
                EXPECT_NE(std::string(error.what()).find("keine gewöhnliche Datei"_w), std::string::npos) << error.what();
            }
        }
        EXPECT_THROW(ReplaceFile(path, "x\r\n"), FileError) << path;
    }
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
}

TEST_F(DataFileTest, MissingFileGivesAnEmptyHandleUnlessCreated) {
    // Opening a missing file for reading yields an empty handle rather than an error, while
    // O_CREAT makes a regular file.
    EXPECT_FALSE(OpenRegularFile(Path("missing"), O_RDONLY));
    EXPECT_TRUE(OpenRegularFile(Path("created"), O_RDWR | O_CREAT));
    EXPECT_TRUE(fs::is_regular_file(Path("created")));
}

// The two handles are separate opens of the same file, so the conflict is between them. Once held
// goes out of scope the lock is released, and the second handle can take it.
TEST_F(DataFileTest, ExclusiveLockExcludesASecondOpenOfTheSameFile) {
    WriteRaw(Path("Hans.txt"), "");
    const FileHandle first = OpenRegularFile(Path("Hans.txt"), O_RDWR);
    const FileHandle second = OpenRegularFile(Path("Hans.txt"), O_RDWR);
    {
        const std::optional<FileLock> held = FileLock::Try(first.get(), FileLock::Kind::Exclusive, Path("Hans.txt"));
        ASSERT_TRUE(held);
        EXPECT_FALSE(FileLock::Try(second.get(), FileLock::Kind::Exclusive, Path("Hans.txt")));
        EXPECT_FALSE(FileLock::Try(second.get(), FileLock::Kind::Shared, Path("Hans.txt")));
    }
    EXPECT_TRUE(FileLock::Try(second.get(), FileLock::Kind::Exclusive, Path("Hans.txt")));
}

// The file holds 6 bytes and the append adds 18. Under the size limit of 10 the write fails, and
// the file must still hold exactly the old 6 bytes, with no part of the record written. After the
// limit's scope ends, the same append succeeds.
TEST_F(DataFileTest, FailedAppendLeavesTheFileAsItWas) {
    WriteRaw(Path("plaudo.ant"), "q\r\na\r\n");
    const FileHandle fd = OpenRegularFile(Path("plaudo.ant"), O_RDWR | O_APPEND);
    {
        FileSizeLimit limit(10);
        EXPECT_THROW(AppendWhole(fd.get(), "Frage?\r\nAntwort.\r\n", Path("plaudo.ant")), FileError);
    }
    EXPECT_EQ(ReadRaw(Path("plaudo.ant")), "q\r\na\r\n");
    AppendWhole(fd.get(), "Frage?\r\nAntwort.\r\n", Path("plaudo.ant"));
    EXPECT_EQ(ReadRaw(Path("plaudo.ant")), "q\r\na\r\nFrage?\r\nAntwort.\r\n");
}

// Only a nonempty file whose last byte is neither CR nor LF counts as missing its line end, so an
// empty file and a lone CR both pass.
TEST_F(DataFileTest, MissingFinalLineEndIsDetected) {
    struct Case { std::string bytes; bool without; };
    const Case cases[] = {{"", false}, {"a\r\n", false}, {"a\n", false}, {"a\r", false}, {"a", true}, {"a\r\nb", true}};
    for (const Case& c : cases) {
        WriteRaw(Path("f"), c.bytes);
        const FileHandle fd = OpenRegularFile(Path("f"), O_RDONLY);
        EXPECT_EQ(EndsWithoutLineEnd(fd.get()), c.without) << testing::PrintToString(c.bytes);
    }
}

// ReplaceFile writes through the link into the file under real and leaves the link itself as a
// link.
TEST_F(DataFileTest, ReplacementFollowsASymlinkAndKeepsIt) {
    fs::create_directory(Path("real"));
    WriteRaw(Path("real/plaudo.frg"), "old\r\n");
    fs::create_symlink("real/plaudo.frg", Path("plaudo.frg"));
    ReplaceFile(Path("plaudo.frg"), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(Path("plaudo.frg")));
    EXPECT_EQ(ReadRaw(Path("real/plaudo.frg")), "new\r\n");
}

// The error text names plaudo.frg, not the temporary name. The directory holding a single entry
// afterwards shows that no temporary file remains.
TEST_F(DataFileTest, FailedReplacementNamesTheTargetAndLeavesNoTemporaryFile) {
    WriteRaw(Path("plaudo.frg"), "old\r\n");
    try {
        FileSizeLimit limit(3);
        ReplaceFile(Path("plaudo.frg"), "a longer new content\r\n");
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("plaudo.frg"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find(".tmp"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadRaw(Path("plaudo.frg")), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Temporary names follow .fragolin-<pid>-<n>.tmp. Only the one whose process has ended is removed.
// The file of this process, a name whose pid is not a number, and an ordinary data file all stay.
TEST_F(DataFileTest, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    // A process that has ended: a child that exited at once.
    const pid_t ended = fork();
    // _exit ends the child without running exit handlers or flushing the stdio buffers it
    // inherited from the test process.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Waiting for the child makes sure it has ended before its temporary file is written.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string stale = ".fragolin-" + std::to_string(ended) + "-3.tmp";
    const std::string running = ".fragolin-" + std::to_string(getpid()) + "-0.tmp";
    for (const std::string& name : {stale, running, std::string(".fragolin-x-1.tmp"), std::string("Hans.txt")}) {
        WriteRaw(Path(name), "x");
    }
    RemoveStaleTemporaryFiles(dir.path());
    EXPECT_FALSE(fs::exists(Path(stale)));
    for (const std::string& kept : {running, std::string(".fragolin-x-1.tmp"), std::string("Hans.txt")}) {
        EXPECT_TRUE(fs::exists(Path(kept))) << kept;
    }
}

}  // namespace
}  // namespace fragolin::test
