#pragma once
// The calendar of the main window as a document kept in calendar files:
// "New", "Open...", "Save", "Save As...", "Drive USB" > "Import..." and
// "Save As...", the entries of "Recent Calendars", the save question, and
// SaveCalendarFile, which the save questions and the close question run.
// Both programs run these commands; the host gives what differs, the rules
// how each program leaves Modified.
//
// Every save replaces the whole file in one write: a failed save keeps the
// old file and changes nothing else, its error going on to the error box. A
// calendar that cannot be opened or imported changes nothing either: its
// error goes on, and nothing is uploaded or published.
#include <QObject>
#include <QStringList>
#include <optional>
#include <string>

namespace kelmo {

class DocumentHost;

struct DocumentRules {
    // Modified after "Open..." (also when its dialog was cancelled), after
    // "Import..." and after a recent calendar was opened.
    bool modifiedAfterOpen = false;
    bool modifiedAfterImport = false;
    bool modifiedAfterRecent = true;
    // An opened file is saved again at once (the manager writes its table's
    // rights back into it).
    bool saveAfterOpen = false;
};

class DocumentCommands : public QObject {
    Q_OBJECT
    // The recent calendars, as the property store keeps them.
    Q_PROPERTY(QStringList paths READ recentCalendars WRITE setRecentCalendars)
public:
    DocumentCommands(DocumentHost& host, DocumentRules rules, QObject* parent = nullptr);

    // Saves to CurrentFile, or to a file the user chooses when there is none
    // (a cancelled dialog ends in a silent abort). The file becomes the
    // document's; Modified stays as it is.
    void SaveCalendarFile();

    void newCalendar();
    void open();
    void save();
    void saveAs();
    void importCalendar();
    // Writes a copy elsewhere; the document keeps its file.
    void saveCopy();
    // An entry of "Recent Calendars", by its index. An entry whose file no
    // longer exists is removed after a message.
    void openRecent(int index);

    // The full paths of the calendar files saved or opened, newest first,
    // each once (compared exactly, letter case included).
    QStringList recentCalendars() const { return recent_; }
    void setRecentCalendars(const QStringList& paths);

signals:
    void recentCalendarsChanged(const QStringList& paths);

private:
    // Asked when the calendar is modified; Yes saves, Cancel ends the
    // command in a silent abort.
    void askToSave(const QString& question);
    QString beforeOpeningQuestion() const;
    // Opens the file into the calendar; an error that does not name the
    // file is given its name.
    void openFile(const std::string& file);
    std::optional<std::string> chooseFileToOpen();
    std::optional<std::string> chooseFileToSave();
    void write(const std::string& file);
    // The document's file from now on.
    void take(const std::string& file);
    void enterRecent(const std::string& file);
    void showDocumentName();
    // What follows opening a calendar into the document, or a cancelled
    // dialog of "Open...".
    void afterOpening(bool modified);

    DocumentHost& host_;
    DocumentRules rules_;
    QStringList recent_;
};

} // namespace kelmo
