#pragma once
// The project's German corpus (tests/data) for the benchmarks, as Windows-1252 lines.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/file_lines.hpp"
#include "text/text.hpp"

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

}  // namespace fragolin::bench
