/*
 * Makes a fresh directory under the parent, by default the system temporary directory, and removes
 * it with its contents on destruction; copying is deleted so one object owns the path.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed afterwards.
#include <filesystem>
#include <random>
#include <string>

namespace fragolin::test {

class TempDir {
public:
    explicit TempDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::random_device device;
        path_ = parent /
                ("fragolin-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing from the
        // destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fragolin::test
