// The pop-up menus of the control: of an event, of the empty cells, and of
// the day view's time ruler.
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/editors/resources_layout_editor.h"
#include "platform/widgets/dialog_form.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QMenu>
#include <QVBoxLayout>

namespace kelmo {

// The index may come from program code or from a menu that stayed open while the event list
// changed, so it is tested only after catchUp. A position outside the list ends the call with no
// signal sent.
void TScheduler::EventPopupChoice(int index, TSchedulerEventPopupItem item, int subItemIndex) {
    catchUp();
    if (index < 0 || index >= cache_.count())
        return;
    switch (item) {
    case TSchedulerEventPopupItem::Open:
        openEvent(index);
        break;
    case TSchedulerEventPopupItem::EditSeries:
        // The editor works on a local copy of the pattern, so nothing reaches the series unless
        // postSeries is called. An event without a pattern skips the block, but the click is still
        // announced at the end.
        if (TSchedulerEvent* pattern = cache_.at(index).event->Pattern()) {
            // Keeps the cached copies from being rebuilt while the dialog runs. The destructor
            // ends the hold on every way out of the block, exceptions included.
            Hold hold(*this);
            TSchedulerControlEvent series(pattern);
            emit beforeEditing(&series);
            try {
                // DialogShow lets the editor open just for viewing, so an accepted dialog is not
                // enough: canEdit is asked again before the series is written.
                if (RunEditor(&series, false) == QDialog::Accepted && operations_.canEdit())
                    cache_.postSeries(series);
            } catch (...) {
                // A failure in the editor or in posting still sends afterEditing, so a program
                // that pairs it with beforeEditing gets both. The exception then goes on to the
                // caller.
                emit afterEditing(&series);
                throw;
            }
            emit afterEditing(&series);
        }
        break;
    case TSchedulerEventPopupItem::ShowTimeAs:
    case TSchedulerEventPopupItem::Label:
        // The menu leaves these items out when read-only, but this method is public and can be
        // called without the menu, so the test is repeated here.
        if (!operations_.ReadOnly) {
            Hold hold(*this);
            TSchedulerControlEvent* copy = cache_.at(index).event;
            if (item == TSchedulerEventPopupItem::Label)
                copy->SetLabelColor(EventLabels().Item(subItemIndex).Color);
            else
                copy->SetState(subItemIndex);
            cache_.post(copy);
        }
        break;
    case TSchedulerEventPopupItem::Delete:
        // Acts on the whole selection, not on index. Only sub-item 1 asks for the series; 0 (this
        // occurrence) and -1 (an event that does not recur) both pass false.
        DeleteEvents(cache_.selectedIndexes(), subItemIndex == 1);
        break;
    }
    // Sent after the work is done, and also when a cancelled dialog or the read-only setting left
    // the event as it was.
    emit eventPopupMenuClick(static_cast<int>(item), subItemIndex);
}

// The index must be valid here, as it is used unchecked. The reference into the cache serves just
// to build the menu; the actions carry the index by value, and EventPopupChoice tests it again
// when one is chosen.
void TScheduler::eventPopup(int index, const QPoint& globalPos) {
    const DisplayEvent& shown = cache_.at(index);
    const bool recurring = shown.type == etOccurrence || shown.type == etCustom;
    const bool ro = operations_.ReadOnly;
    QMenu menu(this);
    auto add = [&](QMenu* m, const QString& text, TSchedulerEventPopupItem item, int sub) {
        QAction* action = m->addAction(text);
        connect(action, &QAction::triggered, this,
                guardedSlot([this, index, item, sub] { EventPopupChoice(index, item, sub); }));
        return action;
    };
    add(&menu, QStringLiteral("&Open"), TSchedulerEventPopupItem::Open, -1);
    if (recurring)
        add(&menu, QStringLiteral("Edit Se&ries"), TSchedulerEventPopupItem::EditSeries, -1);
    if (!ro) {
        menu.addSeparator();
        QMenu* state = menu.addMenu(QStringLiteral("S&how Time As"));
        int sub = 0;
        for (const char* text : {"&Free", "&Tentative", "&Busy", "&Out Of Office"}) {
            QAction* a =
                add(state, QString::fromLatin1(text), TSchedulerEventPopupItem::ShowTimeAs, sub);
            a->setCheckable(true);
            // The sub-item number is raised here, after add has captured it, so the captions must
            // stand in the order of the state values. With state 2 the third pass compares 2 with
            // 2 and ticks Busy.
            a->setChecked(shown.state == sub++);
        }
        QMenu* labels = menu.addMenu(QStringLiteral("&Label As"));
        // A colour that belongs to no label gives a negative index, and then no label is ticked.
        const int current = EventLabels().IndexOfColor(shown.event->LabelColor());
        for (int i = 0; i < EventLabels().Count(); ++i) {
            QAction* a =
                add(labels, EventLabels().Item(i).Caption, TSchedulerEventPopupItem::Label, i);
            const int color = EventLabels().Item(i).Color;
            QPixmap swatch(12, 12);
            swatch.fill(color == clDefault ? QColor(Qt::white) : fromTColor(color));
            a->setIcon(QIcon(swatch));
            a->setCheckable(true);
            a->setChecked(i == current);
        }
        if (operations_.canDelete()) {
            menu.addSeparator();
            if (recurring) {
                QMenu* del = menu.addMenu(QStringLiteral("&Delete"));
                add(del, QStringLiteral("This &Occurrence"), TSchedulerEventPopupItem::Delete, 0);
                add(del, QStringLiteral("The Whole &Series"), TSchedulerEventPopupItem::Delete,
                    1);
            } else {
                add(&menu, QStringLiteral("&Delete"), TSchedulerEventPopupItem::Delete, -1);
            }
        }
    }
    menu.exec(globalPos);
}

void TScheduler::contentPopup(const QPoint& globalPos) {
    // Sent before the menu is built, so a handler can still change what it offers, for example
    // through SetResourcesLayoutItem.
    emit contentPopupMenuPopup();
    SchedulerView* view = ShownView();
    QMenu menu(this);
    if (operations_.canCreate() && view->hasRangeSelection()) {
        // Copied into the actions by value, so they use the cells selected when the menu opened.
        const SchedulerCell range = view->rangeSelection();
        menu.addAction(QStringLiteral("&New Event"), this, [this, range] {
            newEvent(range.start, range.finish, range.allDay, range.resource);
        });
        menu.addAction(QStringLiteral("New All Day &Event"), this, [this, range] {
            // Takes just the first day of the range: cells from 9:00 to 11:00 on day 45000 give an
            // all-day event from 45000 to 45001, the finish being the midnight after.
            newEvent(dayOf(range.start), dayOf(range.start) + 1, true, range.resource);
        });
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("&Today"), this, [this] { GoToDate(today(), gdmDay); });
    menu.addAction(QStringLiteral("&Go to Date..."), this, [this] {
        DialogForm dialog(QStringLiteral("GoToDateForm"), QStringLiteral("Go to Date"), this);
        auto* layout = new QVBoxLayout(&dialog);
        auto* date =
            new QDateEdit(toQDate(selectedDays_.empty() ? today() : selectedDays_.front()));
        date->setCalendarPopup(true);
        layout->addWidget(date);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (ask().runModal(dialog) == QDialog::Accepted)
            GoToDate(fromQDate(date->date()), gdmDay);
    });
    if (view->hasRangeSelection()) {
        const int day = dayOf(view->rangeSelection().start);
        menu.addAction(QStringLiteral("Go to This &Day"), this,
                       [this, day] { GoToDate(day, gdmDay); });
    }
    if (resourcesLayoutItem_) {
        menu.addSeparator();
        QAction* layout = menu.addAction(QStringLiteral("&Resources Layout..."), this,
                                         guardedSlot([this] {
                                             if (storage_)
                                                 ShowResourcesLayoutEditor(*storage_, this);
                                         }));
        layout->setEnabled(storage_ && storage_->GetResourceCount() > 0);
    }
    menu.exec(globalPos);
}

void TScheduler::timeRulerPopup(const QPoint& globalPos) {
    QMenu menu(this);
    for (int minutes : {60, 30, 20, 15, 10, 6, 5}) {
        QAction* action = menu.addAction(QStringLiteral("%1 Minutes").arg(minutes));
        action->setCheckable(true);
        // A scale outside this list, such as 12 from a saved options text, leaves every item
        // unticked.
        action->setChecked(options_.timeScale == minutes);
        connect(action, &QAction::triggered, this, guardedSlot([this, minutes] {
                    // The scale is set before the signal goes out, so that a handler works with
                    // the new one.
                    SetDayTimeScale(minutes);
                    emit timeRulerPopupMenuClick(minutes);
                }));
    }
    menu.exec(globalPos);
}

} // namespace kelmo
