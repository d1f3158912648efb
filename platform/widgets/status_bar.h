#pragma once
// A status bar of text panels, addressed by index as the programs do
// ("the first panel"). A panel of width -1 takes the remaining space.
#include <QList>
#include <QStatusBar>

class QLabel;

namespace kelmo {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    int addPanel(int width = -1);
    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // The panel itself, for what a program shows beyond its text.
    QLabel* panel(int index) const { return panels_.at(index); }

private:
    QList<QLabel*> panels_;
};

} // namespace kelmo
