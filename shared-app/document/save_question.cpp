/*
 * Turns the answer into a bool for Yes and No, while Cancel leaves as an exception, so callers
 * need no test for it.
 */
#include "shared-app/document/save_question.h"

#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"

namespace kelmo {

bool askToSaveChanges(const QString& question) {
    const AskButton answer =
        ask().message({"KelmoScheduler",
                       question,
                       AskIcon::Question,
                       {AskButton::Yes, AskButton::No, AskButton::Cancel}});
    if (answer == AskButton::Cancel)
        throw SilentAbort();
    return answer == AskButton::Yes;
}

} // namespace kelmo
