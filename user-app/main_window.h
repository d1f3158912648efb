#pragma once
// TForm1, the main window of the user program: the shell that both programs
// share, with the user's role in it: the personal calendar on "My Resource",
// the group calendar on "Group Resources", the hidden transit calendar, the
// transfer pair that downloads the group calendar and serves the own one,
// and the exchange with the manager that keeps them in step.
#include "shared-app/shell/main_window_shell.h"

#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class DocumentCommands;
class DocumentHost;
class ExchangeHost;
class GroupCalendarExchange;
class GroupCalendarTransfer;
class MainWindowCommands;
class ReadOnlyReason;
class SchedulerCalendarView;

class TForm1 : public MainWindowShell {
    Q_OBJECT
public:
    explicit TForm1(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    TSchedulerStorage* receivedGroupCalendar() override { return &GroupStorage; }
    bool resourceNameTaken(const std::string& name) const override;

    bool ServerCalendarRequested = false;
    bool MyResourceWritable = false;

    // The serving manager, host of the group calendar's download.
    const QString& serverAddress() const { return ServerAddress; }
    TSchedulerStorage& groupStorage() { return GroupStorage; }
    TSchedulerStorage& transitStorage() { return StorageTransit; }
    QWidget* groupPage() const { return TabSheet3; }
    TScheduler* groupScheduler() const { return GroupScheduler; }
    TScheduler* transitScheduler() const { return SchedulerTransit; }
    Timer* uploadTimer() const { return CalendarPeredacha; }
    GroupCalendarTransfer& transfer() const { return *Transfer; }

private:
    QString ServerAddress;

    // The group calendar and the transit calendar that a calendar file is
    // loaded into before it is distributed to the personal (Storage) and the
    // group calendar. Neither reminds.
    TSchedulerStorage GroupStorage{&SchedulerClock, &SchedulerTimers};
    TSchedulerStorage StorageTransit{&SchedulerClock, &SchedulerTimers};

    QWidget* TabSheet3; // "Group Resources"
    TScheduler* GroupScheduler;
    TScheduler* SchedulerTransit; // hidden
    // The exchange's one-shot timer, 100 ms: the upload of the personal calendar.
    Timer* CalendarPeredacha;
    // ClientSocket1, downloading the group calendar, and ServerSocket2,
    // serving the own calendar to the serving manager.
    GroupCalendarTransfer* Transfer;

public:

    void FormCreate() override;
    // A dismissal while online is uploaded like any other change.
    void StorageRemindersDismissReminder(TSchedulerReminder* reminder) override;

    // The calendars, and their exchange with the manager, which keeps the
    // state of the edits that a received calendar waits for.
    GroupCalendarExchange& exchange() const { return *exchange_; }
    void AddOwnResource();
    void LoadReceivedCalendar();
    void LoadTransitCalendar();
    void DistributeTransitCalendar();
    void ApplyOwnRights();
    void SetMyResourceWritable();
    void SetMyResourceReadOnly();
    void ShowMyResourceAccessState();
    void ShowGroupAccessState();

    // The group scheduler draws the same e-mail images as the personal one.
    void GroupSchedulerInitEventImages(TScheduler* scheduler, TSchedulerControlEvent* event,
                                       std::vector<int>& images);
    // The access indicators of the page shown.
    void PageControl1PageChanging(QWidget* page);
    // The serving manager is present; Label1 reads " Online!" then.
    bool Online() const;

    // CalendarPeredacha's tick: the upload of the personal calendar as
    // "kelmoschLAN2", announced by "IamIzmen". A failed write is tried again
    // after a growing pause.
    void CalendarPeredachaTimer();
    void UploadOwnCalendar();

    // The personal calendar as a document in calendar files (shared-app/document/).
    DocumentCommands& documents() const { return *documents_; }
    void SaveCalendarFile();
    void BarButton41Click();  // "New"
    void BarButton27Click();  // "Open..."
    void BarButton29Click();  // "Save"
    void BarButton39Click();  // "Save As..."
    void BarButton105Click(); // "Drive USB" > "Import..."
    void BarButton106Click(); // "Drive USB" > "Save As..."
    void ApplicationMenuExtraPaneItemClick(int index); // "Recent Calendars"

    // The commands on the personal calendar as a whole.
    MainWindowCommands& commands() const { return *commands_; }
    void BarButton38Click(); // "All Events"
    void BarButton88Click(); // "Rename..."
    void BarButton92Click(); // "Events Older Than..."

protected:
    CommandsHost& commandsHost() override;
    std::vector<TScheduler*> ViewedSchedulers() const override {
        return {Scheduler, GroupScheduler};
    }
    void SaveBeforeQuitting() override { SaveCalendarFile(); }
    // The restored calendar is tied to no file, and goes to the manager 100 ms
    // later when online.
    void restoreFromBackup(const std::string& file) override;

    // Hooks of the file transfer: download the group calendar "kelmoschLAN"
    // from ServerAddress unless a download runs; listen for the manager's
    // requests of "kelmoschLAN2" unless listening; close both sockets.
    virtual void RequestGroupCalendar();
    virtual void OpenTransferServer();
    void CloseTransferSockets() override;

    void loadLastCalendar();

private:
    void buildGroupPage();
    // The exchange follows the edits of the personal calendar, and those of
    // the group scheduler hold back a distribution.
    void followEdits();
    // A received calendar loaded after its download: the server state's
    // text goes.
    void receivedCalendarLoaded();

    // The calendar file loads of the start-up: the damaged file is reported
    // and renamed aside, so that it is not read again at the next start.
    void loadCalendarFile(const std::string& fileName);

    // What the serving manager's presence and notices do.
    void followManager();
    void managerAnnounced(const QString& address);
    void noticeFromManager(const QByteArray& notice, const QString& address);
    void goOnline();
    void goOffline();

    void buildExchange();
    void buildTransfer();
    // The serving manager's address while it serves: the host of the
    // downloads and the only peer that ServerSocket2 answers.
    QHostAddress servingManager() const;

    void buildPersonalCommands();
    void buildDocument();

    // The window as each role reaches it, each defined where it is built.
    class ExchangeHostAdapter;
    class CommandsHostAdapter;
    class DocumentHostAdapter;
    std::unique_ptr<CommandsHost> commandsHost_;
    std::unique_ptr<MainWindowCommands> commands_;
    std::unique_ptr<DocumentHost> documentHost_;
    std::unique_ptr<DocumentCommands> documents_;
    std::unique_ptr<SchedulerCalendarView> personalView_;
    std::unique_ptr<SchedulerCalendarView> groupView_;
    std::unique_ptr<SchedulerCalendarView> transitView_;
    // Why the personal calendar is read-only, shown in a bar above it.
    std::unique_ptr<ReadOnlyReason> readOnlyReason_;
    std::unique_ptr<ExchangeHost> exchangeHost_;
    std::unique_ptr<GroupCalendarExchange> exchange_;
};

} // namespace kelmo
