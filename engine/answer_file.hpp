#pragma once
// The question-answer file: pairs of lines, question then answer, only ever appended to.
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/learned_pairs.hpp"
#include "text/data_file.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin {

inline constexpr std::string_view kAnswerFileName = "plaudo.ant";
inline constexpr std::string_view kSeedQuestion = "Wer hat dich programmiert?";
inline constexpr std::string_view kSeedAnswer =
    "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert."_w;

// Creates and seeds the file when missing (true when created); else checks that it
// can be read. Throws FileError on failure.
bool CreateAnswerFile(const std::filesystem::path& directory);

// The answer file of a working directory. Every operation works on the file as it is
// now, as if it read it afresh: a missing or unreadable file throws FileError. The
// pairs are held in memory; a file that only grew is read from where it ended, any
// other change reads it whole again. The dialogs of one process may share one: an
// operation waits for the one another thread is running.
class AnswerFile {
public:
    explicit AnswerFile(const std::filesystem::path& directory);

    FoundAnswer FindAnswer(std::string_view key);
    FoundQuestion FindQuestionAbout(std::string_view word);

    // Appends the pair with one write, under the file's lock. A torn last line is
    // ended and a question without its answer gets an empty one first, so that the
    // new pair stays a pair. A failed write leaves the file as it was.
    void Learn(std::string_view question, std::string_view answer);

private:
    void Refresh(bool lockedByCaller);
    bool IsUnchanged(const struct stat& info) const;
    bool StillAsHeld() const;
    bool ReadAppended(int fd, const struct stat& info);
    bool TakeIn(std::string_view bytes, off_t from, const struct stat& info);
    void TakeInOwnAppend(int fd, std::string_view written);
    void ReadWhole(int fd, const struct stat& info);
    void Remember(const struct stat& info, off_t size, std::string_view lastBytes);

    std::mutex mutex_;
    std::filesystem::path path_;
    LearnedPairs pairs_;
    // The file as last read (its size: the bytes read); a file with the same identity is unchanged.
    std::optional<FileIdentity> held_;
    Utf8Check encoding_;
    // The last bytes read: a file that grew must still hold them where it ended.
    std::string lastBytes_;
};

}  // namespace fragolin
