/*
 * Edits a list of labels, a text and a colour each, in a grid that holds the rows while the window
 * is open. Opening, Import and Default fill the grid through setRows; Save and Export read it back
 * through rows and hand it to the program's label file writer, and after a successful write the
 * shared event labels are rebuilt. The filling_ flag marks changes made by code, so that only the
 * user's edits are trimmed and checked for duplicates.
 */
#include "dialogs/form5_labels.h"

#include "dialogs/color_names.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/files/section_names.h"
#include "platform/text/code_page.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cctype>

namespace kelmo {
namespace {

const char* const kLabelsFile = "labels.ini";
const char* const kFilter = "Labels file (*.lf)";
// The colour as the label file holds it, behind the name the cell shows.
constexpr int kColorTextRole = Qt::UserRole;
const QSize kSwatchSize(28, 16);

// A colour cell holds the colour's text alone and answers the rest when the
// grid asks, so that thousands of labels cost no picture or name each: a
// colour the file names shows by that name in words ("clWindow": Window), a
// number by the nearest named colour, both beside a swatch the grid draws.
class ColorItem : public QTableWidgetItem {
public:
    // Keeps a reference to the program, which must outlive the cell. Without the editable flag a
    // double-click opens no text editor here and is left to the colour chooser.
    ColorItem(const QString& text, const ProgramContext& program)
        : text_(text), program_(program) {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    QVariant data(int role) const override {
        switch (role) {
        case kColorTextRole:
            return text_;
        case Qt::DisplayRole:
            if (text_.isEmpty())
                return QString("Double-click to choose");
            if (const std::optional<QColor> shown = color())
                return text_.front().isLetter() ? colorIdentifierName(text_) : colorName(*shown);
            // A text the program cannot turn into a colour stays visible, and rows passes it on
            // unchanged.
            return text_ + " (not a colour)";
        case Qt::DecorationRole:
            // The item delegate paints a plain colour as a filled rectangle of the grid's icon
            // size, which is how kSwatchSize takes effect.
            if (const std::optional<QColor> shown = color())
                return *shown;
            return {};
        case Qt::ForegroundRole:
            if (text_.isEmpty())
                return QApplication::palette().color(QPalette::PlaceholderText);
            return {};
        case Qt::ToolTipRole:
            return text_.isEmpty() ? QString("Double-click to choose a colour")
                                   : text_ + " - double-click to choose another colour";
        default:
            return QTableWidgetItem::data(role);
        }
    }

private:
    std::optional<QColor> color() const {
        if (text_.isEmpty())
            return std::nullopt;
        if (const std::optional<int> value = program_.labelColor(toCodePage(text_)))
            return fromTColor(*value);
        return std::nullopt;
    }

    QString text_;
    const ProgramContext& program_;
};

} // namespace

// Serves the Default button, a missing file, an emptied grid and the chooser's custom colours.
// Colour texts that begin with a digit must be decimal numbers that fit an int, since chooseColor
// passes them to std::stoi.
std::vector<LabelRow> TForm5::defaultLabels() {
    return {{"None", "clWindow"},
            {"Important", "8689404"},
            {"Business", "14982788"},
            {"Personal", "6610596"},
            {"Vacation", "13952740"},
            {"Must Attend", "7649020"},
            {"Travel Required", "16051844"},
            {"Needs Preparation", "8703700"},
            {"Birthday", "16033476"},
            {"Anniversary", "12897956"},
            {"Phone Call", "7661308"}};
}

TForm5::TForm5(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form5", "Labels", parent), context_(context) {
    auto* heading = new QLabel("Set up each label and its color  ", this);
    heading->setObjectName("TextLabel1");
    Grid1 = new QTableWidget(0, 2, this);
    Grid1->setObjectName("Grid1");
    Grid1->setHorizontalHeaderLabels({"Text", "Color"});
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setIconSize(kSwatchSize);
    connect(Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == kTextColumn)
            tvResources2DataControllerAfterPost(item->row());
    });
    connect(Grid1, &QTableWidget::itemDoubleClicked, this, [this] { tvResources2Editing(); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kColorColumn)
            Application::guarded([&] { chooseColor(row); });
    });
    footer = new QLabel(this);
    footer->setObjectName("footer");

    // The navigator: First, Last, Insert, Delete (without asking), Post, Cancel.
    auto* navigator = new QHBoxLayout;
    const auto navigatorButton = [&](const QString& caption, auto action) {
        auto* button = new QPushButton(caption, this);
        // Push buttons in a dialog are auto-default unless told otherwise; left so, Enter could
        // move or delete a row.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, guardedSlot(action));
        navigator->addWidget(button);
    };
    navigatorButton("|<", [this] { Grid1->selectRow(0); });
    navigatorButton(">|", [this] { Grid1->selectRow(Grid1->rowCount() - 1); });
    navigatorButton("+", [this] { insertRow(); });
    navigatorButton("-", [this] {
        if (Grid1->currentRow() >= 0) {
            Grid1->removeRow(Grid1->currentRow());
            tvResources2Editing();
            updateFooter();
        }
    });
    navigatorButton("Post", [this] { Grid1Exit(); });
    navigatorButton("Cancel", [this] { Grid1->setCurrentItem(nullptr); });
    navigator->addStretch(1);
    navigator->addWidget(footer);

    btnSave2 = saveButton();
    btnSave2->setEnabled(false);
    BtnCancel1 = cancelButton();
    BtnImport = namedButton("Import from...", "BtnImport");
    BtnExport = namedButton("Export to...", "BtnExport");
    DefaultButton = namedButton("Default", "DefaultButton");
    connect(btnSave2, &QPushButton::clicked, this, guardedSlot(this, &TForm5::btnSave2Click));
    connect(BtnImport, &QPushButton::clicked, this, guardedSlot(this, &TForm5::BtnImportClick));
    connect(BtnExport, &QPushButton::clicked, this, guardedSlot(this, &TForm5::BtnExportClick));
    connect(DefaultButton, &QPushButton::clicked, this,
            guardedSlot(this, &TForm5::DefaultButtonClick));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BtnImport, BtnExport, DefaultButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Grid1, 1);
    layout->addLayout(navigator);
    layout->addLayout(buttons);
    resize(460, 420);
}

// The constructor leaves the grid empty; this brings in the first rows. Save stays disabled, since
// setRows does not count as an edit.
void TForm5::FormCreate() {
    if (QFileInfo::exists(kLabelsFile))
        setRows(context_.program.readLabelRows(kLabelsFile));
    else
        setRows(defaultLabels());
}

void TForm5::appendRow(const LabelRow& row) {
    const int index = Grid1->rowCount();
    Grid1->insertRow(index);
    Grid1->setItem(index, kTextColumn, new QTableWidgetItem(toQString(row.text)));
    setColorText(index, toQString(row.color));
}

// Reads the stored text by its own role. The display role would give the name shown, such as
// Window, and that would go to the file instead of clWindow.
QString TForm5::colorText(int row) const {
    const QTableWidgetItem* item = Grid1->item(row, kColorColumn);
    return item ? item->data(kColorTextRole).toString() : QString();
}

void TForm5::setColorText(int row, const QString& text) {
    Grid1->setItem(row, kColorColumn, new ColorItem(text, context_.program));
}

// The chooser offers the default labels' colours as its custom colours, all
// but the window colour of None.
void TForm5::chooseColor(int row) {
    QColorDialog chooser(this);
    const QTableWidgetItem* text = Grid1->item(row, kTextColumn);
    chooser.setWindowTitle(QString("Color of the label %1").arg(text ? text->text() : QString()));
    int custom = 0;
    for (const LabelRow& label : defaultLabels()) {
        // Passes over "clWindow", the one text that is not a number; the other ten labels fill the
        // custom slots 0 to 9, which all colour dialogs of the program share. The cast is needed
        // because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(label.color.front())))
            QColorDialog::setCustomColor(custom++, fromTColor(std::stoi(label.color)));
    }
    if (const std::optional<int> current = context_.program.labelColor(toCodePage(colorText(row))))
        chooser.setCurrentColor(fromTColor(*current));
    if (ask().runModal(chooser) != QDialog::Accepted)
        return;
    // The choice is stored as a number, also when the label had a name such as clWindow before.
    setColorText(row, QString::number(toTColor(chooser.currentColor())));
    Grid1->setCurrentCell(row, kColorColumn);
    tvResources2Editing();
}

void TForm5::setRows(const std::vector<LabelRow>& rows) {
    // The flag is set before the current cell is cleared, because clearing it commits an open
    // editor, and that text belongs to a row about to go.
    filling_ = true;
    Grid1->setCurrentItem(nullptr);
    Grid1->setRowCount(0);
    for (const LabelRow& row : rows)
        appendRow(row);
    filling_ = false;
    updateFooter();
}

std::vector<LabelRow> TForm5::rows() const {
    std::vector<LabelRow> result;
    for (int row = 0; row < Grid1->rowCount(); ++row) {
        // A cell without an item counts as an empty text, so each grid row gives one entry and
        // positions in the result match the grid's row numbers.
        const QTableWidgetItem* text = Grid1->item(row, kTextColumn);
        result.push_back({toCodePage(text ? text->text() : QString()), toCodePage(colorText(row))});
    }
    return result;
}

// The new row goes to the end, wherever the current cell is. It has no text yet, so the footer's
// count does not rise: 11 default labels and a new row still show "11 labels".
void TForm5::insertRow() {
    filling_ = true;
    appendRow({});
    filling_ = false;
    Grid1->setCurrentCell(Grid1->rowCount() - 1, kTextColumn);
    tvResources2Editing();
    updateFooter();
}

void TForm5::updateFooter() {
    int texts = 0;
    for (const LabelRow& row : rows())
        texts += row.text.empty() ? 0 : 1;
    footer->setText(texts == 1 ? QString("1 label") : QString("%1 labels").arg(texts));
}

void TForm5::tvResources2Editing() {
    btnSave2->setEnabled(true);
}

void TForm5::Grid1Exit() {
    // Losing the current cell makes the view commit an open editor, so the typed text reaches the
    // grid and its duplicate check.
    Grid1->setCurrentItem(nullptr);
}

// Two labels whose texts differ only in case would share one section of the
// file, so the second is refused as a duplicate.
void TForm5::tvResources2DataControllerAfterPost(int row) {
    QTableWidgetItem* item = Grid1->item(row, kTextColumn);
    // setText signals itemChanged, which would call this method again; the flag stops that.
    filling_ = true;
    item->setText(item->text().trimmed());
    filling_ = false;
    tvResources2Editing();
    const std::string text = toCodePage(item->text());
    const std::vector<LabelRow> all = rows();
    // Empty texts are not compared, so several rows may be without one. On a match only this row's
    // text is cleared, while its colour and the other row stay: with "Travel" in row 2, "travel "
    // typed in row 5 is trimmed and then emptied.
    for (int other = 0; other < static_cast<int>(all.size()) && !text.empty(); ++other) {
        if (other != row && sameSectionName(all[other].text, text)) {
            filling_ = true;
            item->setText({});
            filling_ = false;
            ask().showMessage(
                "An label with that name already exists. Please try a different name.");
            break;
        }
    }
    updateFooter();
}

bool TForm5::writeRows(const QString& file) {
    // Has to come first, or a text still being typed would be missing from rows.
    Grid1Exit();
    // An emptied grid writes nothing: the default labels come back and the caller gets false, so
    // Save keeps the window open and a second Save can store them.
    if (Grid1->rowCount() == 0) {
        DefaultButtonClick();
        return false;
    }
    try {
        const std::vector<TSchedulerEventLabel> labels =
            context_.program.writeLabelFile(file, rows());
        // The list is touched only after the writer has returned; an exception from it leaves the
        // list as it was.
        TSchedulerEventLabels& list = EventLabels();
        list.Clear();
        for (const TSchedulerEventLabel& label : labels)
            list.Add(label.Color, label.Caption);
    } catch (const LabelRowError& error) {
        ask().showMessage(QString::fromStdString(error.what()));
        Grid1->setCurrentCell(error.row(), kTextColumn);
        return false;
    } catch (const std::exception& error) {
        ask().showError(toQString(error.what()));
        return false;
    }
    return true;
}

void TForm5::btnSave2Click() {
    // A failed write keeps the window and its rows for another try.
    if (writeRows(kLabelsFile))
        reject();
}

void TForm5::BtnExportClick() {
    const std::optional<QString> file = ask().saveFileName({"Export to...", {}, {}, kFilter, "lf"});
    if (file)
        writeRows(*file);
}

void TForm5::BtnImportClick() {
    tvResources2Editing();
    const std::optional<QString> file = ask().openFileName({"Import from...", {}, {}, kFilter, {}});
    if (!file)
        return;
    // The imported rows replace those in the grid and reach labels.ini only with Save.
    if (QFileInfo::exists(*file))
        setRows(context_.program.readLabelRows(*file));
    else
        setRows(defaultLabels());
}

void TForm5::DefaultButtonClick() {
    tvResources2Editing();
    setRows(defaultLabels());
}

} // namespace kelmo
