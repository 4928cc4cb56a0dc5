#pragma once
// The process's file handles as a budget: connections and dialogs take their handles
// from it, and a reserve stays free for the files a turn or a save opens for a moment,
// so a full table refuses new work instead of breaking the dialogs already open.
#include <atomic>
#include <cstddef>

namespace fragolin {

class FileHandles {
public:
    // limit: handles the process may hold; inUse: those already open; reserve: kept free.
    FileHandles(std::size_t limit, std::size_t inUse, std::size_t reserve);
    // The process's current limit and open handles.
    static FileHandles OfThisProcess(std::size_t reserve);

    // True when count handles were free beyond the reserve (and are now taken).
    bool Take(std::size_t count);
    void Give(std::size_t count);

private:
    std::size_t available_;
    std::atomic<std::size_t> taken_ = 0;
};

// The handles each open dialog keeps: its transcript (open and locked), the data
// directory and the question list's log.
inline constexpr std::size_t kHandlesPerDialog = 3;
// Free for the files a turn or a save opens and closes again.
inline constexpr std::size_t kReservedHandles = 32;

}  // namespace fragolin
