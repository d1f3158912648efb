#pragma once
// Times of day as the settings files hold them: date-time text in the
// Windows locale's forms.
#include <QTime>
#include <optional>
#include <string>

namespace kelmo {

// A time of day from date-time text ("8:00:00", "17:30", "5:00:00 PM", with or
// without a date in front); nullopt when it does not convert.
std::optional<QTime> timeOfDayFromText(const std::string& text);

// The text the programs write for a time of day: "8:00:00", "17:30:00".
std::string timeOfDayText(const QTime& time);

} // namespace kelmo
