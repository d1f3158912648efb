/*
 * Words the question by the number of events that would go with the user, so the manager sees the
 * loss before answering: with a count of 3 the text ends in "and the 3 events only they attend?".
 */
#include "manager-app/resources/user_removal_question.h"

#include "manager-app/resources/user_removal.h"
#include "platform/app/ask_service.h"
#include "platform/text/code_page.h"

namespace kelmo {

bool ConfirmUserRemoval(TSchedulerStorage& store, const std::string& name) {
    const int events = EventsGoingWithUser(store, name);
    const QString user = toQString(name);
    const QString text =
        events == 0 ? QString("Delete %1? No event is theirs alone.").arg(user)
        : events == 1
            ? QString("Delete %1 and the event only they attend?").arg(user)
            : QString("Delete %1 and the %2 events only they attend?").arg(user).arg(events);
    return ask().message({"Delete User", text, AskIcon::Question, {AskButton::Yes, AskButton::No},
                          AskButton::No}) == AskButton::Yes;
}

} // namespace kelmo
