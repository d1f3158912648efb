// The exchange's timing: what a calendar that arrives during an edit waits
// for, and when the personal calendar goes up to the manager.
//
// While an event of the personal calendar is edited, a download is saved as
// "kelmoschLAN" but not loaded; a publication announced meanwhile leaves a
// reload pending, which the edit's end runs. The calendar received was made
// before the edit's change, so while online the change goes up first, and
// the personal calendar keeps it: the manager merges the upload over its
// version of the user's events and publishes the result, and until then only
// the group calendar takes the received one. While an event of the group
// calendar is edited, the distribution of a loaded calendar is held back,
// and the group edit's end runs it. Every other change of the personal
// calendar made while online is uploaded 100 ms after it.
#include "platform/text/code_page.h"
#include "shared-app/presence/presence.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

#include <QDebug>
#include <filesystem>

namespace kelmo {

GroupCalendarExchange::GroupCalendarExchange(ExchangeHost& host, Presence& presence,
                                             ShownCalendar personal, ShownCalendar group,
                                             ShownCalendar transit, std::filesystem::path folder)
    : host_(host), presence_(presence), personal_(personal), group_(group), transit_(transit),
      folder_(std::move(folder)), reloadErrors_([this](const QString& text) {
          host_.ShowNote(toCodePage("The group calendar cannot be loaded: " + text));
      }) {
}

void GroupCalendarExchange::editBegan() {
    eventEditing_ = true;
}

// A load that fails is reported and stays pending; the edit still ends and
// its change still goes to the manager. An upload that cannot be written is
// tried again by the timer; the personal calendar keeps the change for it.
void GroupCalendarExchange::editEnded() {
    const bool changeGoesFirst = groupReloadPending_ && presence_.online();
    if (changeGoesFirst)
        UploadOwnCalendar();
    if (groupReloadPending_)
        reloadErrors_.guarded([&] {
            ReloadAfterOwnChange(changeGoesFirst);
            groupReloadPending_ = false;
        });
    eventEditing_ = false;
    if (!changeGoesFirst)
        personalCalendarChanged();
}

// A received calendar that takes the user's right to write away makes the
// personal calendar follow it: the manager refuses that user's uploads.
void GroupCalendarExchange::ReloadAfterOwnChange(bool changeUploaded) {
    if (!std::filesystem::exists(ReceivedFile()))
        return;
    LoadReceivedCalendar();
    if (changeUploaded && host_.MyResourceWritableFlag())
        mergedUpdateReceived_ = true;
    DistributeTransitCalendar();
}

void GroupCalendarExchange::editDropped() {
    eventEditing_ = false;
}

void GroupCalendarExchange::groupEditBegan() {
    groupEventEditing_ = true;
}

// Only a distribution that the group edit held back runs now: distributing
// the calendar received before would take back the own changes made since,
// and a merged update keeps the personal calendar as it is.
void GroupCalendarExchange::groupEditEnded() {
    groupEventEditing_ = false;
    if (distributionSkipped_)
        reloadErrors_.guarded([this] { DistributeTransitCalendar(); });
}

bool GroupCalendarExchange::personalCalendarChanged() {
    if (!presence_.online())
        return false;
    uploadTimer_.setEnabled(true);
    return true;
}

// The deletion ends before the timer can run, so the upload sends the
// calendar without the event. Deleting one occurrence adds an exception and
// deletes nothing: no deletion notice would start the upload for it.
void GroupCalendarExchange::deletionBegins(bool recurring) {
    if (!presence_.online())
        return;
    if (recurring)
        recurringDeletePending_ = true;
    uploadTimer_.setEnabled(true);
}

void GroupCalendarExchange::eventDeleted() {
    if (recurringDeletePending_)
        personalCalendarChanged();
}

void GroupCalendarExchange::publicationAnnounced(bool groupOnly) {
    if (eventEditing_)
        groupReloadPending_ = true;
    if (groupOnly)
        mergedUpdateReceived_ = true;
}

// The file that a cut or refused download left is the one received before,
// loaded again as when the manager had nothing to send. During an edit the
// edit's end loads it. A calendar that cannot be read is reported here, as
// the socket that ended must not be left halfway by the error; the calendars
// stay as they were.
void GroupCalendarExchange::downloadEnded(bool received,
                                          std::unique_ptr<TransitCalendarFile> calendar) {
    if (received)
        received_ = std::move(calendar);
    else
        qWarning("The download of the group calendar brought no new calendar");
    if (eventEditing_)
        return;
    bool loaded = false;
    reloadErrors_.guarded([&] { loaded = ReloadReceivedCalendar(); });
    if (loaded)
        host_.ReceivedCalendarLoaded();
}

bool GroupCalendarExchange::ReloadReceivedCalendar() {
    if (!std::filesystem::exists(ReceivedFile()))
        return false;
    LoadReceivedCalendar();
    DistributeTransitCalendar();
    return true;
}

void GroupCalendarExchange::DistributeTransitCalendar() {
    distributionSkipped_ = groupEventEditing_;
    if (distributionSkipped_)
        return;
    if (!mergedUpdateReceived_)
        DistributePersonal();
    DistributeGroup();
    mergedUpdateReceived_ = false;
}

void GroupCalendarExchange::CalendarPeredachaTimer() {
    recurringDeletePending_ = false;
    UploadOwnCalendar();
}

} // namespace kelmo
