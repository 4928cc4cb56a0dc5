/*
 * Treats file handles as a budget: the constructor works out how many may be taken beyond those
 * open and the reserve, and Take and Give move an atomic count against it without a lock.
 */
#include "app/server/file_handles.hpp"

#include <sys/resource.h>

#include <filesystem>
#include <iterator>

namespace fragolin {

// With limit 1024, 40 in use and reserve 32, 952 are available; when limit is no more than inUse
// plus reserve it is 0, and the check keeps the unsigned subtraction from wrapping.
FileHandles::FileHandles(std::size_t limit, std::size_t inUse, std::size_t reserve)
    : available_(limit > inUse + reserve ? limit - inUse - reserve : 0) {}

FileHandles FileHandles::OfThisProcess(std::size_t reserve) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    std::error_code error;
    const std::filesystem::directory_iterator open("/proc/self/fd", error);
    const auto inUse = static_cast<std::size_t>(std::distance(open, std::filesystem::directory_iterator{}));
    return {static_cast<std::size_t>(limit.rlim_cur), inUse, reserve};
}

bool FileHandles::Take(std::size_t count) {
    std::size_t taken = taken_.load();
    do {
        if (taken + count > available_) return false;
    } while (!taken_.compare_exchange_weak(taken, taken + count));
    return true;
}

void FileHandles::Give(std::size_t count) { taken_ -= count; }

}  // namespace fragolin
