/*
 * Turns each document command into a sequence of calls on the DocumentHost: settle unsaved
 * changes, read or write the file, then bring the current file, title, recent list and Modified
 * into line. Failures and cancelled questions travel as exceptions, so a command's remaining steps
 * are skipped without any status checks. Saving to the document's own file ends in take(), and
 * opening into the document ends in afterOpening(); import and copy leave the current file alone
 * and therefore go their own way.
 */
#include "shared-app/document/document_commands.h"

#include "calendar-store/core/storage.h"
#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/document/document_host.h"
#include "shared-app/document/save_question.h"
#include "shared-app/settings/settings_file.h"

#include <QFileInfo>
#include <stdexcept>

namespace kelmo {
namespace {

FileDialogRequest calendarFileDialog(const QString& caption, const QString& folder) {
    return {caption, folder, QString(), "KelmoCalendar file (*.kcf)", "kcf"};
}

} // namespace

// The host is held by reference and has to outlive this object; the rules are copied.
DocumentCommands::DocumentCommands(DocumentHost& host, DocumentRules rules, QObject* parent)
    : QObject(parent), host_(host), rules_(rules) {
    setObjectName("RecentCalendars");
}

void DocumentCommands::SaveCalendarFile() {
    std::string file = host_.currentFile();
    if (file.empty()) {
        const std::optional<std::string> chosen = chooseFileToSave();
        // Throwing, not returning, keeps a caller such as askToSave() from going on to replace a
        // calendar that was never saved.
        if (!chosen)
            throw SilentAbort();
        file = *chosen;
    }
    write(file);
    take(file);
}

void DocumentCommands::newCalendar() {
    if (ask().message({"Confirm",
                       "Are you sure?",
                       AskIcon::Question,
                       {AskButton::Yes, AskButton::No}}) != AskButton::Yes)
        return;
    const std::string file = host_.currentFile();
    askToSave(file.empty() ? "Save changes?" : "Save changes to " + toQString(file) + " ?");
    // The file is let go before the clearing, so that even after a failed clearing the next save
    // asks for a name and does not overwrite the old file.
    host_.setCurrentFile({});
    // Whatever happens to the clearing, the document is a new one afterwards.
    const auto newDocument = [this] {
        host_.setDocumentName(host_.myName());
        host_.addOwnResource();
        host_.fileDropped();
        host_.calendarReplaced();
    };
    try {
        host_.clearCalendar();
    } catch (...) {
        // The same steps run after a failed clearing, then the error goes on; setModified(false)
        // is not reached in that case.
        newDocument();
        throw;
    }
    newDocument();
    // Comes last, to override whatever Modified became during the steps above.
    host_.setModified(false);
}

void DocumentCommands::open() {
    askToSave(beforeOpeningQuestion());
    if (const std::optional<std::string> chosen = chooseFileToOpen()) {
        // Throws when the file cannot be read, before the current file and the recent list are
        // touched.
        openFile(*chosen);
        host_.setCurrentFile(*chosen);
        enterRecent(*chosen);
    }
    // Also reached after a cancelled dialog: the calendar is then reported as replaced all the
    // same, and under saveAfterOpen an existing current file is written again.
    afterOpening(rules_.modifiedAfterOpen);
}

void DocumentCommands::save() {
    const std::string file = host_.currentFile();
    if (file.empty()) {
        saveAs();
        return;
    }
    write(file);
    take(file);
    // Cleared here and not in take(), because SaveCalendarFile() shares take() and must leave
    // Modified as it is.
    host_.setModified(false);
}

void DocumentCommands::saveAs() {
    const std::optional<std::string> chosen = chooseFileToSave();
    if (!chosen)
        return;
    write(*chosen);
    take(*chosen);
    host_.setModified(false);
}

// The imported calendar belongs to the document's own file: the next save
// writes it there.
void DocumentCommands::importCalendar() {
    askToSave(beforeOpeningQuestion());
    if (const std::optional<std::string> chosen = chooseFileToOpen()) {
        openFile(*chosen);
        // The current file was not changed, so the title goes on naming the document's own file,
        // not the imported one.
        showDocumentName();
    }
    if (!host_.currentFile().empty())
        host_.fileTaken();
    host_.calendarReplaced();
    host_.setModified(rules_.modifiedAfterImport);
}

void DocumentCommands::saveCopy() {
    const std::optional<std::string> chosen = chooseFileToSave();
    if (!chosen)
        return;
    // No take() follows, so the title, the recent list and the calendar path in the settings stay
    // as they are.
    write(*chosen);
    host_.setModified(false);
}

// An entry whose file is gone would fail at every click: it leaves the list
// once the user has been told. An entry whose file cannot be read stays, as
// the user may restore the file and try again.
void DocumentCommands::openRecent(int index) {
    // An index outside the list, such as 3 with three entries, is ignored, and so is every choice
    // while the host does not let the calendar be replaced.
    if (!host_.calendarWritable() || index < 0 || index >= recent_.size())
        return;
    // Copied before askToSave(): a save there can reorder the list through enterRecent(), after
    // which the index may point to another entry.
    const QString path = recent_[index];
    if (!QFileInfo::exists(path)) {
        ask().message({"KelmoScheduler",
                       "The calendar file " + path +
                           " no longer exists. It is removed from the recent calendars.",
                       AskIcon::Warning,
                       {AskButton::Ok}});
        recent_.removeAt(index);
        emit recentCalendarsChanged(recent_);
        return;
    }
    askToSave(beforeOpeningQuestion());
    const std::string file = toCodePage(path);
    openFile(file);
    // Unlike open(), this does not call enterRecent(): the entry keeps its place unless
    // afterOpening() saves the file, which moves it to the front.
    host_.setCurrentFile(file);
    afterOpening(rules_.modifiedAfterRecent);
}

void DocumentCommands::setRecentCalendars(const QStringList& paths) {
    recent_ = paths;
    emit recentCalendarsChanged(recent_);
}

// Returns only when the command may go on; Cancel, or a cancelled file dialog after Yes, leaves by
// SilentAbort.
void DocumentCommands::askToSave(const QString& question) {
    if (host_.modified() && askToSaveChanges(question))
        SaveCalendarFile();
}

QString DocumentCommands::beforeOpeningQuestion() const {
    const std::string file = host_.currentFile();
    return file.empty() ? "Save changes before opening?"
                        : "Save changes to " + toQString(file) + " before opening?";
}

// The store's errors ("Stream read error") do not say which file failed.
void DocumentCommands::openFile(const std::string& file) {
    try {
        host_.openCalendarFile(file);
    } catch (const SilentAbort&) {
        // Caught ahead of the general handler, so that an abort is not turned into an error with a
        // text.
        throw;
    } catch (const std::exception& error) {
        const std::string text = error.what();
        // An error that already names the file passes with its type intact. Otherwise "Stream read
        // error" for a.kcf becomes "Cannot read the calendar file a.kcf: Stream read error".
        if (text.find(file) != std::string::npos)
            throw;
        throw std::runtime_error("Cannot read the calendar file " + file + ": " + text);
    }
}

std::optional<std::string> DocumentCommands::chooseFileToOpen() {
    const std::optional<QString> chosen =
        ask().openFileName(calendarFileDialog("Open", host_.programFolder()));
    if (!chosen)
        return std::nullopt;
    return toCodePage(*chosen);
}

std::optional<std::string> DocumentCommands::chooseFileToSave() {
    const std::optional<QString> chosen =
        ask().saveFileName(calendarFileDialog("Save As", host_.programFolder()));
    if (!chosen)
        return std::nullopt;
    return toCodePage(*chosen);
}

// A calendar without resources is written as its stream alone.
void DocumentCommands::write(const std::string& file) {
    TSchedulerStorage& calendar = host_.calendar();
    WriteCalendarFile(file, calendar, host_.resourcesPerPage(), calendar.GetResourceCount() > 0,
                      host_.fileRights());
}

// Call it after the file is written, as enterRecent() skips a file that does not exist. The
// current file is set first because showDocumentName() reads it back from the host.
void DocumentCommands::take(const std::string& file) {
    host_.setCurrentFile(file);
    enterRecent(file);
    showDocumentName();
    SettingsFile(host_.settingsFile()).writeCalendarPath(file);
    host_.fileTaken();
}

void DocumentCommands::enterRecent(const std::string& file) {
    const QString path = toQString(file);
    if (!QFileInfo::exists(path))
        return;
    // Removing before prepending keeps each path once: with A, B, C in the list, saving C gives C,
    // A, B.
    recent_.removeAll(path);
    recent_.prepend(path);
    emit recentCalendarsChanged(recent_);
}

void DocumentCommands::showDocumentName() {
    host_.setDocumentName(host_.myName() + "  " + host_.currentFile());
}

void DocumentCommands::afterOpening(bool modified) {
    if (!host_.currentFile().empty()) {
        if (rules_.saveAfterOpen) {
            // The save ends in take(), which sets the title and calls fileTaken() itself; the
            // other branch has to do both.
            SaveCalendarFile();
        } else {
            showDocumentName();
            host_.fileTaken();
        }
    }
    host_.calendarReplaced();
    host_.setModified(modified);
}

} // namespace kelmo
