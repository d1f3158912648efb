#pragma once
// A list of rows with named columns, some of them hidden, under a band
// caption: the peer list, and the hidden lists the programs keep as queues.
// Cells hold text. An image column shows the image that the image handler
// chooses for a row.
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;

namespace kelmo {

class TreeList : public QWidget {
    Q_OBJECT
public:
    explicit TreeList(const QString& name, QWidget* parent = nullptr);

    void setBandCaption(const QString& caption);
    QString bandCaption() const;

    int addColumn(const QString& name, const QString& caption, bool visible = true);
    // The column that shows images; the handler answers the image index of a row.
    int addImageColumn(const QString& name, QList<QIcon> images,
                       std::function<int(int row)> imageIndex);
    int column(const QString& name) const;

    int rowCount() const;
    int appendRow();
    int insertRow(int at);
    void removeRow(int row);
    void clear();
    QString cell(int row, const QString& column) const;
    void setCell(int row, const QString& column, const QString& value);

    QTreeWidget* view() const { return view_; }

private:
    void updateImage(int row);

    QLabel* band_;
    QTreeWidget* view_;
    QStringList columns_;
    int imageColumn_ = -1;
    QList<QIcon> images_;
    std::function<int(int)> imageIndex_;
};

} // namespace kelmo
