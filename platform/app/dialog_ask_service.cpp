/*
 * Shows message, file and folder requests as Qt dialogs over the active window and turns Qt's
 * answers back into the caller's terms. Buttons and icons go through two mapping functions, and
 * opening and saving share one helper. Apart from notify(), the calls run a nested event loop and
 * return after the user has answered, so timers and other events are handled in the meantime.
 */
#include "platform/app/dialog_ask_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace kelmo {
namespace {

QMessageBox::StandardButton standardButton(AskButton button) {
    switch (button) {
    case AskButton::Ok:
        return QMessageBox::Ok;
    case AskButton::Yes:
        return QMessageBox::Yes;
    case AskButton::No:
        return QMessageBox::No;
    case AskButton::Cancel:
        return QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn about a new button without a mapping.
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(AskIcon icon) {
    switch (icon) {
    case AskIcon::None:
        return QMessageBox::NoIcon;
    case AskIcon::Information:
        return QMessageBox::Information;
    case AskIcon::Warning:
        return QMessageBox::Warning;
    case AskIcon::Question:
        return QMessageBox::Question;
    case AskIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

std::optional<QString> askFileName(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.folder,
                       request.filter);
    dialog.setAcceptMode(mode);
    // A save request keeps Qt's default mode, AnyFile, so that a new name can be typed; mustExist
    // counts only for opening.
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Qt's option is the negative of the request's: confirmOverwrite true leaves it off, and Qt
    // asks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().first();
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

} // namespace

// The button list must not be empty: when Qt's result matches no offered button and Cancel is not
// among them, last() is the answer, so {Yes, No} falls back to No.
AskButton DialogAskService::message(const AskMessage& message) {
    QMessageBox box(standardIcon(message.icon), message.caption, message.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    for (const AskButton button : message.buttons)
        box.addButton(standardButton(button));
    // Qt looks the default up among the buttons already added, so this has to follow the loop.
    if (message.defaultButton)
        box.setDefaultButton(standardButton(*message.defaultButton));
    const int result = box.exec();
    for (const AskButton button : message.buttons) {
        if (result == standardButton(button))
            return button;
    }
    // Closing the box with Escape or its close button answers Cancel where it is offered.
    return message.buttons.contains(AskButton::Cancel) ? AskButton::Cancel : message.buttons.last();
}

// The box comes up once the event loop runs: a notice of the start then
// stands over the main window, which is shown after the start.
void DialogAskService::notify(const AskMessage& message) {
    // The message is captured by value because the caller's object may be gone when the timer
    // fires; with qApp as context, the call is dropped if the application is destroyed first.
    QTimer::singleShot(0, qApp, [message] {
        auto* box = new QMessageBox(standardIcon(message.icon), message.caption, message.text,
                                    QMessageBox::Ok, QApplication::activeWindow());
        // No pointer to the box is kept, so it must delete itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

std::optional<QString> DialogAskService::openFileName(const FileDialogRequest& request) {
    return askFileName(request, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogAskService::saveFileName(const FileDialogRequest& request) {
    return askFileName(request, QFileDialog::AcceptSave);
}

std::optional<QString> DialogAskService::folderName(const FolderDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

int DialogAskService::runModal(QDialog& dialog) {
    return dialog.exec();
}

} // namespace kelmo
