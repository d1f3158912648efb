#pragma once
// The picture that turns in the Backup and Restore windows: a disk with an
// arrow going round it.
#include <QList>
#include <QPixmap>

namespace kelmo {

QList<QPixmap> backupAnimationFrames();
inline constexpr int kBackupFrameMs = 100;

} // namespace kelmo
