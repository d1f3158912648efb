#pragma once
// TForm1, the main window that both programs share: the ribbon, the page
// control with the calendars' pages beside the navigator panel with the peer
// list, the status bar, the tray icon and its menu, the property store, the
// calendar stores, the presence on the network, and the life of the window
// from its constructor to its close. The document, backup, reminder and
// export commands add their components to the places this class offers
// (ribbon tabs, pages, navigator panel, status panels) and fill the hooks
// below; the manager derives its own main window from it.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "platform/net/adapter_details.h"
#include "platform/net/network_info.h"
#include "user-app/calendar/start_load_guard.h"
#include "user-app/program_settings.h"
#include "platform/reminders/qt_timer_service.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/ribbon_form.h"
#include "platform/widgets/text_tray_icon.h"
#include "platform/widgets/timer.h"

#include <QDate>
#include <QHostAddress>
#include <QMenu>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace kelmo {

class FrameAnimator;
class GroupCalendarExchange;
class GroupCalendarTransfer;
class CommandsHost;
class MainWindowCommands;
class PeerList;
class Presence;
class PrintCommands;
class PrintHost;
class SchedulerCalendarView;

// The network-information component: the computer's host name (empty when it
// cannot be read) and the adapters on offer, in their stable order.
struct NetworkInformation {
    std::function<QString()> hostName = localHostName;
    std::function<QList<NetworkAdapter>()> adapters = kelmo::networkAdapters;
    std::function<AdapterDetails(const NetworkAdapter&)> details = [](const NetworkAdapter& a) {
        return adapterDetails(a);
    };
};

class TForm1 : public RibbonForm,
               public ProgramContext,
               public CalendarsContext,
               public ServerStateContext {
    Q_OBJECT
public:
    explicit TForm1(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    const ProgramSettings& settings() const { return settings_; }

    // What the secondary windows may use of this window.
    MainWindowContext windowContext() { return {*this, *this, *this}; }
    QString applicationTitle() const override { return settings_.title; }
    QIcon programIcon() const override;
    QString settingsFileName() const override { return settings_.settingsFile; }
    QWidget* mainWindow() override { return this; }
    std::string networkName() const override { return MyName; }
    QString hostName() const override { return IPInfo1.hostName(); }
    bool usableAsNetworkName(const std::string& name) const override;
    void storeNetworkName(const std::string& name) override;
    std::optional<WorkRangeSettings> storedWorkRange() const override;
    void storeWorkRange(const WorkRangeSettings& range) override;
    QList<NetworkAdapter> networkAdapters() const override { return IPInfo1.adapters(); }
    AdapterDetails networkAdapterDetails(const NetworkAdapter& adapter) const override {
        return IPInfo1.details(adapter);
    }
    QString adapterNumber() const override;
    void setAdapterNumber(const QString& number) override;
    std::vector<LabelRow> readLabelRows(const QString& file) const override;
    std::vector<TSchedulerEventLabel> writeLabelFile(const QString& file,
                                                     const std::vector<LabelRow>& rows) override;
    TSchedulerStorage& ownCalendar() override { return Storage; }
    TSchedulerStorage* receivedGroupCalendar() override { return &GroupStorage; }
    void refreshOwnCalendar() override;
    bool resourceNameTaken(const std::string& name) const override;
    QString serverStateText() const override;

    // The program folder, with a trailing separator: the working directory,
    // in which settings, label and calendar files are opened by their names.
    static QString programFolder();

    // State shared by the handlers of the main window; 8-bit text in the code page.
    std::string MyName;
    std::string CurrentFile;
    std::string MailFrom;
    std::string LastDatagram;
    QString ServerAddress; // the serving manager, host of the group calendar's download
    std::string BackupAuto;
    std::string BackupAutoRun;
    std::string BackupFolder;
    std::string BackupRemove;
    std::string EmailRemindersOn = "No";
    bool Modified = false;
    bool ServerCalendarRequested = false;
    bool MyResourceWritable = false;

    // The timers of the stores' reminders engines, on the event loop.
    QtSchedulerTimerService SchedulerTimers;
    // The calendars: personal, group, and the transit calendar that a
    // calendar file is loaded into before it is distributed to the other two.
    // Only the personal calendar reminds.
    TSchedulerStorage Storage{nullptr, &SchedulerTimers};
    TSchedulerStorage GroupStorage{nullptr, &SchedulerTimers};
    TSchedulerStorage StorageTransit{nullptr, &SchedulerTimers};

    NetworkInformation IPInfo1;
    // The adapter that the number in AdapterLabel chose at start.
    std::optional<NetworkAdapter> SelectedAdapter;

    // Places for the components of the other commands.
    RibbonTab* HomeTab;
    RibbonTab* ViewTab;
    RibbonTab* OptionsTab;
    RibbonTab* HelpTab;
    PageControl* PageControl1;
    QWidget* TabSheet1; // "My Resource"
    QWidget* TabSheet3; // "Group Resources"
    QWidget* Panel2;    // navigator panel: online state and peer list
    TextTrayIcon* TrayIcon;
    QMenu* TrayPopup;
    Timer* TrayTimer;

    // Components of the start-up and the presence on the network.
    QLabel* AdapterLabel;         // the 1-based number of the chosen adapter
    RibbonEditItem* BarEditItem4; // the chosen adapter's address
    TcxScheduler* Scheduler;
    TcxScheduler* GroupScheduler;
    TcxScheduler* SchedulerTransit; // hidden
    PeerList* TreeList1;
    QLabel* Label1; // " Online!" or " Offline..."
    FrameAnimator* GIFAnimator1;
    QLabel* ImageMyColor;
    QLabel* ImageGrpColor;
    QLabel* ImageMyBW;
    QLabel* ImageGrpBW;
    // The presence's timers: its broadcast, 2000 ms, and the ageing of the
    // peer table, 4000 ms.
    Timer* TimerRassylki;
    Timer* Schetchik;
    Timer* AutoBackupTimer; // automatic backup
    // The exchange's one-shot timer, 100 ms: the user program uploads its
    // personal calendar, the manager publishes the group calendar.
    Timer* CalendarPeredacha;
    // ClientSocket1, downloading the group calendar, and ServerSocket2,
    // serving the own calendar to the serving manager.
    GroupCalendarTransfer* Transfer;

    // Handlers.
    void FormCreate() override;
    void FormClose(CloseAction& action) override;
    void WMQueryEndSession();
    void Minimize();
    void TrayTimerTimer();
    void TrayIconDblClick();
    void OpenTraceAlarm11Click();
    void Close1Click();
    void AboutClick();
    void HelpClick();
    void BarLargeButton15Click(); // "E&xit"
    void BarLargeButton16Click(); // web site
    void BarLargeButton17Click(); // "Check for free updates"
    void BarButton107Click();     // "Support &Center"
    void BarButton108Click();     // "Client C&enter"
    void BarButton71Click();      // "Enable on Windows startup"

    // The commands that open a secondary window and apply its result.
    MainWindowCommands& commands() const { return *commands_; }
    void BarButton38Click();      // "All Events"
    void BarButton88Click();      // "Rename..."
    void BarButton89Click();      // "Labels"
    void BarButton90Click();      // "Work Range"
    void BarButton92Click();      // "Events Older Than..."
    void BarLargeButton31Click(); // "Network Interfaces"

    // Presence on the network: the endpoint UDPPort1, the peer table that
    // TreeList1 shows and the online state that Label1 shows.
    Presence& presence() const { return *presence_; }
    // Every datagram heard, after the peer table took it.
    virtual void UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender);
    int TreeList1GetNodeImageIndex(int row) const;

    // The calendars, and their exchange with the manager, which keeps the
    // state of the edits that a received calendar waits for.
    GroupCalendarExchange& exchange() const { return *exchange_; }
    virtual void AddOwnResource();
    void LoadReceivedCalendar();
    void LoadTransitCalendar();
    void DistributeTransitCalendar();
    void ApplyOwnRights();
    void SetMyResourceWritable();
    void SetMyResourceReadOnly();
    void ShowMyResourceAccessState();
    void ShowGroupAccessState();

    // The edit guards of the personal scheduler: an edit runs from a before
    // to its after handler; a change made while online is uploaded 100 ms
    // after it. The manager's variants replace them.
    virtual void SchedulerBeforeDragEvent(TSchedulerEvent* event);
    virtual void SchedulerBeforeEditing(TSchedulerEvent* event);
    virtual void SchedulerBeforeSizingEvent(TSchedulerEvent* event);
    virtual void SchedulerAfterDragEvent(TSchedulerEvent* event);
    virtual void SchedulerAfterEditing(TSchedulerEvent* event);
    virtual void SchedulerAfterSizingEvent(TSchedulerEvent* event);
    virtual void SchedulerBeforeDeleting(TSchedulerEvent* event, bool recurring);
    virtual void SchedulerEventPopupMenuClick(int item, int subItemIndex);
    // The personal store's deletion notice: the upload of a recurring event's deletion.
    virtual void StorageEventDeleted(TSchedulerEvent* event);
    // The group scheduler's edits hold back the distribution of a download.
    void GroupSchedulerBeforeEditing(TSchedulerEvent* event);
    void GroupSchedulerBeforeSizingEvent(TSchedulerEvent* event);
    void GroupSchedulerAfterEditing(TSchedulerEvent* event);
    void GroupSchedulerAfterSizingEvent(TSchedulerEvent* event);
    // The access indicators of the page shown.
    void PageControl1PageChanging(QWidget* page);
    // The serving manager is present; Label1 reads " Online!" then.
    bool Online() const;

    // View commands, on both schedulers alike.
    void BarLargeButton19Click(); // "Current Work week"
    void BarLargeButton20Click(); // "Current Month"
    void BarButton12Click();      // "at Right"
    void BarButton28Click();      // "at Left"
    void BarButton36Click();      // "Date Navigator"
    void BarButton102Click();     // "Always Show Event Time"

    // CalendarPeredacha's tick: here the upload of the personal calendar as
    // "kelmoschLAN2", announced by "IamIzmen"; the manager publishes instead.
    // A failed write is tried again after a growing pause.
    virtual void CalendarPeredachaTimer();
    void UploadOwnCalendar();

    // Print commands of the group "Print Options", on the report link of the
    // page shown.
    void BarLargeButton8Click(); // "Print Designer"
    void BarLargeButton6Click(); // "Print..."
    void BarLargeButton7Click(); // "Print Preview"
    void BarButton1Click();      // "Page Setup..."
    void ComponentPrinter1EndGenerateReport();
    PrintCommands& printing() { return *printing_; }

    // The tray text for a day: the day of the month without leading zero.
    static QString TrayText(const QDate& day);

    // Status panels.
    static constexpr int kServerStatePanel = 0;
    static constexpr int kReadWriteIndicator = 1;
    static constexpr int kReadWriteText = 2;
    static constexpr int kReadOnlyIndicator = 3;
    static constexpr int kReadOnlyText = 4;
    // Failures that must not interrupt the user again, such as a reload that
    // failed while its error box is still open.
    static constexpr int kNotePanel = 5;
    // The frame of GIFAnimator1 that shows the offline state.
    static constexpr int kOfflineFrame = 5;

protected:
    // What the commands reach of this window; the manager's own commands too.
    CommandsHost& commandsHost() const;
    // Asks about saving a modified calendar before the program ends; Cancel
    // ends in a silent abort.
    void SettleChangesBeforeQuitting();
    // Saves the personal calendar as the "Save" command does; cancelling its
    // save dialog ends in a silent abort. Filled by the document commands.
    virtual void SaveBeforeQuitting() {}
    // Stops the presence broadcast, broadcasts "n!o" (a failed send is
    // ignored) and closes the transfer sockets.
    virtual void LeaveNetwork();
    // Drops an edit in progress from the personal scheduler's view when the
    // window goes to the tray.
    virtual void RefreshSchedulerAfterDroppedEdit() { Scheduler->RefreshView(); }
    // Ends the program at once with the exit code.
    [[noreturn]] virtual void EndProgram(int exitCode);
    // Broadcasts one datagram through UDPPort1; false when it could not be sent.
    bool Broadcast(const std::string& datagram);

    // Hooks of the file transfer: download the group calendar "kelmoschLAN"
    // from ServerAddress unless a download runs; listen for the manager's
    // requests of "kelmoschLAN2" unless listening; close both sockets.
    virtual void RequestGroupCalendar();
    virtual void OpenTransferServer();
    virtual void CloseTransferSockets();
    // The automatic backup, run by AutoBackupTimer.
    virtual void AutoBackupTimerTimer() {}

    // Steps of FormCreate, which the manager's creation handler shares.
    void prepareProgramFolder();
    void findNetworkName();
    void selectAdapter();
    void readNetworkNameSetting();
    void readSettingsFile();
    void applyWorkRange();
    void applyBackupSettings();
    void applyDefaultBackup();
    void applyShowEventTime();
    void loadLastCalendar();
    void showOfflinePicture();
    void readLabels();
    void restoreViews();
    void minimizeOnStartup();
    // Opens UDPPort1 on the chosen adapter; false when it stays closed.
    bool openPresence();
    // A damaged value or file that start-up sets aside.
    void reportSetAside(const QString& text);
    // A text in the note panel.
    void showNote(const QString& text);
    // The calendar loads of the start-up go through it.
    StartLoadGuard startLoadGuard() const;

private:
    void buildRibbon();
    void buildCommandButtons();
    void buildClientArea();
    void buildNavigatorPanel();
    void buildStatusBar();
    void buildTray();
    void buildPresence();
    void buildSchedulers();
    void connectViewCommands();
    void enableNavigatorPlacement();
    void connectEditGuards();
    // The end of every edit of the personal calendar.
    void endPersonalEdit();
    // A received calendar loaded after its download: the server state's
    // text goes.
    void receivedCalendarLoaded();

    // The calendar file loads of the start-up: the damaged file is reported
    // and renamed aside, so that it is not read again at the next start.
    void loadCalendarFile(const std::string& fileName);

    // What the serving manager's presence and notices do.
    void managerAnnounced(const QString& address);
    void noticeFromManager(const QByteArray& notice, const QString& address);
    void goOnline();
    void goOffline();
    void showAccessIndicators(bool readWriteLit);

    void buildExchange();
    void buildTransfer();
    void buildPrinting();
    // The serving manager's address while it serves: the host of the
    // downloads and the only peer that ServerSocket2 answers.
    QHostAddress servingManager() const;

    Presence* presence_;
    Timer* peerListRepaint_;
    class ExchangeHostAdapter;
    class CommandsHostAdapter;
    std::unique_ptr<CommandsHostAdapter> commandsHost_;
    std::unique_ptr<MainWindowCommands> commands_;
    std::unique_ptr<SchedulerCalendarView> personalView_;
    std::unique_ptr<SchedulerCalendarView> groupView_;
    std::unique_ptr<SchedulerCalendarView> transitView_;
    std::unique_ptr<ExchangeHostAdapter> exchangeHost_;
    std::unique_ptr<GroupCalendarExchange> exchange_;
    std::unique_ptr<PrintHost> printHost_;
    std::unique_ptr<PrintCommands> printing_;
    ProgramSettings settings_;
};

} // namespace kelmo
