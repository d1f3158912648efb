#pragma once
// An editor on the ribbon with its caption: text, spin edit, track bar or
// combo box. changed() is emitted whenever the value changes, by the user or
// by code, so a value set by code runs the change handler too; a track bar
// also tells moved() when the user moves it, before its value changes.
#include <QVariant>
#include <QWidget>

class QLabel;

namespace kelmo {

class RibbonEditItem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY changed)
public:
    enum class Kind { Text, Spin, TrackBar, Combo };

    RibbonEditItem(const QString& name, const QString& caption, Kind kind,
                   QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QWidget* editor() const { return editor_; }
    // Spin edits and track bars.
    void setRange(int minimum, int maximum);
    // Combo boxes.
    void setItems(const QStringList& items);
    void setReadOnly(bool readOnly);
    // The hint over the whole item, its editor included.
    void setHint(const QString& hint);

    // Text for Text items, the number for Spin and TrackBar, the index for Combo.
    QVariant value() const;
    void setValue(const QVariant& value);

signals:
    void changed();
    void moved();

private:
    Kind kind_;
    QLabel* caption_;
    QWidget* editor_;
};

} // namespace kelmo
