#pragma once
// The project's German corpus (tests/data) for the benchmarks, as Windows-1252 lines.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/line_views.hpp"
#include "text/text.hpp"

namespace fragolin::bench {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of one corpus file: "questions.txt" or "statements.txt".
inline std::vector<std::string> CorpusLines(const char* name) {
    const std::string text = Utf8ToCp1252(ReadFile(std::filesystem::path(FRAGOLIN_TEST_DATA) / name));
    std::vector<std::string_view> views;
    AppendLineViews(text, views);
    return {views.begin(), views.end()};
}

}  // namespace fragolin::bench
