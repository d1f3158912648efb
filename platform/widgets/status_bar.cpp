/*
 * Builds a status bar from framed labels, kept in a list whose positions are the panel indexes.
 */
#include "platform/widgets/status_bar.h"

#include <QLabel>

namespace kelmo {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

int StatusBar::addPanel(int width) {
    auto* panel = new QLabel(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    if (width >= 0)
        panel->setFixedWidth(width);
    // A negative width means stretch 1; several such panels share the spare width equally.
    addPermanentWidget(panel, width < 0 ? 1 : 0);
    panels_.append(panel);
    return panelCount() - 1;
}

// The index must lie from 0 to panelCount() - 1, as QList::at() requires.
QString StatusBar::panelText(int index) const {
    return panels_.at(index)->text();
}

void StatusBar::setPanelText(int index, const QString& text) {
    panels_.at(index)->setText(text);
}

} // namespace kelmo
