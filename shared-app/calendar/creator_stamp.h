#pragma once
// Who made an event, and when: the stamp a new event carries in FLblOwner,
// "Created by WS07 on 14.05.2008 at 9:41:07", the date and time in the
// computer's short date and long time forms.
#include <QLocale>
#include <string>

namespace kelmo {

class TSchedulerEvent;

// The stamp of the program name at the moment (days since 1899-12-30, as the
// program's clock tells it). The time is shown to the second, without the
// zone name that the locale's long time form may carry.
std::string creatorStamp(const std::string& name, double moment, const QLocale& locale = QLocale());

// Writes the stamp into the event when its FLblOwner is empty; a stamp the
// event has stays.
void stampCreator(TSchedulerEvent& event, const std::string& name, double moment,
                  const QLocale& locale = QLocale());

} // namespace kelmo
