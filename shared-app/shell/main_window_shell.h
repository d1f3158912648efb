#pragma once
// The shell that the main windows of both programs are built on: the ribbon,
// the page control with the main calendar's page beside the navigator panel
// (online state and peer list), the status bar, the tray icon and its menu,
// the property store, the main calendar, the presence on the network, the
// start-up housekeeping and the life of the window from its constructor to
// its close. The user program adds its role (group page, group calendar,
// transfer pair, exchange) in TForm1, the manager its roles (fetch of user
// calendars, publication) in its own window. The document, backup, reminder
// and export commands add their components to the places the shell offers
// (ribbon tabs, pages, navigator panel, status panels).
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "platform/net/adapter_details.h"
#include "platform/net/network_info.h"
#include "platform/reminders/program_clock.h"
#include "platform/reminders/qt_timer_service.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/ribbon_form.h"
#include "platform/widgets/text_tray_icon.h"
#include "platform/widgets/timer.h"
#include "shared-app/calendar/start_load_guard.h"
#include "shared-app/editing/edit_session.h"
#include "shared-app/printing/report_links.h"
#include "shared-app/program_settings.h"

#include <QDate>
#include <QHostAddress>
#include <QMenu>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace kelmo {

class CommandsHost;
class FrameAnimator;
class PeerList;
class Presence;
class PrintCommands;
class BackupCommands;
class BackupHost;
class ExportCommands;
class OutlookCommands;
class OutlookHost;
class PrintHost;
class TSchedulerDateNavigator;
class ViewCommands;
struct TDateNavigatorDrawInfo;
class ReminderAlerts;
class ReminderMail;
class ReminderMailHost;
class TSchedulerReminder;

// The network-information component: the computer's host name (empty when it
// cannot be read) and the adapters on offer, in their stable order.
struct NetworkInformation {
    std::function<QString()> hostName = localHostName;
    std::function<QList<NetworkAdapter>()> adapters = kelmo::networkAdapters;
    std::function<AdapterDetails(const NetworkAdapter&)> details = [](const NetworkAdapter& a) {
        return adapterDetails(a);
    };
};

class MainWindowShell : public RibbonForm,
                        public ProgramContext,
                        public CalendarsContext,
                        public ServerStateContext {
    Q_OBJECT
public:
    ~MainWindowShell() override;

    const ProgramSettings& settings() const { return settings_; }

    // What the secondary windows may use of this window; each program tells
    // which group calendar it receives.
    MainWindowContext windowContext() { return {*this, *this, *this}; }
    QString applicationTitle() const override { return settings_.title; }
    QIcon programIcon() const override;
    QString settingsFileName() const override { return settings_.settingsFile; }
    QWidget* mainWindow() override { return this; }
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
    std::optional<int> labelColor(const std::string& colorText) const override;
    void refreshOwnCalendar() override;
    QString folder() const override { return programFolder(); }
    std::string myName() const override { return MyName; }
    std::optional<MailSettings> storedMailSettings() const override;
    TSchedulerStorage& ownCalendar() override { return Storage; }
    bool ownCalendarReadOnly() const override;
    void backupOwnCalendar(const std::string& file) override;
    QString serverStateText() const override;

    // The program folder, with a trailing separator: the working directory,
    // in which settings, label and calendar files are opened by their names.
    static QString programFolder();

    // State shared by the handlers of the main window; 8-bit text in the code page.
    std::string MyName;
    std::string CurrentFile;

    // The clock and the timers of the stores' reminders engines, on the event loop.
    ProgramClock SchedulerClock;
    QtSchedulerTimerService SchedulerTimers;
    // The main calendar, shown by Scheduler on TabSheet1: the user's personal
    // calendar, the manager's group calendar. It reminds.
    TSchedulerStorage Storage{&SchedulerClock, &SchedulerTimers};

    NetworkInformation IPInfo1;

    PageControl* PageControl1;
    QWidget* TabSheet1; // "My Resource"
    TextTrayIcon* TrayIcon;

    // Components of the start-up and the presence on the network.
    QLabel* AdapterLabel;         // the 1-based number of the chosen adapter
    TScheduler* Scheduler;
    PeerList* TreeList1;
    QLabel* Label1; // " Online!" or " Offline..."
    FrameAnimator* GIFAnimator1;
    // The presence's timers: its broadcast, 2000 ms, and the ageing of the
    // peer table, 4000 ms.
    Timer* TimerRassylki;
    Timer* Schetchik;
    Timer* AutoBackupTimer; // the backups' timer

    // Handlers.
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

    // The commands both programs share that open a secondary window and
    // apply its result.
    void BarButton89Click();      // "Labels"
    void BarButton90Click();      // "Work Range"
    void BarLargeButton31Click(); // "Network Interfaces"

    // Presence on the network: the endpoint UDPPort1, the peer table that
    // TreeList1 shows and the online state that Label1 shows.
    Presence& presence() const { return *presence_; }
    // Every datagram heard, after the peer table took it.
    virtual void UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender);
    int TreeList1GetNodeImageIndex(int row) const;

    // View commands, on every scheduler the window shows alike. The fifteen
    // view buttons run their commands from one table, by name.
    ViewCommands& views() const { return *views_; }
    void ViewButtonClick(const QString& button);
    void ResetViewButtons();
    void BarEditItem1Change();    // "Time interval", Vertical Timeline
    void BarEditItem2Change();    // "Time interval", Horizontal Timeline
    void BarEditItem1CurChange(); // the user moves it
    void BarEditItem2CurChange();
    void SchedulerViewDayTimeRulerPopupMenuClick(TScheduler* scheduler);
    void TimerTrackBaraTimer();
    void BarButton73Click();  // "12hr format"
    void BarButton74Click();  // "24hr format"
    void BarButton12Click();  // "at Right"
    void BarButton28Click();  // "at Left"
    void BarButton36Click();  // "Date Navigator"
    void BarButton76Click();  // Group by "None"
    void BarButton77Click();  // Group by "Resource"
    void BarButton78Click();  // Group by "Date"
    void BarButton102Click(); // "Always Show Event Time"
    void SchedulerResourceNavigatorButtonClick() {}
    void SchedulerContentPopupMenuPopup() {}
    // The date navigators' drawing: seasons, selected day, weekends.
    void SchedulerDateNavigatorCustomDrawContent(TSchedulerDateNavigator* navigator,
                                                 QPainter& canvas, TDateNavigatorDrawInfo& info,
                                                 bool& done);
    void SchedulerDateNavigatorCustomDrawDayCaption(TSchedulerDateNavigator* navigator,
                                                    QPainter& canvas, TDateNavigatorDrawInfo& info,
                                                    bool& done);
    void SchedulerDateNavigatorCustomDrawDayNumber(TSchedulerDateNavigator* navigator,
                                                   QPainter& canvas, TDateNavigatorDrawInfo& info,
                                                   bool& done);

    // Reminders of the main calendar: the sound, the window and the e-mail queue.
    ReminderAlerts& reminders() const { return *reminders_; }
    virtual void StorageRemindersAlertReminder(TSchedulerReminder* reminder);
    virtual void StorageRemindersDismissReminder(TSchedulerReminder*) {}
    void BarButton75Click(); // "Show reminders window"
    void BarButton87Click(); // "Reminder sound..."

    // Reminder e-mails (shared-app/mail/): the sending of what the alerts
    // queue through FileMailer1, the results parked in TreeListInfoMemo
    // during an edit, EmailRemindersOn and MailFrom, and the images events
    // show.
    ReminderMail& mail() const { return *mail_; }
    void BarButton91Click(); // "Email Reminders"
    void EmailVertushkaTimer();
    void SendQueuedReminderEmail();
    void ApplyQueuedMailStatus();
    void SchedulerInitEventImages(TScheduler* scheduler, TSchedulerControlEvent* event,
                                  std::vector<int>& images);
    // The edits of the main calendar: whether one runs, Modified, the
    // creator stamp; each program gives its rules and listens.
    EditSession& edits() const { return *edits_; }

    // "Export To..." of the main calendar (shared-app/export/), and the exchange
    // with Outlook (shared-app/outlook/).
    void BarButton9Click();  // "Excel", "All Dates"
    void BarButton10Click(); // "Text", "All Dates"
    void BarButton11Click(); // "Html", "All Dates"
    void BarButton13Click(); // "Xml", "All Dates"
    void BarButton94Click(); // "Excel", "Only Selected Dates"
    void BarButton95Click(); // "Text", "Only Selected Dates"
    void BarButton96Click(); // "Html", "Only Selected Dates"
    void BarButton97Click(); // "Xml", "Only Selected Dates"
    void ExportToOutlook();
    void ImportFromOutlook();
    void BarButton8Click();       // "Outlook" in "Export To..."
    void BarButton6Click();       // "Outlook" in "Import From..."
    void BarLargeButton13Click(); // "Synchronize with Outlook"

    // The backups of the own calendar: the automatic backup with the [Backup]
    // values it runs on, "Backup" and "Restore".
    BackupCommands& backup() const { return *backup_; }
    void AutoBackupTimerTimer();
    void BarButton103Click(); // "Backup"
    void BarButton104Click(); // "Restore"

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
    explicit MainWindowShell(const ProgramSettings& settings, QWidget* parent = nullptr);

    // Places for the components of the other commands.
    RibbonTab* HomeTab;
    RibbonTab* OptionsTab;
    RibbonTab* HelpTab;
    RibbonTab* ResourcesTab;
    QWidget* Panel2; // navigator panel: online state and peer list
    QMenu* TrayPopup;
    Timer* TrayTimer;
    RibbonEditItem* BarEditItem4; // the chosen adapter's address
    // The adapter that the number in AdapterLabel chose at start.
    std::optional<NetworkAdapter> SelectedAdapter;
    // The last datagram heard, 8-bit text in the code page.
    std::string LastDatagram;
    // The online pictures of the own and the group calendar.
    QLabel* ImageMyColor;
    QLabel* ImageGrpColor;
    QLabel* ImageMyBW;
    QLabel* ImageGrpBW;

    // The schedulers the view commands act on; the main one at least.
    virtual std::vector<TScheduler*> ViewedSchedulers() const { return {Scheduler}; }
    // What the commands reach of the window; each program has its own, on
    // the part both share.
    friend class ShellCommandsHost;
    virtual CommandsHost& commandsHost() = 0;
    // Asks about saving a modified calendar before the program ends; Cancel
    // ends in a silent abort.
    void SettleChangesBeforeQuitting();
    // Saves the main calendar as the "Save" command does; cancelling its
    // save dialog ends in a silent abort. Filled by the document commands.
    virtual void SaveBeforeQuitting() {}
    // Stops the presence broadcast, broadcasts "n!o" (a failed send is
    // ignored) unless the program has said it already, and closes the
    // transfer sockets.
    virtual void LeaveNetwork();
    virtual void CloseTransferSockets() {}
    // Ends the program at once with the exit code.
    [[noreturn]] virtual void EndProgram(int exitCode);
    // Broadcasts one datagram through UDPPort1; false when it could not be sent.
    bool Broadcast(const std::string& datagram);
    // Replaces the own calendar by a backup's; each program keeps what it must
    // and tells the others.
    virtual void restoreFromBackup(const std::string& file) = 0;
    // The "Backup" command ended after applying the settings.
    virtual void backupCommandEnded() {}
    // "Enable on Windows startup" or "Minimize on startup" was clicked.
    virtual void startOptionChanged() {}

    // Steps of the creation handlers of both programs.
    void prepareProgramFolder();
    void findNetworkName();
    void selectAdapter();
    void readNetworkNameSetting();
    void readSettingsFile();
    // The e-mail settings of ".\zazevi.dat"; errors leave e-mails off.
    void readEmailSettings();
    void applyWorkRange();
    void applyBackupSettings();
    void applyDefaultBackup();
    void applyShowEventTime();
    void showOfflinePicture();
    void readLabels();
    void restoreViews();
    // The ruler menu and the navigator drawing of a scheduler the view
    // commands act on.
    void connectSchedulerViews(TScheduler* scheduler);
    void minimizeOnStartup();
    // Opens UDPPort1 on the chosen adapter; false when it stays closed.
    bool openPresence();
    // The Outlook commands report to this host from now on.
    void useOutlookHost(std::unique_ptr<OutlookHost> host);
    // A damaged value or file that start-up sets aside: on the error output,
    // in the note panel and in a box that holds up nothing.
    void reportSetAside(const QString& text);
    // A text in the note panel.
    void showNote(const QString& text);
    // The status panels' access indicators: the lit one green, the other off.
    void showAccessIndicators(bool readWriteLit);
    // The calendar loads of the start-up go through it.
    StartLoadGuard startLoadGuard() const;
    // The print commands on the program's report links, once its schedulers exist.
    void buildPrinting(ReportLinks links);

private:
    void buildRibbon();
    void buildCommandButtons();
    void buildClientArea();
    void buildNavigatorPanel();
    void buildStatusBar();
    void buildTray();
    void buildPresence();
    void buildEditSession();
    void buildReminders();
    void buildMail();
    void buildBackup();
    void buildExportCommands();
    void connectViewCommands();

    // "Show reminders window"'s down state; off where the program has none.
    bool reminderWindowShown() const;

    RibbonButton* autostartButton_;                // "Enable on Windows startup"
    RibbonButton* minimizeOnStartupButton_;        // "Minimize on startup"
    RibbonButton* reminderWindowButton_ = nullptr; // "Show reminders window"
    Presence* presence_;
    // "n!o" went out: the close that follows says it no second time.
    bool leavingAnnounced_ = false;
    ViewCommands* views_;
    Timer* peerListRepaint_;
    std::unique_ptr<EditSession> edits_;
    std::unique_ptr<ReminderAlerts> reminders_;
    std::unique_ptr<ReminderMailHost> mailHost_;
    std::unique_ptr<ReminderMail> mail_;
    std::unique_ptr<ISchedulerStorageListener> mailStoreListener_;
    class BackupHostAdapter;
    std::unique_ptr<BackupHost> backupHost_;
    std::unique_ptr<BackupCommands> backup_;
    std::unique_ptr<ExportCommands> exports_;
    std::unique_ptr<OutlookHost> outlookHost_;
    std::unique_ptr<OutlookCommands> outlook_;
    std::unique_ptr<PrintHost> printHost_;
    std::unique_ptr<PrintCommands> printing_;
    ProgramSettings settings_;
};

} // namespace kelmo
