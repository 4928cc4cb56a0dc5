/*
 * Keeps the server's open web dialogs in a map keyed by a random hex id; each dialog owns its
 * front end, seeded random and shell behind its own mutex. Start runs CheckTypedName, then
 * Reserve, which counts the dialog against the client's and the server's caps and takes its file
 * handles, then the partner key claim, then StartShell, which puts the dialog into the map only
 * once its shell has started. Turn, Replay and End find a dialog under the map mutex, then work
 * under the dialog's mutex. EndDialog marks a dialog ended and Remove gives its reservation back,
 * once.
 */
#include "app/server/dialogs.hpp"

#include <utility>
#include <vector>

#include "core/dialog_state.hpp"
#include "shell/dialog_shell.hpp"
#include "text/line_file.hpp"
#include "text/text.hpp"
#include "text/transcript_journal.hpp"
#include "text/windows1252.hpp"

namespace fragolin {
namespace {

constexpr std::size_t kDialogIdBytes = 16;

DialogReply Failure(int status, std::string error) {
    DialogReply reply;
    reply.status = status;
    reply.error = std::move(error);
    return reply;
}

DialogReply NoSuchDialog() {
    return Failure(404, "Diesen Dialog gibt es nicht (mehr). Bitte beginne einen neuen."_w);
}

// Joins with one space between messages and none at the ends: {"a", "b"} gives "a b", and an empty
// list gives an empty text.
std::string Joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += (text.empty() ? "" : " ") + message;
    return text;
}

void WithPrefixes(DialogReply& reply, const DialogState& state) {
    reply.partnerPrefix = state.PartnerPrefix;
    reply.botPrefix = state.BotPrefix;
}

}  // namespace

// The shell is built from references to ui and random, so both are declared, and thus constructed,
// before it; moving shell above them would hand it unbuilt members.
struct Dialogs::Dialog {
    Dialog(std::string name, const Settings& settings, Clock& clock, uint64_t seed,
           const std::filesystem::path& directory, std::shared_ptr<AnswerFile> answers, std::string clientAddress)
        : ui(std::move(name)),
          random(seed),
          shell(ui, settings, clock, random, directory, std::move(answers)),
          client(std::move(clientAddress)) {}

    std::mutex mutex;  // one turn at a time
    WebFrontEnd ui;
    SeededRandom random;
    DialogShell shell;
    std::string id;
    std::string client;
    SteadyTime lastActive;
    std::vector<std::string> failures;  // every file that could not be saved, with the reason
    bool ended = false;
};

Dialogs::Dialogs(const Settings& settings, Clock& clock, std::filesystem::path directory, DialogLimits limits,
                 FileHandles& handles, std::optional<uint64_t> seed)
    : settings_(settings),
      clock_(clock),
      directory_(std::move(directory)),
      limits_(limits),
      handles_(handles),
      seed_(seed),
      keys_(directory_),
      answers_(std::make_shared<AnswerFile>(directory_)) {}

Dialogs::~Dialogs() { EndAll(); }

DialogReply Dialogs::Start(std::string_view nameUtf8, const KeyLookup& presentedKey, const std::string& client,
                           SteadyTime now) {
    // The key is checked for exactly the name the shell will open.
    const NameCheck checked = CheckTypedName(nameUtf8);
    if (checked.refusal) return Failure(422, *checked.refusal);
    const std::string& name = checked.name;
    if (name.empty()) return Failure(422, "Bitte gib deinen Namen ein.");
    uint64_t seed = 0;
    // Refusals before Reserve hold nothing and use Failure; from here on every refusal goes
    // through Refusal, which gives the reserved place and handles back.
    if (std::optional<DialogReply> refused = Reserve(client, seed)) return std::move(*refused);
    PartnerKeys::Claim claim;
    try {
        // A FileError from the key store becomes a 500, and the reservation is given back.
        claim = keys_.ClaimName(name, presentedKey(name));
    } catch (const FileError& error) {
        return Refusal(client, 500, error.what());
    }
    if (!claim.allowed) {
        return Refusal(client, 409, "Den Namen " + name + " benutzt schon jemand anderes. "
                                    "Bitte gib einen anderen Namen ein.");
    }
    auto dialog = std::make_shared<Dialog>(Cp1252ToUtf8(name), settings_, clock_, seed, directory_, answers_, client);
    DialogReply reply = StartShell(std::move(dialog), now);
    reply.partnerName = name;
    reply.newKey = claim.newKey;  // kept by the browser even when the shell refused to start
    return reply;
}

// Holds a place for a new dialog of the client: among the client's dialogs, among all,
// and its file handles. A refusal below gives it back.
std::optional<DialogReply> Dialogs::Reserve(const std::string& client, uint64_t& seed) {
    const std::lock_guard lock(mutex_);
    const auto [entry, added] = perClient_.try_emplace(client, 0);
    std::size_t& count = entry->second;
    // With a limit of 10, a client with 10 dialogs open or still starting gets 429.
    if (count >= limits_.dialogsPerClient) {
        return Failure(429, "Von deiner Adresse aus sind schon "_w + std::to_string(count) +
                                " Dialoge offen. Bitte beende erst einen davon.");
    }
    // Take is only tried while held_ is under the cap, so this branch never holds handles; an
    // entry added just now with 0 is erased, keeping perClient_ free of zero counts.
    if (held_ >= limits_.dialogs || !handles_.Take(kHandlesPerDialog)) {
        if (added) perClient_.erase(entry);
        return Failure(503, "Der Server führt gerade so viele Dialoge, wie er kann. "_w
                            "Bitte versuche es gleich noch einmal.");
    }
    ++count;
    ++held_;
    // started_ counts every reservation, later refused or not: with a seed of 7 the first three
    // reservations get 7, 8 and 9.
    seed = seed_ ? *seed_ + started_ : RandomSeed();
    ++started_;
    return std::nullopt;
}

// Called with mutex_ held; undoes one Reserve and erases the client at zero, as Reserve does.
void Dialogs::ReleaseLocked(const std::string& client) {
    if (--perClient_[client] == 0) perClient_.erase(client);
    --held_;
    handles_.Give(kHandlesPerDialog);
}

DialogReply Dialogs::StartShell(std::shared_ptr<Dialog> dialog, SteadyTime now) {
    bool started = false;
    try {
        started = dialog->shell.Start();
    } catch (const PartnerBusy& busy) {
        return Refusal(dialog->client, 409, busy.what());
    } catch (const FileError& error) {
        return Refusal(dialog->client, 500, error.what());
    }
    // A shell that declines to start leaves its reasons as front-end messages; they become the 409
    // text.
    if (!started) return Refusal(dialog->client, 409, Joined(dialog->ui.TakeUpdate().messages));
    dialog->id = RandomHex(kDialogIdBytes);
    dialog->lastActive = now;
    DialogReply reply;
    reply.status = 201;
    reply.id = dialog->id;
    WithPrefixes(reply, dialog->shell.State());
    reply.update = dialog->ui.TakeUpdate();
    // mutex_ is taken only for the insert, after the shell has started, so a slow start never
    // blocks other dialogs' lookups.
    const std::lock_guard lock(mutex_);
    open_.emplace(dialog->id, std::move(dialog));
    return reply;
}

DialogReply Dialogs::Refusal(const std::string& client, int status, std::string error) {
    {
        const std::lock_guard lock(mutex_);
        ReleaseLocked(client);
    }
    return Failure(status, std::move(error));
}

DialogReply Dialogs::Turn(const std::string& id, std::string_view lineUtf8, SteadyTime now) {
    const std::string line = Utf8ToCp1252(lineUtf8);
    // The limit is checked on the Windows-1252 text, one byte per character, and before the
    // lookup, so an overlong line is refused even for an unknown id.
    if (line.size() > kMaxLineCharacters) {
        return Failure(413, "Die Zeile ist zu lang: höchstens "_w + std::to_string(kMaxLineCharacters) +
                                " Zeichen.");
    }
    const std::shared_ptr<Dialog> dialog = Find(id);
    if (!dialog) return NoSuchDialog();
    const std::lock_guard lock(dialog->mutex);
    // The dialog may have ended, by End or EndIdle, between Find and taking its mutex; then it
    // counts as gone, as in Replay and End.
    if (dialog->ended) return NoSuchDialog();
    dialog->lastActive = now;
    dialog->shell.Turn(line);
    DialogReply reply;
    // Ending comes before TakeUpdate so the reply also carries what ending the shell put into the
    // front end.
    if (dialog->ui.Closed()) EndDialog(*dialog);  // the partner said goodbye
    reply.update = dialog->ui.TakeUpdate();
    reply.update.ended = dialog->ended;
    // A file of the turn could not be saved: the reply says so, with the shell's reason.
    if (!reply.update.errors.empty()) {
        reply.status = 500;
        reply.error = Joined(reply.update.errors);
        // Kept so EndAll can report them again when the server stops.
        dialog->failures.insert(dialog->failures.end(), reply.update.errors.begin(), reply.update.errors.end());
    }
    return reply;
}

DialogReply Dialogs::Replay(const std::string& id, SteadyTime now) {
    const std::shared_ptr<Dialog> dialog = Find(id);
    if (!dialog) return NoSuchDialog();
    const std::lock_guard lock(dialog->mutex);
    if (dialog->ended) return NoSuchDialog();
    dialog->lastActive = now;
    DialogReply reply;
    WithPrefixes(reply, dialog->shell.State());
    reply.update = dialog->ui.Replay();
    return reply;
}

DialogReply Dialogs::End(const std::string& id) {
    const std::shared_ptr<Dialog> dialog = Find(id);
    if (!dialog) return NoSuchDialog();
    const std::lock_guard lock(dialog->mutex);
    if (dialog->ended) return NoSuchDialog();
    EndDialog(*dialog);
    DialogReply reply;
    reply.update = dialog->ui.TakeUpdate();
    reply.update.ended = true;
    return reply;
}

// Called with the dialog's mutex held; Remove then takes mutex_, so the order is dialog mutex
// before mutex_, and nothing here holds mutex_ while waiting for a dialog's mutex.
void Dialogs::EndDialog(Dialog& dialog) {
    dialog.shell.End();
    dialog.ended = true;
    Remove(dialog.id);
}

void Dialogs::EndIdle(SteadyTime now) {
    // The dialogs are copied out under mutex_ and ended one by one under their own mutexes, so
    // shells save without mutex_ held; the copied shared_ptrs keep each alive after Remove erases
    // it.
    std::vector<std::shared_ptr<Dialog>> dialogs;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [id, dialog] : open_) dialogs.push_back(dialog);
    }
    for (const std::shared_ptr<Dialog>& dialog : dialogs) {
        const std::lock_guard lock(dialog->mutex);
        // With a 30-minute timeout, a dialog last active exactly 30 minutes ago ends; one active
        // 29 minutes ago stays.
        if (!dialog->ended && now - dialog->lastActive >= limits_.idleTimeout) EndDialog(*dialog);
    }
}

std::vector<std::string> Dialogs::EndAll() {
    std::vector<std::shared_ptr<Dialog>> dialogs;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [id, dialog] : open_) dialogs.push_back(dialog);
    }
    std::vector<std::string> failures;
    for (const std::shared_ptr<Dialog>& dialog : dialogs) {
        const std::lock_guard lock(dialog->mutex);
        if (dialog->ended) continue;
        EndDialog(*dialog);
        const std::vector<std::string> atEnd = dialog->ui.TakeUpdate().errors;
        failures.insert(failures.end(), dialog->failures.begin(), dialog->failures.end());
        failures.insert(failures.end(), atEnd.begin(), atEnd.end());
    }
    return failures;
}

std::size_t Dialogs::OpenCount() const {
    const std::lock_guard lock(mutex_);
    return open_.size();
}

std::shared_ptr<Dialogs::Dialog> Dialogs::Find(const std::string& id) const {
    const std::lock_guard lock(mutex_);
    const auto found = open_.find(id);
    // The shared_ptr keeps the dialog alive for the caller even if another thread removes it from
    // open_ meanwhile.
    return found == open_.end() ? nullptr : found->second;
}

void Dialogs::Remove(const std::string& id) {
    const std::lock_guard lock(mutex_);
    const auto found = open_.find(id);
    // An id no longer in open_ releases nothing, so a dialog's reservation is never given back
    // twice.
    if (found == open_.end()) return;
    ReleaseLocked(found->second->client);
    open_.erase(found);
}

}  // namespace fragolin
