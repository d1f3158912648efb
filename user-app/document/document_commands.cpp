/*
 * Runs the commands that start, open, import and save the calendar document. The host holds the
 * calendar, its current file and the modified flag; the recent list is kept here. Commands that
 * replace the calendar first pass through askToSave(), which can end them with SilentAbort while
 * the old calendar is still in place. Saving is write() followed by take(), which makes the file
 * the document's own; a copy is written without take(). Opening by dialog or from the recent list
 * ends in afterOpening().
 */
#include "user-app/document/document_commands.h"

#include "calendar-store/core/storage.h"
#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"
#include "user-app/calendar/calendar_file_writer.h"
#include "user-app/document/document_host.h"
#include "user-app/document/save_question.h"
#include "user-app/settings/settings_file.h"

#include <QFileInfo>

namespace kelmo {
namespace {

FileDialogRequest calendarFileDialog(const QString& caption, const QString& folder) {
    return {caption, folder, QString(), "KelmoCalendar file (*.kcf)", "kcf"};
}

} // namespace

DocumentCommands::DocumentCommands(DocumentHost& host, DocumentRules rules, QObject* parent)
    : QObject(parent), host_(host), rules_(rules) {
    setObjectName("RecentCalendars");
}

void DocumentCommands::SaveCalendarFile() {
    std::string file = host_.currentFile();
    if (file.empty()) {
        const std::optional<std::string> chosen = chooseFileToSave();
        // A plain return would let the calling command go on and replace the calendar that the
        // user has just asked to save. The exception ends that command too.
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
    // Must come before the current file is emptied, since saving writes to that file and would
    // otherwise ask for a name.
    askToSave(file.empty() ? "Save changes?" : "Save changes to " + toQString(file) + " ?");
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
        // The new document is set up on this path as well, then the error goes on to the caller.
        // The modified flag is not reset in that case.
        newDocument();
        throw;
    }
    newDocument();
    host_.setModified(false);
}

void DocumentCommands::open() {
    askToSave(beforeOpeningQuestion());
    if (const std::optional<std::string> chosen = chooseFileToOpen()) {
        // Loading comes first: if it throws, the current file and the recent list keep their old
        // values.
        host_.openCalendarFile(*chosen);
        host_.setCurrentFile(*chosen);
        enterRecent(*chosen);
    }
    afterOpening(rules_.modifiedAfterOpen);
}

void DocumentCommands::save() {
    const std::string file = host_.currentFile();
    if (file.empty()) {
        saveAs();
        return;
    }
    // Written before it is taken, so an exception from writing leaves the name, the recent list
    // and the modified flag as they were.
    write(file);
    take(file);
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
        host_.openCalendarFile(*chosen);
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
    // Without take(), the document stays with its own file, and the recent list and the stored
    // path do not change.
    write(*chosen);
    host_.setModified(false);
}

// The entry stays in the list, also when its file cannot be opened.
void DocumentCommands::openRecent(int index) {
    if (!host_.calendarWritable() || index < 0 || index >= recent_.size())
        return;
    askToSave(beforeOpeningQuestion());
    const std::string file = toCodePage(recent_[index]);
    host_.openCalendarFile(file);
    host_.setCurrentFile(file);
    afterOpening(rules_.modifiedAfterRecent);
}

void DocumentCommands::setRecentCalendars(const QStringList& paths) {
    recent_ = paths;
    emit recentCalendarsChanged(recent_);
}

// Asks only when there are changes. A false answer goes on without saving.
void DocumentCommands::askToSave(const QString& question) {
    if (host_.modified() && askToSaveChanges(question))
        SaveCalendarFile();
}

QString DocumentCommands::beforeOpeningQuestion() const {
    const std::string file = host_.currentFile();
    return file.empty() ? "Save changes before opening?"
                        : "Save changes to " + toQString(file) + " before opening?";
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

void DocumentCommands::take(const std::string& file) {
    // Set first, because showDocumentName() reads the current file back from the host.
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
    // Removing before prepending keeps each path in the list once: with A, B, C, entering C gives
    // C, A, B.
    recent_.removeAll(path);
    recent_.prepend(path);
    emit recentCalendarsChanged(recent_);
}

void DocumentCommands::showDocumentName() {
    host_.setDocumentName(host_.myName() + "  " + host_.currentFile());
}

void DocumentCommands::afterOpening(bool modified) {
    // With a current file, SaveCalendarFile() needs no dialog here. Its take() already shows the
    // name and calls fileTaken(), so the other branch makes those two calls itself.
    if (!host_.currentFile().empty()) {
        if (rules_.saveAfterOpen) {
            SaveCalendarFile();
        } else {
            showDocumentName();
            host_.fileTaken();
        }
    }
    host_.calendarReplaced();
    // Comes last, so that the caller's rule decides the flag whatever the calls before it did.
    host_.setModified(modified);
}

} // namespace kelmo
