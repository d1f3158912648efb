/*
 * Adds named pages to a tab widget and finds them again by going through the tabs in order.
 */
#include "platform/widgets/page_control.h"

#include <QVBoxLayout>

namespace kelmo {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
}

QWidget* PageControl::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget(this);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    addTab(page, caption);
    return page;
}

QWidget* PageControl::page(const QString& name) const {
    for (int i = 0; i < count(); ++i) {
        // Of two pages with the same name, the one with the lower tab index is returned.
        if (widget(i)->objectName() == name)
            return widget(i);
    }
    return nullptr;
}

} // namespace kelmo
