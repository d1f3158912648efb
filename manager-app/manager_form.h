#pragma once
// The main window of KelmoManager: the shell that both programs share,
// showing the group calendar on its one page without tabs, composing the
// manager's roles: the serving choice (manager-app/serving/), the users'
// registration (manager-app/users/), the rights with the resources table as
// their view (manager-app/resources/), the group calendar as a document with
// its automatic save, and the exchange with the user programs
// (manager-app/exchange/): the fetch and merge of changed user calendars and
// the publication of the group calendar.
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "shared-app/shell/main_window_shell.h"

#include <QHostAddress>
#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class DocumentCommands;
class DocumentHost;
class ManagerCommands;
class RadioGroup;
class ManagerExchange;
class ManagerExchangeHost;
class ResourcesTable;
class RightsModel;
class ServingRole;
class UserRegistry;

class ManagerForm : public MainWindowShell {
    Q_OBJECT
public:
    explicit ManagerForm(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~ManagerForm() override;

    RadioGroup* RadioGroup1;      // the serving choice: " KelmoServer: " "Online" / "Offline"
    ResourcesTable* tvResources; // the view of rights()

    // The automatic save of the group calendar's file.
    RibbonEditItem* autoSaveEdit() const { return BarSpinEdit1; }
    Timer* autoSaveTimer() const { return Timer1AutoSave; }

private:
    RibbonEditItem* BarSpinEdit1; // "AutoSave every:"
    Timer* Timer1AutoSave;
    SchedulerCalendarView GroupView; // Scheduler, as the calendar files see it

public:

    // The serving choice is "Online" and the start is no longer listening.
    bool Serving() const;
    ServingRole& servingRole() const { return *serving_; }
    UserRegistry& users() const { return *users_; }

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
    // "Show Group reminders" or "Show my reminders" toggled.
    void reminderToggleClick();
    // "Rename..." and "Events Older Than...", the manager's own.
    void renameClick();
    void eventsOlderThanClick();

    // Reminders of the group calendar: the toggles of the event's kind decide
    // on the window and the sound; e-mails go through the manager's server.
    void StorageRemindersAlertReminder(TSchedulerReminder* reminder) override;
    void StorageRemindersDismissReminder(TSchedulerReminder* reminder) override;
    void ReadReminderSoundSettings();

    // Serving, or not, as chosen.
    void ApplyServerMode();

    // The users' rights in the group calendar, which the resources table shows.
    RightsModel& rights() const { return *rights_; }

    // The exchange with the user programs: the fetch and merge of changed
    // user calendars and the publication of the group calendar.
    ManagerExchange& exchange() { return *exchange_; }

    // "Layout editor..." (BarLargeButton27).
    void layoutEditorClick();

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
    void importClick();       // "Drive USB" > "Import..."
    void saveCopyClick();     // "Drive USB" > "Save As..."
    void ApplicationMenuExtraPaneItemClick(int index); // "Recent Calendars"
    void BarLargeButton11Click(); // "All Events"
    // The changed group calendar goes to the users 100 ms later while serving.
    void restartPublication();

protected:
    // The peer that a user's download of ".\kelmoschLAN" comes from.
    bool IsKnownPeer(const QHostAddress& peer) const;
    // A note on the status bar and in the log.
    void Note(const QString& text);

    void SaveBeforeQuitting() override { SaveCalendarFile(); }
    void restoreFromBackup(const std::string& file) override;
    void backupCommandEnded() override;
    // The start options are among the manager's own keys.
    void startOptionChanged() override;
    void LeaveNetwork() override;
    void CloseTransferSockets() override;
    CommandsHost& commandsHost() override;

private:
    void buildManagerComponents();
    void buildOutlookCommands();
    void buildManagerViews();
    void buildResourcesCommands();
    void readManagerSettings();
    void openCalendarAtStart(const std::string& path);
    // Opens the file at start; false when it could not be read and was set aside.
    bool openAtStart(const std::string& path);
    // OpenCalendarFile on the path; an empty path reads nothing.
    void openCalendar(const std::string& path);
    void buildRoles();
    // The serving choice at start; a manager that is to serve runs it only
    // when it has heard no other serving manager for one announcement period.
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

    // The window as each role reaches it, each defined where it is built.
    class CommandsHostAdapter;
    class DocumentHostAdapter;
    class ExchangeHostAdapter;
    std::unique_ptr<CommandsHost> commandsHost_;
    std::unique_ptr<ManagerCommands> commands_;
    std::unique_ptr<DocumentHost> documentHost_;
    std::unique_ptr<DocumentCommands> documents_;
    std::unique_ptr<ManagerExchangeHost> exchangeHost_;
    std::unique_ptr<ManagerExchange> exchange_;
    // A child made after the panels: the table that views it goes first.
    RightsModel* rights_;
    ServingRole* serving_;
    UserRegistry* users_;
    RibbonButton* groupReminders_; // "Show Group reminders"
    RibbonButton* ownReminders_;   // "Show my reminders"
    RibbonButton* layoutEditor_;   // "Layout editor..."
};

} // namespace kelmo
