#pragma once
// The project's German corpus (tests/data) and generated answer files for the benchmarks.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/file_lines.hpp"
#include "text/text.hpp"
#include "text/windows1252.hpp"

namespace fragolin::bench {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of one corpus file: "questions.txt" or "statements.txt".
inline std::vector<std::string> CorpusLines(const char* name) {
    const FileLines lines(ReadFile(std::filesystem::path(FRAGOLIN_TEST_DATA) / name));
    std::vector<std::string> corpus;
    for (std::size_t i = 0; i < lines.size(); ++i) corpus.push_back(lines[i]);
    return corpus;
}

// A stored question of the generated answer files: each one distinct.
inline std::string LearnedQuestion(int64_t i) { return "Was weißt du über Thema"_w + std::to_string(i) + "?"; }

// The content of an answer file that has learned the given number of pairs.
inline std::string LearnedPairsContent(int64_t pairs) {
    std::string content;
    for (int64_t i = 0; i < pairs; ++i) {
        content += LearnedQuestion(i) + "\r\nDarüber weiß ich nur, dass es Nummer "_w + std::to_string(i) + " ist.\r\n";
    }
    return content;
}

}  // namespace fragolin::bench
