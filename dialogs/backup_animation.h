#pragma once
// What the Backup and Restore windows share: the picture that turns in them (a
// disk with an arrow going round it) and the top row that holds it.
#include <QList>
#include <QPixmap>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace kelmo {

QList<QPixmap> backupAnimationFrames();
inline constexpr int kBackupFrameMs = 100;
// The top of both windows: two lines of introduction beside the picture.
QHBoxLayout* backupIntroRow(QLabel* first, QLabel* second, QWidget* picture);

} // namespace kelmo
