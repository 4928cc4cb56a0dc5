// Not built yet: placeholders so the cascade links; each rule passes.
#include "analysis/line_file.hpp"

namespace fragolin {

// The name is added as one more path element, so "data" and "NAME.txt" give "data/NAME.txt".
std::filesystem::path PathFor(const std::filesystem::path& directory, std::string_view name) { return directory / std::string(name); }
// Every path and name reads as absent here, and ReadLines gives nullopt for all of them, so a
// caller always takes its no-file branch.
bool FileExists(const std::filesystem::path&, std::string_view) { return false; }
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path&, std::string_view) { return std::nullopt; }
void WriteLinesReplacing(const std::filesystem::path&, std::string_view, const std::vector<std::string>&) {}
void AppendLines(const std::filesystem::path&, std::string_view, const std::vector<std::string>&, bool) {}
std::vector<std::string> ListTextFiles(const std::filesystem::path&, std::size_t) { return {}; }

}  // namespace fragolin
