/*
 * Runs the export, import and synchronize commands between the host's calendar storage and
 * Outlook. Each command builds its own synchronizer, runs one or two exchange steps through it and
 * then reports completion. An error inside a step is logged and turned into SilentAbort, which
 * skips the rest of the command. The outer guard of the export and import commands lets that pass
 * and reports other exceptions itself, so the user sees one message at most.
 */
#include "shared-app/outlook/outlook_commands.h"

#include "calendar-store/core/storage.h"
#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/outlook/outlook_synchronize.h"
#include "shared-app/outlook/outlook_host.h"

#include <QtGlobal>
#include <optional>

namespace kelmo {
namespace {

constexpr const char* kNotFound = "Sorry! Microsoft Outlook not found!";

void tell(const char* title, const char* text, AskIcon icon) {
    ask().message({QString::fromLatin1(title), QString::fromLatin1(text), icon, {AskButton::Ok}});
}

void notFound(const char* title) {
    tell(title, kNotFound, AskIcon::Warning);
}

int eventCount(const TCustomSchedulerStorage* storage) {
    // A missing storage counts as empty, so callers can ask before they know whether there is one.
    return storage ? storage->GetEventCount() : 0;
}

// The synchronizer of one command; none when the store cannot be exchanged.
std::optional<TOutlookSynchronize> synchronizer(OutlookHost& host, OutlookConnection& outlook) {
    TCustomSchedulerStorage* storage = host.OutlookStorage();
    if (!storage)
        return std::nullopt;
    // Without this field the storage is treated like a missing one, and no exchange is started.
    TCustomSchedulerStorageField* field = storage->GetFieldByName("SyncIDField");
    if (!field)
        return std::nullopt;
    std::optional<TOutlookSynchronize> synchronize(std::in_place, *storage, outlook);
    synchronize->SetSyncIDField(field);
    synchronize->SetNewEventResource(Variant(host.OwnResourceName()));
    return synchronize;
}

// Whatever the failure, the user is told that Outlook is not found (when
// there is a title); its own reason goes to the error output.
[[noreturn]] void exchangeFailed(const char* title, const char* reason) {
    qWarning("The exchange with Outlook failed: %s", reason);
    // A null title means no message: the failure is only logged before the command ends.
    if (title)
        notFound(title);
    throw SilentAbort();
}

// Runs an exchange step; a failure ends the command silently.
template <typename Step> void exchange(const char* title, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        exchangeFailed(title, error.what());
    } catch (...) {
        exchangeFailed(title, "an unknown error");
    }
}

// The commands' own guard: whatever else fails is told the same way, once.
template <typename Command> void command(const char* title, Command&& run) {
    try {
        run();
    } catch (const SilentAbort&) {
        // The failure was already dealt with where SilentAbort was thrown; a message here would be
        // a second one.
        throw;
    } catch (...) {
        notFound(title);
    }
}

} // namespace

void OutlookCommands::ExportToOutlook() {
    constexpr const char* kTitle = "Export To Outlook";
    const int count = eventCount(host_.OutlookStorage());
    std::optional<TOutlookSynchronize> synchronize = synchronizer(host_, outlook_);
    // Tested before the count, so a missing storage ends the command silently instead of being
    // reported as an empty calendar.
    if (!synchronize)
        throw SilentAbort();
    if (count == 0) {
        tell(kTitle, "Sorry! Cannot export, because KelmoCalendar is empty...", AskIcon::Warning);
        return;
    }
    exchange(kTitle, [&] { synchronize->SynchronizeWithStorage(); });
    tell(kTitle, "Completed!", AskIcon::Information);
}

void OutlookCommands::ImportFromOutlook() {
    constexpr const char* kTitle = "Import From Outlook";
    std::optional<TOutlookSynchronize> synchronize = synchronizer(host_, outlook_);
    if (!synchronize)
        throw SilentAbort();
    // Unlike the export there is no test for an empty calendar, since an import may be what fills
    // it.
    exchange(kTitle, [&] { synchronize->SynchronizeWithOutlook(); });
    tell(kTitle, "Completed!", AskIcon::Information);
}

void OutlookCommands::ExportCommand() {
    command("Export To Outlook", [this] { ExportToOutlook(); });
}

void OutlookCommands::ImportCommand() {
    command("Import From Outlook", [this] {
        ImportFromOutlook();
        // Reached only when the import succeeded; a failure leaves by exception before the host is
        // told.
        host_.Imported();
    });
}

void OutlookCommands::SynchronizeCommand() {
    constexpr const char* kTitle = "Synchronize with Outlook";
    // Counted before the exchange, because the import below may add events. With 0 events only the
    // import runs; with 5, the export runs first, then the import, and Synchronized() is called.
    const int count = eventCount(host_.OutlookStorage());
    std::optional<TOutlookSynchronize> synchronize = synchronizer(host_, outlook_);
    if (!synchronize)
        return;
    if (count > 0)
        exchange(kTitle, [&] { synchronize->SynchronizeWithStorage(); });
    // No title is given, so a failure of this second step ends the command without a message, and
    // "Completed!" is not shown.
    exchange(nullptr, [&] { synchronize->SynchronizeWithOutlook(); });
    if (count > 0)
        host_.Synchronized();
    tell(kTitle, "Completed!", AskIcon::Information);
}

} // namespace kelmo
