/*
 * Backs up the current calendar on request and edits the settings of the automatic backup: whether
 * it runs, how often, where, and how long old files are kept. showFolder sets the folder and the
 * full file path together, and that path in ButtonEdit1 is what the rest works from: Button1Click
 * writes to it and btnSave2Click stores its folder. Saving only writes the settings file; no timer
 * is started here. The animation runs while the window is visible and automatic backup is checked.
 */
#include "dialogs/form10_backup.h"

#include "calendar-store/core/storage.h"
#include "dialogs/backup_animation.h"
#include "dialogs/backup_settings.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/files/backup_files.h"
#include "platform/text/code_page.h"
#include "platform/widgets/frame_animator.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <string>

namespace kelmo {
namespace {

// Sets both roles because labels draw their text with WindowText and line edits with Text.
void colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

const QColor kGreen(0, 128, 0);

} // namespace

TForm10::TForm10(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form10", "Backup", parent), context_(context) {
    buildControls();
}

void TForm10::buildControls() {
    TextLabel1 = new QLabel("Using this dialog box you can create a backup copy ", this);
    TextLabel4 = new QLabel("of the current calendar.", this);
    GIFAnimator1 = new FrameAnimator("GIFAnimator1", this);
    GIFAnimator1->setFrames(backupAnimationFrames(), kBackupFrameMs);
    CheckBox1 = new QCheckBox("Run AutoBackup every:", this);
    CheckBox1->setChecked(true);
    SpinEdit1 = new QSpinBox(this);
    // With the edit field read-only, the buttons lead from 20 to 10, 20, 30 and so on up to 60 in
    // steps of ten.
    SpinEdit1->setRange(10, 60);
    SpinEdit1->setSingleStep(10);
    SpinEdit1->setValue(20);
    // The minutes change by the spin buttons only.
    SpinEdit1->findChild<QLineEdit*>()->setReadOnly(true);
    TextLabel3 = new QLabel("min", this);
    TextLabel8 = new QLabel("Remove backup files older then:", this);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setRange(1, 90);
    SpinEdit2->setValue(7);
    TextLabel2 = new QLabel("days", this);
    TextLabel5 = new QLabel("Backup file:", this);
    ButtonEdit1 = new QLineEdit(this);
    ButtonEdit1->setReadOnly(true);
    colour(ButtonEdit1, kGreen);
    TextLabel9 = new QLabel("Change backup folder:", this);
    ShellComboBox1 = new QLineEdit(this);
    ShellComboBox1->setReadOnly(true);
    ChooseFolder = new QToolButton(this);
    ChooseFolder->setText("...");
    Button1 = new QPushButton("Backup now!", this);
    TextLabel6 = new QLabel(this);
    TextLabel7 = new QLabel(this);
    // The result labels stay hidden until a backup has succeeded in this window.
    for (QLabel* result : {TextLabel6, TextLabel7}) {
        colour(result, kGreen);
        result->hide();
    }
    btnSave2 = saveButton();
    BtnCancel1 = cancelButton();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(backupIntroRow(TextLabel1, TextLabel4, GIFAnimator1));
    auto* grid = new QGridLayout;
    grid->addWidget(CheckBox1, 0, 0);
    grid->addWidget(SpinEdit1, 0, 1);
    grid->addWidget(TextLabel3, 0, 2);
    grid->addWidget(TextLabel8, 1, 0);
    grid->addWidget(SpinEdit2, 1, 1);
    grid->addWidget(TextLabel2, 1, 2);
    layout->addLayout(grid);
    layout->addWidget(TextLabel5);
    layout->addWidget(ButtonEdit1);
    layout->addWidget(TextLabel9);
    auto* folder = new QHBoxLayout;
    folder->addWidget(ShellComboBox1, 1);
    folder->addWidget(ChooseFolder);
    layout->addLayout(folder);
    auto* now = new QHBoxLayout;
    now->addWidget(Button1);
    auto* results = new QVBoxLayout;
    results->addWidget(TextLabel6);
    results->addWidget(TextLabel7);
    now->addLayout(results, 1);
    layout->addLayout(now);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // toggled also fires when code sets the box, so the animation follows loaded settings as well
    // as clicks.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm10::CheckBox1PropertiesChange);
    connect(ChooseFolder, &QToolButton::clicked, this,
            guardedSlot(this, &TForm10::ChooseFolderClick));
    connect(Button1, &QPushButton::clicked, this, guardedSlot(this, &TForm10::Button1Click));
    connect(btnSave2, &QPushButton::clicked, this, guardedSlot(this, &TForm10::btnSave2Click));
}

void TForm10::showEvent(QShowEvent* event) {
    DialogForm::showEvent(event);
    // A change of the check box before the window is visible cannot start the animation, so the
    // state is looked at again here, once Qt counts the window as visible.
    CheckBox1PropertiesChange();
}

void TForm10::hideEvent(QHideEvent* event) {
    // Stops whatever the check box says, so no animation goes on in a hidden window; the next
    // showEvent starts it again if needed.
    GIFAnimator1->stop();
    DialogForm::hideEvent(event);
}

void TForm10::CheckBox1PropertiesChange() {
    if (CheckBox1->isChecked() && isVisible())
        GIFAnimator1->start();
    else
        GIFAnimator1->stop();
}

void TForm10::showFolder(const QString& folder) {
    // The conversion to the code page and back is there for withoutTrailingSeparator, which works
    // on such text. "/data/" becomes "/data", and the file path is then built with one separator.
    // A folder that still ends with "/" after this gets no second one.
    const QString shown = toQString(withoutTrailingSeparator(toCodePage(folder)));
    ShellComboBox1->setText(shown);
    const QString separator = shown.endsWith('/') ? "" : "/";
    ButtonEdit1->setText(shown + separator + toQString(backupFileName(context_.program.today())));
    ButtonEdit1->setToolTip(ButtonEdit1->text());
}

void TForm10::ChooseFolderClick() {
    // A cancelled choice gives no folder and leaves both paths as they are.
    if (const std::optional<QString> folder =
            ask().folderName({"Change backup folder", ShellComboBox1->text()}))
        ShellComboBox1PropertiesChange(*folder);
}

void TForm10::ShellComboBox1PropertiesChange(const QString& folder) {
    showFolder(folder);
}

// The window closes with OK also when the file could not be written: the
// command then applies what the file holds.
void TForm10::btnSave2Click() {
    try {
        // The four values go by position: automatic backup on or off, minutes, folder, days. The
        // folder is the file path without its last part, so "/data/copy" is stored as "/data".
        writeBackupSettings(
            toCodePage(context_.program.folder() + context_.program.settingsFileName()),
            {CheckBox1->isChecked() ? "Yes" : "No", std::to_string(SpinEdit1->value()),
             toCodePage(QFileInfo(ButtonEdit1->text()).path()),
             std::to_string(SpinEdit2->value())});
    } catch (const std::exception& error) {
        ask().showError(toQString(error.what()));
    }
    accept();
}

// The result shows only what was written: a failed write leaves the labels
// as they were and removes nothing.
void TForm10::Button1Click() {
    // An empty calendar is turned away before any file is touched, and the older backups stay
    // because the clean-up below is not reached.
    if (context_.calendars.ownCalendar().GetEventCount() == 0) {
        ask().message({"Backup", "Sorry! Cannot backup, because KelmoCalendar is empty...",
                       AskIcon::Warning});
        return;
    }
    // Read once, so that the write, the time shown and the clean-up all refer to the same file.
    const QString file = ButtonEdit1->text();
    try {
        context_.calendars.backupOwnCalendar(toCodePage(file));
    } catch (const std::exception& error) {
        ask().showError(toQString(error.what()));
        return;
    }
    // Created after the write, so the time shown is that of the new file and also confirms that it
    // is there.
    const QFileInfo written(file);
    TextLabel6->setText(QLocale().toString(written.lastModified(), QLocale::ShortFormat));
    TextLabel7->setText("The backup copy was created successfully.");
    TextLabel6->show();
    TextLabel7->show();
    // Comes last so that old copies go only once a new one exists. The age limit is the number of
    // days shown now, whether or not it has been saved: with 7 in the box, 7 is passed.
    removeOldBackups(toCodePage(written.path()), SpinEdit2->value(), context_.program.today(),
                     toCodePage(file));
}

} // namespace kelmo
