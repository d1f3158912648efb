/*
 * Builds the window that picks a backup file and leaves the restoring to whoever opened it. The
 * folder the picker starts in and the text of the second field are put in from outside. The picker
 * writes its answer to the first field, and the Restore button only closes the window with the
 * accepted result, so the caller reads the path from that field afterwards.
 */
#include "dialogs/form11_restore.h"

#include "dialogs/backup_animation.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/widgets/frame_animator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmo {
namespace {

// Both path fields are read-only, so their text comes from code alone. The tooltip follows each
// text change, which lets a path longer than the field be read in full by hovering over it; the
// connection is made before any text is set, so the first path is covered too.
QLineEdit* pathField(QWidget* parent, const QColor& colour) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
    QObject::connect(field, &QLineEdit::textChanged, field, &QLineEdit::setToolTip);
    return field;
}

} // namespace

TForm11::TForm11(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form11", "Restore", parent), context_(context) {
    TextLabel1 = new QLabel("Using this dialog box you can restore the current", this);
    TextLabel4 = new QLabel("calendar from the backup copy.", this);
    GIFAnimator1 = new FrameAnimator("GIFAnimator1", this);
    GIFAnimator1->setFrames(backupAnimationFrames(), kBackupFrameMs);
    GIFAnimator1->showFrame(2);
    TextLabel8 = new QLabel("Restore from file:", this);
    ButtonEdit1 = pathField(this, QColor(0, 128, 0));
    ButtonEdit1Ellipsis = new QToolButton(this);
    ButtonEdit1Ellipsis->setText("...");
    TextLabel9 = new QLabel("Current AutoBackup folder:", this);
    ButtonEdit2 = pathField(this, Qt::gray);
    btnSave2 = saveButton("Restore");
    BtnCancel1 = cancelButton();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(backupIntroRow(TextLabel1, TextLabel4, GIFAnimator1));
    layout->addWidget(TextLabel8);
    auto* file = new QHBoxLayout;
    file->addWidget(ButtonEdit1, 1);
    file->addWidget(ButtonEdit1Ellipsis);
    layout->addLayout(file);
    layout->addWidget(TextLabel9);
    layout->addWidget(ButtonEdit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(ButtonEdit1Ellipsis, &QToolButton::clicked, this,
            guardedSlot(this, &TForm11::ButtonEdit1PropertiesButtonClick));
    // Accepts whatever the field holds, also no path at all when none was picked.
    connect(btnSave2, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm11::showEvent(QShowEvent* event) {
    DialogForm::showEvent(event);
    GIFAnimator1->start();
}

void TForm11::hideEvent(QHideEvent* event) {
    GIFAnimator1->stop();
    DialogForm::hideEvent(event);
}

void TForm11::ButtonEdit1PropertiesButtonClick() {
    // The start folder is read at each click, so one set after construction still counts.
    FileDialogRequest request{"Open", RestoreDialogInitialDir, QString(),
                              "Backup Calendar file (*.bcf)", "bcf"};
    request.mustExist = false;
    if (const std::optional<QString> file = ask().openFileName(request))
        ButtonEdit1->setText(*file);
}

} // namespace kelmo
