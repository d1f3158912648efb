/*
 * Builds a form from a copy of the given settings and reads the widgets back into another copy on
 * request. The caller's settings are not touched; it takes the result from settings(). The scope
 * decides which rows exist, and values without a row pass through unchanged. Accepting first
 * checks the entered values against the chosen paper, and the dialog closes only when they leave
 * room.
 */
#include "platform/printing/report_settings_dialog.h"

#include "platform/app/ask_service.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimeEdit>
#include <cmath>

namespace kelmo {
namespace {

constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A4,    QPageSize::Letter,
                                             QPageSize::Legal, QPageSize::A5,
                                             QPageSize::A3,    QPageSize::Executive};
constexpr double kMaxLengthInches = 10;

// Rounds rather than truncates, since a decimal fraction such as 0.1 has no exact binary value and
// could otherwise lose a thousandth.
int thousandthsOf(const QDoubleSpinBox* box) {
    return static_cast<int>(std::lround(box->value() * 1000));
}

QTimeEdit* timeEdit(const char* name, const QTime& time) {
    auto* edit = new QTimeEdit(time);
    edit->setObjectName(name);
    edit->setDisplayFormat("HH:mm:ss");
    return edit;
}

} // namespace

ReportSettingsDialog::ReportSettingsDialog(const QString& caption, Scope scope,
                                           const ReportSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(caption);
    auto* form = new QFormLayout(this);
    if (scope == Scope::Design) {
        title_ = new QLineEdit(settings.title);
        title_->setObjectName("Title");
        form->addRow("Report &title:", title_);
    }

    paper_ = new QComboBox;
    paper_->setObjectName("Paper");
    const QPageSize current = settings.pageSize();
    for (const QPageSize::PageSizeId id : kPapers) {
        paper_->addItem(QPageSize::name(id), int(id));
        if (current.id() == id)
            paper_->setCurrentIndex(paper_->count() - 1);
    }
    // The size is either no standard one or a standard one that kPapers lacks. Both get an entry
    // that shows the stored inches and carries Custom as its data, which tells settings() to leave
    // the size alone.
    if (paper_->findData(int(current.id())) < 0) {
        paper_->addItem(QString("%1 x %2 in")
                            .arg(settings.paperWidth / 1000.0)
                            .arg(settings.paperHeight / 1000.0),
                        int(QPageSize::Custom));
        paper_->setCurrentIndex(paper_->count() - 1);
    }
    form->addRow("&Paper:", paper_);

    marginLeft_ = addLength("MarginLeft", settings.marginLeft);
    marginTop_ = addLength("MarginTop", settings.marginTop);
    marginRight_ = addLength("MarginRight", settings.marginRight);
    marginBottom_ = addLength("MarginBottom", settings.marginBottom);
    header_ = addLength("Header", settings.header);
    footer_ = addLength("Footer", settings.footer);
    form->addRow("Margin &left:", marginLeft_);
    form->addRow("Margin to&p:", marginTop_);
    form->addRow("Margin &right:", marginRight_);
    form->addRow("Margin &bottom:", marginBottom_);
    form->addRow("&Header from the top:", header_);
    form->addRow("&Footer from the bottom:", footer_);

    if (scope == Scope::Design) {
        rangeStart_ = timeEdit("PrintRangeStart", settings.printRangeStart);
        rangeFinish_ = timeEdit("PrintRangeFinish", settings.printRangeFinish);
        form->addRow("Print hours &from:", rangeStart_);
        form->addRow("Print hours &to:", rangeFinish_);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so the OK button reaches the override below and its check, although
    // QDialog::accept is named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// The box has no parent yet; adding it to the form hands it to the dialog. Three decimals match
// the stored thousandths and must be set before the value, because a spin box rounds to its
// decimals: with the default two, 0.125 could not be held. Values outside 0 to 10 inches are
// clamped.
QDoubleSpinBox* ReportSettingsDialog::addLength(const char* name, int thousandths) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(3);
    box->setRange(0, kMaxLengthInches);
    box->setSingleStep(0.1);
    box->setSuffix(" in");
    box->setValue(thousandths / 1000.0);
    return box;
}

ReportSettings ReportSettingsDialog::settings() const {
    ReportSettings result = settings_;
    if (title_)
        result.title = title_->text();
    // The paper keeps its exact size unless another one is chosen.
    const auto paper = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
    // The default 8300 by 11700 matches A4 only loosely. With A4 still selected the ids are equal
    // and those numbers stay; choosing Letter replaces them with 8500 by 11000.
    if (paper != QPageSize::Custom && paper != settings_.pageSize().id())
        result.setPaper(QPageSize(paper));
    result.marginLeft = thousandthsOf(marginLeft_);
    result.marginTop = thousandthsOf(marginTop_);
    result.marginRight = thousandthsOf(marginRight_);
    result.marginBottom = thousandthsOf(marginBottom_);
    result.header = thousandthsOf(header_);
    result.footer = thousandthsOf(footer_);
    // Both time edits are created together, so testing one is enough. In the PageSetup scope they
    // are null and the copied range stands.
    if (rangeStart_) {
        result.printRangeStart = rangeStart_->time();
        result.printRangeFinish = rangeFinish_->time();
    }
    return result;
}

void ReportSettingsDialog::accept() {
    const ReportSettings chosen = settings();
    try {
        chosen.checkRoom(chosen.paperPoints());
    } catch (const ReportError& error) {
        // Returning without calling the base keeps the dialog open with its entries, so that they
        // can be corrected.
        ask().message({windowTitle(), error.what(), AskIcon::Warning});
        return;
    }
    QDialog::accept();
}

} // namespace kelmo
