#pragma once
// The main window of KelmoManager: the shared main window showing the group
// calendar on one page without tabs, with the serving choice, the resources
// table, the automatic save and the manager's side of the network: serving
// the group calendar, registering users, fetching and merging their changed
// calendars and publishing the group calendar.
#include "user-app/calendar/scheduler_calendar_view.h"
#include "user-app/main_window.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QHostAddress>
#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class ManagerCommands;
class RadioGroup;
class ResourcesTable;
class TransferClient;
class TransferServer;

class ManagerForm : public TForm1 {
    Q_OBJECT
public:
    // The ports the user programs download from (ServerSocket1) and serve
    // their own calendars on (their ServerSocket2).
    static constexpr quint16 kServerPort = GroupCalendarTransfer::kManagerPort;
    static constexpr quint16 kUserPort = GroupCalendarTransfer::kUserPort;
    explicit ManagerForm(const ProgramSettings& settings, QWidget* parent = nullptr);
    ~ManagerForm() override;

    // Module globals of the manager.
    std::string OldName;
    QString UserIP;
    std::string FetchedUserName;

    // Flags of the manager's main window.
    bool TransferBusy = false;
    bool FetchInProgress = false;
    bool MergePublishFlag = false;

    RadioGroup* RadioGroup1;      // " KelmoServer: " "Online" (serve) / "Offline"
    RibbonEditItem* BarSpinEdit1; // "AutoSave every:"
    Timer* Timer1AutoSave;
    Timer* VertushkaZabora; // fetch pump, 1000 ms
    ResourcesTable* tvResources;
    TransferServer* ServerSocket1;
    TransferClient* ClientSocket2;
    SchedulerCalendarView GroupView; // Scheduler, as the calendar files see it

    bool Serving() const;

    // The manager keeps the group calendar itself and receives none, and its
    // windows refuse nothing for a server state: it serves itself.
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    QIcon programIcon() const override;
    bool resourceNameTaken(const std::string& name) const override;
    QString serverStateText() const override { return {}; }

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

    // Serving and presence.
    void UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender) override;
    void RadioGroup1Click();
    void ApplyServerMode();
    void EnsureUserResource();
    void ApplyPeerRename();

    // Publication.
    void CalendarPeredachaTimer() override; // the shared one-shot timer publishes here
    void PublishGroupCalendar();

    // Fetch and merge.
    void VertushkaZaboraTimer();
    void FetchNextChangedCalendar();
    void RequestUserCalendar();
    void ClientSocket2Disconnect(bool received);
    void MergeTransitCalendar();

    // The group calendar document.
    void AddOwnResource() override;
    void OpenCalendarFile();
    void SaveCalendarFile();
    void BarButton29Click(); // "Save"

protected:
    // The peer that a user's download of ".\kelmoschLAN" comes from.
    bool IsKnownPeer(const QHostAddress& peer) const;
    // A note on the status bar and in the log.
    void Note(const QString& text);

    void SaveBeforeQuitting() override { SaveCalendarFile(); }
    void LeaveNetwork() override;
    void CloseTransferSockets() override;

private:
    void buildManagerComponents();
    void readManagerSettings();
    void openCalendarAtStart(const std::string& path);
    void conflictWithManager(const QString& otherName, const QString& program);
    void endFetch(bool received);
    void refuseIfNotMergeable() const;
    // The steps run inside one update bracket of the group calendar, whose
    // view is refreshed afterwards, also when a step fails.
    void updateGroupCalendar(const std::function<void()>& steps);
    void setMark(const QString& address);

    std::unique_ptr<ManagerCommands> commands_;
};

} // namespace kelmo
