// The creation handler of the user program's main window: the shell's
// housekeeping, then the last known calendars, the network endpoints and the
// chosen view. The program starts offline, its personal calendar read-only.
#include "platform/text/code_page.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

#include <QDir>
#include <QFileInfo>

namespace kelmo {
namespace {

// The last group calendar received from the manager, and the own calendar as
// last uploaded to it.
const char* const kReceivedCalendar = "kelmoschLAN";
const char* const kOwnUpload = "kelmoschLAN2";

} // namespace

void TForm1::FormCreate() {
    prepareProgramFolder();
    findNetworkName();
    readEmailSettings();
    readNetworkNameSetting();
    PageControl1->setActivePage(TabSheet1);
    readSettingsFile();
    BarButton75Click(); // the reminder window as the restored button says
    setDocumentName(toQString(MyName));
    AddOwnResource();
    if (!exchange().EventEditing())
        loadLastCalendar();
    SetMyResourceReadOnly();
    showOfflinePicture();
    if (openPresence())
        Broadcast(MyName);
    TimerRassylki->setEnabled(true);
    OpenTransferServer();
    ShowMyResourceAccessState();
    readLabels();
    restoreViews();
    minimizeOnStartup();
    Scheduler->RefreshView();
}

// The newer of the own last upload and the last received group calendar;
// with equal times the group calendar.
void TForm1::loadLastCalendar() {
    const QFileInfo own(QDir::current().filePath(kOwnUpload));
    const QFileInfo received(QDir::current().filePath(kReceivedCalendar));
    if (!own.exists() && !received.exists())
        return;
    const bool loadOwn =
        own.exists() && (!received.exists() || own.lastModified() > received.lastModified());
    loadCalendarFile(loadOwn ? kOwnUpload : kReceivedCalendar);
}

void TForm1::loadCalendarFile(const std::string& fileName) {
    const std::string report = startLoadGuard().load(fileName, [&] {
        if (fileName == kOwnUpload)
            LoadTransitCalendar();
        else
            LoadReceivedCalendar();
    });
    if (!report.empty()) {
        reportSetAside(toQString(report));
        return;
    }
    DistributeTransitCalendar();
}

} // namespace kelmo
