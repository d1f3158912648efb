#pragma once
// The pictures of the online state: the personal and group calendar pictures
// in colour (online) and in grey (offline), and the frames of the animation
// that runs while the program is online.
#include <QList>
#include <QPixmap>

namespace kelmo {

QPixmap calendarPicture(bool group, bool colour);
// Eight frames of dots turning around a ring.
QList<QPixmap> onlineAnimationFrames();

} // namespace kelmo
