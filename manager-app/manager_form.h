#pragma once
// The main window of KelmoManager: the shell that both programs share,
// showing the group calendar on its one page without tabs, with the manager's
// roles in it: the serving choice and the resources table with the users'
// registration, the group calendar as a document with its automatic save,
// and the exchange with the user programs (manager-app/exchange/): the fetch
// and merge of changed user calendars and the publication of the group
// calendar.
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "shared-app/shell/main_window_shell.h"

#include <QHostAddress>
#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class DocumentCommands;
class ManagerCommands;
class RadioGroup;
class ManagerExchange;
class ResourcesTable;

class ManagerForm : public MainWindowShell {
    Q_OBJECT
public:
    explicit ManagerForm(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~ManagerForm() override;

    RadioGroup* RadioGroup1;      // " KelmoServer: " "Online" (serve) / "Offline"
    RibbonEditItem* BarSpinEdit1; // "AutoSave every:"
    Timer* Timer1AutoSave;
    ResourcesTable* tvResources;
    SchedulerCalendarView GroupView; // Scheduler, as the calendar files see it

    // The serving choice is "Online" and the start is no longer listening.
    bool Serving() const;
    // A manager that is to serve listens for one announcement period first:
    // when another manager serves meanwhile, this one yields to it.
    bool ListeningBeforeServing() const;
    void ListenedBeforeServing();

    // The manager keeps the group calendar itself and receives none.
    // The manager keeps the group calendar itself and receives none, and its
    // windows refuse nothing for a server state: it serves itself.
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    QIcon programIcon() const override;
    bool resourceNameTaken(const std::string& name) const override;
    QString serverStateText() const override { return {}; }
    // Its calendar is never read-only to it, and it sends the reminder
    // e-mails marked for its own server.
    bool ownCalendarReadOnly() const override { return false; }
    QString ownMailServer() const override { return QString::fromLatin1(kManagerMailServer); }

    // Start-up, settings and close.
    void FormCreate() override;
    void SaveManagerSettings();
    void BarSpinEdit1Change();
    void Timer1AutoSaveTimer();
    void BarButton88Click();
    void BarButton89Click();
    // "Rename..." and "Events Older Than...", the manager's own.
    void BarButton90Click();
    void BarButton94Click();

    // Reminders of the group calendar: the toggles of the event's kind decide
    // on the window and the sound; e-mails go through the manager's server.
    void StorageRemindersAlertReminder(TSchedulerReminder* reminder) override;
    void StorageRemindersDismissReminder(TSchedulerReminder* reminder) override;
    void ReadReminderSoundSettings();

    // Serving and presence.
    void UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender) override;
    void RadioGroup1Click();
    void ApplyServerMode();
    // Registers the user of the name, unless a row holds it ignoring case.
    void EnsureUserResource(const std::string& name);
    // Follows a user program that announces a new name from its address.
    void ApplyPeerRename(const std::string& oldName, const std::string& newName);

    // The exchange with the user programs: the fetch and merge of changed
    // user calendars and the publication of the group calendar.
    ManagerExchange& exchange() { return *exchange_; }

    // The resources table: deleting a user's row, the rights and show
    // choices posted, leaving the grid; "Layout editor..." (BarLargeButton27),
    // whose handler name means "Show reminders window" in the user program.
    void tvResourcesDataControllerBeforeDelete(int row);
    void tvResourcesDataControllerAfterDelete();
    void tvResourcesDataControllerAfterPost(int row);
    void Grid1Exit();
    void BarButton75Click();

    // The group calendar document (shared-app/document/), with the table's
    // rights in its files, the automatic save armed while it has a file, and
    // the publication restarted when it is replaced.
    DocumentCommands& documents() const { return *documents_; }
    void AddOwnResource();
    void OpenCalendarFile();
    void ClearCalendar();
    void SaveCalendarFile();
    void BarButton41Click();  // "New"
    void BarButton27Click();  // "Open..."
    void BarButton29Click();  // "Save"
    void BarButton39Click();  // "Save As..."
    void BarButton107Click(); // "Drive USB" > "Import..."
    void BarButton108Click(); // "Drive USB" > "Save As..."
    void ApplicationMenuExtraPaneItemClick(int index); // "Recent Calendars"
    void BarLargeButton11Click(); // "All Events"
    // The changed group calendar goes to the users 100 ms later while serving.
    void restartPublication();

    // The backups of the group calendar.
    void BarButton105Click(); // "Backup"
    void BarButton106Click(); // "Restore"

    // "Synchronize with Outlook" (manager-app/outlook/).
    void BarLargeButton12Click();

protected:
    // The peer that a user's download of ".\kelmoschLAN" comes from.
    bool IsKnownPeer(const QHostAddress& peer) const;
    // A note on the status bar and in the log.
    void Note(const QString& text);

    void SaveBeforeQuitting() override { SaveCalendarFile(); }
    void restoreFromBackup(const std::string& file) override;
    void backupCommandEnded() override;
    void LeaveNetwork() override;
    void CloseTransferSockets() override;
    CommandsHost& commandsHost() override;

private:
    void buildManagerComponents();
    void buildOutlookCommands();
    void buildManagerViews();
    void buildResourcesCommands();
    void connectBackupCommands();
    void readManagerSettings();
    void openCalendarAtStart(const std::string& path);
    // Opens the file at start; false when it could not be read and was set aside.
    bool openAtStart(const std::string& path);
    // OpenCalendarFile on the path; an empty path reads nothing.
    void openCalendar(const std::string& path);
    void applyServingChoice();
    void conflictWithManager(const QString& otherName, const QString& program);
    void yieldToServingManager(const QString& otherName);
    // The steps run inside one update bracket of the group calendar, whose
    // view is refreshed afterwards, also when a step fails.
    void updateGroupCalendar(const std::function<void()>& steps);
    bool showsReminder(const TSchedulerEvent& event) const;
    // The reminder window lists what the toggles now show.
    void followReminderToggles();

    void buildManagerCommands();
    void buildDocument();

    class CommandsHostAdapter;
    std::unique_ptr<CommandsHostAdapter> commandsHost_;
    std::unique_ptr<ManagerCommands> commands_;
    class DocumentHostAdapter;
    std::unique_ptr<DocumentHostAdapter> documentHost_;
    std::unique_ptr<DocumentCommands> documents_;
    class ExchangeHostAdapter;
    std::unique_ptr<ExchangeHostAdapter> exchangeHost_;
    std::unique_ptr<ManagerExchange> exchange_;
    Timer* listenBeforeServing_;
};

} // namespace kelmo
