/*
 * Gathers a storage's events, sorts them by time and turns them into rows of export texts. The
 * constructor keeps only a pointer, start and finish per event; the texts are made when an
 * iterator is dereferenced, so a caller can go through a large calendar one row at a time. Each
 * text goes through cleanExportText on its way into the row. The entries point at events they do
 * not copy, so the storage and its events must stay alive until the last row is read.
 */
#include "platform/export/exported_events.h"

#include "calendar-store/core/event_list.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/recurrence/recurrence_description.h"
#include "platform/export/export_text.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/text/code_page.h"

#include <QStringList>
#include <algorithm>

namespace kelmo {
namespace {

QString showTimeAs(int state) {
    static const char* const kStates[] = {"Free", "Tentative", "Busy", "Out of Office"};
    // States 0 to 3 have names; another number, such as 7, is written as its digits.
    if (state >= 0 && state < 4)
        return QString::fromLatin1(kStates[state]);
    return QString::number(state);
}

QString labelCaption(int color) {
    const int index = EventLabels().IndexOfColor(color);
    // A colour that matches no label gives an empty text.
    return index >= 0 ? EventLabels().Item(index).Caption : QString();
}

// minutes: the event that shows the minutes before the start.
QString reminder(const TSchedulerEvent& event, const TSchedulerEvent& minutes) {
    // Whether there is a reminder is asked of the event itself, while its minutes may come from
    // the series: a changed occurrence can have a reminder and still hold Null for the minutes.
    if (!event.Reminder())
        return QStringLiteral("None");
    return toQString(MinutesToTextProc(minutes.ReminderMinutesBeforeStart()));
}

QString resourceNames(const TCustomSchedulerStorage& storage, const TSchedulerEvent& event) {
    QStringList names;
    // Going through the storage's resources puts the names in the storage's order, the same for
    // each event; an event shared with none of them gives an empty text.
    for (int index = 0; index < storage.GetResourceCount(); ++index) {
        if (event.IsSharedWithResource(storage.GetResourceID(index)))
            names << toQString(storage.GetResourceName(index));
    }
    return names.join(QLatin1String(", "));
}

// Patterns and the occurrences that follow them describe the series; a
// changed occurrence is an event of its own.
QString recurrence(const TSchedulerEvent& event) {
    const TSchedulerEvent* pattern = nullptr;
    if (event.EventType() == etPattern)
        pattern = &event;
    else if (event.EventType() == etOccurrence)
        pattern = event.Pattern();
    // Reached without a pattern by events outside a series, changed occurrences, and occurrences
    // whose Pattern() is null; their text is empty.
    if (!pattern)
        return {};
    return toQString(GetRecurrenceDescriptionStringProc(&pattern->RecurrenceInfo(), true));
}

// What the calendar shows in the field: a changed occurrence's record holds
// Null where it follows its series, and a stored event's getters answer
// defaults there, so those fields are read from the series. The copies of a
// range read their series by themselves.
const TSchedulerEvent& shownBy(const TSchedulerEvent& event,
                               const TCustomSchedulerStorageField* field) {
    const TSchedulerEvent* pattern = event.Pattern();
    // The series is read only if the storage allows it for this field and the record holds Null. A
    // caption changed in the occurrence itself is not Null, so it is kept.
    if (event.EventType() == etCustom && pattern &&
        event.Storage()->CanGetValueFromPattern(field->Index()) &&
        event.GetValueByIndex(field->Index()).IsNull())
        return *pattern;
    return event;
}

ExportedEvent exported(const TCustomSchedulerStorage& storage, const TSchedulerEvent& event) {
    ExportedEvent row;
    // The times are kept as numbers beside their texts, because the Excel export writes them as
    // date cells.
    row.start = event.Start();
    row.finish = event.Finish();
    const auto set = [&row](ExportField field, const QString& text) {
        row.texts[static_cast<int>(field)] = cleanExportText(text);
    };
    // The auto& return type passes the reference on; plain auto would ask for a copy of the event.
    const auto shown = [&event](const TCustomSchedulerStorageField* field) -> auto& {
        return shownBy(event, field);
    };
    set(ExportField::Subject, toQString(shown(storage.CaptionField()).Caption()));
    set(ExportField::Location, toQString(shown(storage.LocationField()).Location()));
    set(ExportField::Start, formatExportDateTime(row.start));
    set(ExportField::Finish, formatExportDateTime(row.finish));
    set(ExportField::AllDay, event.AllDayEvent() ? QStringLiteral("Yes") : QStringLiteral("No"));
    set(ExportField::ShowTimeAs, showTimeAs(shown(storage.StateField()).State()));
    set(ExportField::Label, labelCaption(shown(storage.LabelColorField()).LabelColor()));
    set(ExportField::Reminder, reminder(event, shown(storage.ReminderMinutesBeforeStartField())));
    set(ExportField::Resources, resourceNames(storage, event));
    set(ExportField::Recurrence, recurrence(event));
    set(ExportField::Message, toQString(shown(storage.MessageField()).Message()));
    return row;
}

} // namespace

ExportedEvents::ExportedEvents() = default;

ExportedEvents::ExportedEvents(TCustomSchedulerStorage& storage, double start, double finish)
    : storage_(&storage) {
    const auto add = [this](const TSchedulerEvent& event) {
        entries_.push_back({&event, event.Start(), event.Finish()});
    };
    // Both bounds at NullDate select the whole storage, where a series appears as its pattern and
    // not as an entry per occurrence. One null bound alone still goes to the range branch.
    if (start == NullDate && finish == NullDate) {
        entries_.reserve(storage.GetEventCount());
        for (int index = 0; index < storage.GetEventCount(); ++index) {
            const TSchedulerEvent& event = *storage.GetEvent(index);
            if (event.EventType() != etException)
                add(event);
        }
    } else {
        // The entries point at events reached through this list, so it is a member and lives as
        // long as they do.
        occurrences_ = std::make_unique<TSchedulerFilteredEventList>();
        storage.GetEvents(*occurrences_, start, finish);
        entries_.reserve(occurrences_->GetCount());
        for (int index = 0; index < occurrences_->GetCount(); ++index)
            add(*occurrences_->GetEvent(index));
    }
    // Events with the same start are ordered by finish, so 9:00 to 10:00 comes before 9:00 to
    // 11:00. Equal times keep the order in which they were collected, which makes repeated exports
    // of the same list come out alike.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.start < b.start || (a.start == b.start && a.finish < b.finish);
    });
}

ExportedEvents::~ExportedEvents() = default;

// The iterator carries the storage because making the texts needs its fields and resources, not
// just the entry.
ExportedEvents::Iterator ExportedEvents::begin() const {
    return {storage_, entries_.begin()};
}

ExportedEvents::Iterator ExportedEvents::end() const {
    return {storage_, entries_.end()};
}

// Each dereference builds the whole row again, so a loop should bind the result once and read the
// fields from that.
ExportedEvent ExportedEvents::Iterator::operator*() const {
    return exported(*storage_, *entry_->event);
}

} // namespace kelmo
