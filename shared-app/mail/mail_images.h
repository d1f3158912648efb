#pragma once
// ImageList1, the images events show beside their caption: image 0 an
// e-mail pending or sent, image 1 an e-mail that failed.
#include <QList>
#include <QPixmap>

namespace kelmo {

QList<QPixmap> mailImageList();

} // namespace kelmo
