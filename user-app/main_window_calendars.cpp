// The three calendars of the main window: the own resource, the loads of a
// calendar file into the transit calendar and its distribution to the
// personal and group calendars, and the access state of the personal
// calendar with its status panels and command buttons.
//
// The loads read the calendar stream at the start of the file; the sections
// after it (resources, their visibility and the user's rights) and the load
// fallbacks for files of an older schema come with the calendar file reader.
#include "main_window.h"
#include "stream/file_io.h"
#include "stream/memory_stream.h"

#include <QLabel>
#include <QPainter>

namespace kelmo {
namespace {

// The command buttons that only a writable personal calendar allows.
constexpr const char* kWritingCommands[] = {
    "BarLargeButton4", "BarLargeButton5",  "BarLargeButton28", "BarLargeButton30", "BarButton37",
    "BarButton105",    "BarLargeButton13", "BarLargeButton11", "BarButton92"};

QPixmap indicator(bool lit) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(lit ? QColor(0, 200, 0) : QColor(160, 160, 160));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return pixmap;
}

void clearResources(TSchedulerStorageResources& resources) {
    TSchedulerStorageResourceItems& items = resources.Items();
    items.BeginUpdate();
    for (int index = items.Count() - 1; index >= 0; --index)
        items.Delete(index);
    items.EndUpdate();
}

// Replaces the events of the target by copies of the source's events that
// pass the filter, in the given order.
template <typename Filter>
void copyEvents(const TSchedulerStorage& source, TSchedulerStorage& target, bool lastFirst,
                Filter keep) {
    target.Clear();
    target.BeginUpdate();
    try {
        const int count = source.GetEventCount();
        for (int step = 0; step < count; ++step) {
            const TSchedulerEvent& event = *source.GetEvent(lastFirst ? count - 1 - step : step);
            if (!keep(event))
                continue;
            TSchedulerEvent* copy = target.createEvent();
            copy->Assign(event);
            copy->AssignAttributes(event, false);
            target.PostEvents();
        }
    } catch (...) {
        target.EndUpdateAfterFailure();
        throw;
    }
    target.EndUpdate();
}

} // namespace

void TForm1::buildStatusBar() {
    StatusBar& bar = statusPanels();
    bar.addPanel();   // the server state
    bar.addPanel(18); // read/write indicator
    bar.addPanel(80); // "Read/Write"
    bar.addPanel(18); // read-only indicator
    bar.addPanel(80); // "Read Only"
    bar.setPanelText(kReadWriteText, "Read/Write");
    bar.setPanelText(kReadOnlyText, "Read Only");
    for (int panel : {kReadWriteIndicator, kReadOnlyIndicator})
        bar.panel(panel)->setAlignment(Qt::AlignCenter);
    showAccessIndicators(false);
}

void TForm1::AddOwnResource() {
    Storage.BeginUpdate();
    TSchedulerStorageResourceItem* own = StorageResources.Items().Add();
    own->SetResourceID(Variant(MyName));
    own->SetName(MyName);
    Storage.EndUpdate();
    Scheduler->FullRefresh();
}

void TForm1::LoadReceivedCalendar() {
    loadStreamPart("kelmoschLAN");
}

void TForm1::LoadTransitCalendar() {
    loadStreamPart("kelmoschLAN2");
}

void TForm1::loadStreamPart(const std::string& fileName) {
    StorageTransit.Clear();
    StorageTransit.BeginUpdate();
    clearResources(StorageTransitResources);
    StorageTransit.EndUpdate();
    SchedulerTransit->FullRefresh();
    MemoryStream stream(ReadWholeFile(fileName));
    StorageTransit.LoadFromStream(stream);
    SchedulerTransit->FullRefresh();
}

// The personal calendar takes the transit events of the own resource, unless
// the update was a merge of users' changes; the group calendar takes them all.
void TForm1::DistributeTransitCalendar() {
    if (GroupEventEditing)
        return;
    if (!MergedUpdateReceived) {
        const Variant own(MyName);
        Scheduler->FullRefresh();
        copyEvents(StorageTransit, Storage, true,
                   [&](const TSchedulerEvent& event) { return event.IsSharedWithResource(own); });
        Scheduler->FullRefresh();
    }
    GroupScheduler->FullRefresh();
    copyEvents(StorageTransit, GroupStorage, false, [](const TSchedulerEvent&) { return true; });
    GroupScheduler->FullRefresh();
    MergedUpdateReceived = false;
}

// The own rights live in the sections of the received group calendar, which
// the calendar file reader brings; until then going online changes nothing
// and the personal calendar stays read-only.
void TForm1::ApplyOwnRights() {
}

void TForm1::SetMyResourceWritable() {
    MyResourceWritable = true;
    Scheduler->setReadOnly(false);
    showAccessIndicators(PageControl1->activePage() == TabSheet1);
    setCommandButtonsEnabled(true);
}

void TForm1::SetMyResourceReadOnly() {
    MyResourceWritable = false;
    Scheduler->setReadOnly(true);
    showAccessIndicators(false);
    setCommandButtonsEnabled(false);
}

void TForm1::ShowMyResourceAccessState() {
    StatusBar& bar = statusPanels();
    bar.panel(kReadWriteIndicator)->show();
    bar.panel(kReadWriteText)->show();
    showAccessIndicators(MyResourceWritable);
}

void TForm1::ShowGroupAccessState() {
    showAccessIndicators(false);
    StatusBar& bar = statusPanels();
    bar.panel(kReadWriteIndicator)->hide();
    bar.panel(kReadWriteText)->hide();
}

void TForm1::showAccessIndicators(bool readWriteLit) {
    StatusBar& bar = statusPanels();
    bar.panel(kReadWriteIndicator)->setPixmap(indicator(readWriteLit));
    bar.panel(kReadOnlyIndicator)->setPixmap(indicator(!readWriteLit));
    const QString black = "color: black;";
    const QString gray = "color: #808080;"; // the colour value 8421504
    bar.panel(kReadWriteText)->setStyleSheet(readWriteLit ? black : gray);
    bar.panel(kReadOnlyText)->setStyleSheet(readWriteLit ? gray : black);
}

void TForm1::setCommandButtonsEnabled(bool enabled) {
    for (const char* name : kWritingCommands) {
        if (RibbonButton* button = ribbon().button(name))
            button->setEnabled(enabled);
    }
}

} // namespace kelmo
