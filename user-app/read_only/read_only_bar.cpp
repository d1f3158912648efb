/*
 * Puts a bar first in a page's layout and keeps its text in step with the current read-only cause.
 */
#include "user-app/read_only/read_only_bar.h"

#include "platform/widgets/info_bar.h"
#include "user-app/read_only/read_only_reason.h"

#include <QBoxLayout>

namespace kelmo {

InfoBar* addReadOnlyBar(QWidget* page, const ReadOnlyReason& reason) {
    auto* bar = new InfoBar(page);
    bar->setObjectName("ReadOnlyBar");
    // The page must already have a box layout, or the cast yields null.
    qobject_cast<QBoxLayout*>(page->layout())->insertWidget(0, bar);
    bar->setText(readOnlyText(reason.cause()));
    QObject::connect(&reason, &ReadOnlyReason::changed, bar,
                     [bar](ReadOnlyCause cause) { bar->setText(readOnlyText(cause)); });
    return bar;
}

} // namespace kelmo
