#pragma once
// A partner's transcript as a journal: the file is opened and locked for the whole
// dialog, its earlier content is never rewritten, and the lines of each turn are
// appended with one write in the file's own encoding and line end.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "text/data_file.hpp"
#include "text/earlier_transcript.hpp"

namespace fragolin {

// Another dialog holds the transcript: a dialog with the same partner is running.
class PartnerBusy : public FileError {
public:
    using FileError::FileError;
};

class TranscriptJournal {
public:
    // Opens the transcript (created when missing) and locks it. Throws PartnerBusy when
    // another dialog holds it, FileError when it cannot be opened, read or created.
    explicit TranscriptJournal(const std::filesystem::path& path);

    // What the file held at the opening, read on demand while the journal is open.
    const EarlierTranscript& Earlier() const { return earlier_; }

    // Queues a line (Windows-1252) for the next Write.
    void Add(std::string_view line);
    // Appends the queued lines with one write. On failure the file is as before, the
    // lines stay queued for the next Write, and a FileError says why.
    void Write();
    // True when the opening created the file.
    bool Created() const { return created_; }
    // True when the last Write failed: its lines wait for the next one.
    bool Behind() const { return behind_; }
    // Flushes the file to disk and gives up the lock. Throws FileError.
    void Close();
    // Removes a file that the opening created, while nothing has been written to it
    // (a dialog that could not start leaves no empty transcript behind).
    void Abandon();

private:
    std::filesystem::path path_;
    FileHandle file_;
    std::optional<FileLock> lock_;
    EarlierTranscript earlier_;
    std::string lineEnd_;
    bool utf8_ = false;
    bool created_ = false;
    bool written_ = false;
    bool behind_ = false;
    std::string queued_;
};

}  // namespace fragolin
