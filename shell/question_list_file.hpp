#pragma once
// The question list on disk: the list file (one question per line, plaudo.frg) and a log
// of the changes dialogs made since the list file was last written. A change costs one
// append to the log instead of rewriting the list, so a kill loses none of it and the
// next dialog to start, here or in a parallel process, sees it at once; the end of a
// dialog writes the list file anew and removes the log.
//
// The log is a hidden file next to the list. Its first line names the list file it
// applies to (device, inode, size, modification time); a log written against another
// list file (the list was replaced by hand, or a rewrite was killed before it removed
// the log) is not applied. Then one line per change: "-" and a question taken from the
// list (the first equal entry goes), or "+" and a question added at its end. A last line
// without its line end (a crash of the machine in the middle of a write) is not applied,
// and the next append cuts it off.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/data_file.hpp"
#include "text/line_file.hpp"

namespace fragolin {

// What a dialog did to its copy of the list since it was last saved: the questions it
// took from the front, and those it added at the end.
struct QuestionListChanges {
    std::vector<std::string> taken;
    std::vector<std::string> added;

    bool empty() const { return taken.empty() && added.empty(); }
};

// What changed since the list was saved, when the dialog has taken the given number of
// questions from its front and added the given number at its end since, and now holds
// now. A question added and taken again meanwhile is in neither part.
QuestionListChanges ChangesSince(const std::deque<std::string>& saved, const std::vector<std::string>& now,
                                 uint64_t taken, uint64_t added);

class QuestionListFile {
public:
    QuestionListFile(std::filesystem::path directory, std::string_view name);

    // The list as the files hold it now: the list file with the log applied; empty when
    // neither exists. Throws FileError when one exists but cannot be read.
    std::vector<std::string> Read();

    // Appends the changes to the log with one write. Throws FileError; the log is as
    // before then.
    void Record(const QuestionListChanges& changes);

    // Writes the list file with the log applied (replaced through a temporary file) and
    // removes the log. Throws FileError; the files are as before then.
    void WriteList();

private:
    FileLock LockDirectory();
    std::vector<std::string> ReadUnlocked() const;
    std::string BaseLine() const;
    bool LogIsAsWritten(const std::string& base) const;
    std::string OpenLogFor(const std::string& base);

    std::filesystem::path directory_;
    std::string name_;
    std::filesystem::path listPath_;
    std::filesystem::path logPath_;
    // Kept open between changes: a change then costs a lock, two stats and a write.
    std::optional<LockableDirectory> lockable_;
    FileHandle log_;
    // The log as this dialog last wrote it, and the base line it holds.
    std::optional<FileIdentity> logAsWritten_;
    std::string logBase_;
};

}  // namespace fragolin
