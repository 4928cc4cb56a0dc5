#pragma once
// The open web dialogs of one server: each has its own dialog shell and state, and its
// turns run one at a time; different dialogs run side by side.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/server/file_handles.hpp"
#include "app/server/partner_keys.hpp"
#include "app/server/web_front_end.hpp"
#include "core/services.hpp"
#include "core/settings.hpp"
#include "engine/answer_file.hpp"

namespace fragolin {

using SteadyTime = std::chrono::steady_clock::time_point;

// The longest line a partner may send, in characters.
inline constexpr std::size_t kMaxLineCharacters = 1000;

struct DialogLimits {
    std::size_t dialogsPerClient = 10;
    std::size_t dialogs = 1000;  // open at once, from all clients
    std::chrono::seconds idleTimeout = std::chrono::minutes(30);
};

// The outcome of a request: an HTTP status, and either the update or a German error.
struct DialogReply {
    int status = 200;
    std::string error;         // Windows-1252
    std::string id;            // of a dialog just started
    std::string partnerName;   // of a dialog just started
    std::string partnerPrefix; // the two prefixes of transcript lines, for a page that starts
    std::string botPrefix;     // or resumes a dialog
    std::string newKey;        // the partner's key, when the name was used for the first time
    DialogUpdate update;
};

class Dialogs {
public:
    // handles: each open dialog holds its files' handles from there. seed: the first
    // dialog's random seed, the next ones count up from it (for repeatable runs);
    // nothing gives each dialog a seed of its own.
    Dialogs(const Settings& settings, Clock& clock, std::filesystem::path directory, DialogLimits limits,
            FileHandles& handles, std::optional<uint64_t> seed = std::nullopt);
    ~Dialogs();
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // The key a browser presents for a partner name (empty when it holds none).
    using KeyLookup = std::function<std::string(const std::string& partnerName)>;

    // Texts are UTF-8 here.
    DialogReply Start(std::string_view nameUtf8, const KeyLookup& presentedKey, const std::string& client,
                      SteadyTime now);
    DialogReply Turn(const std::string& id, std::string_view lineUtf8, SteadyTime now);
    DialogReply Replay(const std::string& id, SteadyTime now);
    DialogReply End(const std::string& id);

    // Ends and saves every dialog idle since before now minus the idle timeout.
    void EndIdle(SteadyTime now);
    // Ends and saves every open dialog; the reasons why a file of one of them could not
    // be saved, during the dialog or now (none when all were saved).
    std::vector<std::string> EndAll();
    std::size_t OpenCount() const;

private:
    struct Dialog;
    std::shared_ptr<Dialog> Find(const std::string& id) const;
    void Remove(const std::string& id);
    void EndDialog(Dialog& dialog);
    std::optional<DialogReply> Reserve(const std::string& client, uint64_t& seed);
    void ReleaseLocked(const std::string& client);
    DialogReply StartShell(std::shared_ptr<Dialog> dialog, SteadyTime now);
    DialogReply Refusal(const std::string& client, int status, std::string error);

    const Settings& settings_;
    Clock& clock_;
    std::filesystem::path directory_;
    DialogLimits limits_;
    FileHandles& handles_;
    std::optional<uint64_t> seed_;
    PartnerKeys keys_;
    // One answer file for all dialogs: its pairs are held and read once, not per dialog.
    std::shared_ptr<AnswerFile> answers_;
    mutable std::mutex mutex_;  // guards the maps below, never held during a turn
    std::map<std::string, std::shared_ptr<Dialog>> open_;
    std::map<std::string, std::size_t> perClient_;
    std::size_t held_ = 0;  // dialogs open or starting, each holding its file handles
    uint64_t started_ = 0;
};

}  // namespace fragolin
