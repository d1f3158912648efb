#pragma once
// The ribbon's application menu: a button before the tabs that drops down a
// column of commands beside an extra pane of entries under a header. A
// command of the menu is a ribbon button shown there a second time: a click
// on it clicks the ribbon button, and it is enabled when that one is. The
// entries are texts the program sets; a click on one reports its index.
#include <QStringList>
#include <QToolButton>

class QLabel;
class QListWidget;
class QMenu;
class QVBoxLayout;

namespace kelmo {

class RibbonButton;

class ApplicationMenu : public QToolButton {
    Q_OBJECT
public:
    explicit ApplicationMenu(QWidget* parent = nullptr);

    void addCommand(RibbonButton* command);
    void setExtraPaneHeader(const QString& header);
    // The width of the extra pane as a multiple of the commands' column.
    void setExtraPaneWidthRatio(double ratio);
    void setExtraPaneItems(const QStringList& items);
    QStringList extraPaneItems() const;

    // As a click on the entry of the index does.
    void clickExtraPaneItem(int index);

signals:
    void extraPaneItemClick(int index);

private:
    void followCommands();

    QMenu* menu_;
    QVBoxLayout* commandColumn_;
    QLabel* header_;
    QListWidget* items_;
    QList<QPair<RibbonButton*, RibbonButton*>> commands_; // the ribbon's, the menu's
    double widthRatio_ = 1.0;
};

} // namespace kelmo
