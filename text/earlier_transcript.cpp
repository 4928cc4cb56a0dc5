#include "text/earlier_transcript.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "text/data_file.hpp"
#include "text/text.hpp"

namespace fragolin {
namespace {

// Where the first line after the text's first byte starts; text.size() when none does.
std::size_t FirstLineAfterFirstByte(std::string_view text) {
    const std::size_t end = NextLineEnd(text, 0);
    return end == text.size() ? end : PastLineEnd(text, end);
}

}  // namespace

EarlierTranscript::EarlierTranscript(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) ThrowFileError("kann nicht geprüft werden"_w, path_, errno);
    size_ = info.st_size;
    ScanFromStart();
    if (size_ > 0) ReadAt(size_ - 1, &last_, 1);
}

// Reads from the start until both the first line end is found and a byte sequence that
// cannot be UTF-8 has come, or the file ends.
void EarlierTranscript::ScanFromStart() {
    std::string chunk(kChunkBytes, '\0');
    std::string start;  // the first bytes, which may be a byte order mark
    Utf8Check check;
    std::optional<off_t> firstLineEnd;
    for (off_t offset = 0; offset < size_ && !(firstLineEnd && check.Invalid());) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(kChunkBytes, size_ - offset));
        const std::size_t count = ReadAt(offset, chunk.data(), wanted);
        if (count < wanted) size_ = offset + static_cast<off_t>(count);  // shorter than it was
        const std::string_view piece(chunk.data(), count);
        if (offset == 0) start = piece.substr(0, 3);
        check.Feed(piece);
        if (!firstLineEnd) {
            if (const std::size_t end = NextLineEnd(piece, 0); end < count) firstLineEnd = offset + static_cast<off_t>(end);
        }
        offset += static_cast<off_t>(count);
    }
    utf8_ = check.LooksLikeUtf8();
    begin_ = static_cast<off_t>(ByteOrderMarkSize(start, utf8_));
    if (firstLineEnd) {
        char lineEnd[2];
        lineEnd_ = FirstLineEnd(std::string_view(lineEnd, ReadAt(*firstLineEnd, lineEnd, sizeof lineEnd)));
    }
}

std::size_t EarlierTranscript::ReadAt(off_t offset, char* buffer, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd_, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("kann nicht gelesen werden", path_, errno);
        }
        done += static_cast<std::size_t>(count);
    }
    return done;
}

EarlierTranscript::Tail EarlierTranscript::LastLines(std::uint64_t bytes) const {
    const auto held = static_cast<std::uint64_t>(size_ - begin_);
    const off_t from = bytes >= held ? begin_ : size_ - static_cast<off_t>(bytes);
    const bool linesBefore = from > begin_;
    // The byte before the tail tells whether a line starts where the tail starts.
    const off_t readFrom = linesBefore ? from - 1 : from;
    std::string content(static_cast<std::size_t>(size_ - readFrom), '\0');
    content.resize(ReadAt(readFrom, content.data(), content.size()));
    if (linesBefore) content.erase(0, FirstLineAfterFirstByte(content));
    return {FileLines(std::move(content), utf8_ ? Encoding::Utf8 : Encoding::Windows1252), linesBefore};
}

void EarlierTranscript::ForEachLine(const std::function<void(std::string_view)>& visit) const {
    const auto hand = [&](std::string_view line) {
        if (utf8_) {
            visit(Utf8ToCp1252(line));
        } else {
            visit(line);
        }
    };
    std::string chunk(kChunkBytes, '\0');
    std::string cut;            // the start of a line that the end of the last chunk cut off
    bool endedInCr = false;     // the last chunk ended in a CR: an LF first belongs to its line end
    for (off_t offset = begin_; offset < size_;) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(kChunkBytes, size_ - offset));
        const std::size_t count = ReadAt(offset, chunk.data(), wanted);
        if (count == 0) break;
        offset += static_cast<off_t>(count);
        std::string_view rest(chunk.data(), count);
        if (std::exchange(endedInCr, false) && rest.front() == '\n') rest.remove_prefix(1);
        for (std::size_t end = NextLineEnd(rest, 0); end < rest.size(); end = NextLineEnd(rest, 0)) {
            if (cut.empty()) {
                hand(rest.substr(0, end));
            } else {
                hand(cut.append(rest.substr(0, end)));
                cut.clear();
            }
            endedInCr = end + 1 == rest.size() && rest[end] == '\r';
            rest.remove_prefix(PastLineEnd(rest, end));
        }
        cut.append(rest);
    }
    if (!cut.empty()) hand(cut);
}

}  // namespace fragolin
