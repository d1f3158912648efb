/*
 * Builds the window with the SMTP settings of reminder e-mails and turns its controls into a
 * MailSettings value. The constructor creates the controls with their defaults and connects them;
 * FormCreate then lays the stored settings, if there are any, over those defaults. An edit by the
 * user enables Save, Save checks the port before it accepts, and Values reads the controls
 * whenever it is called. Nothing here writes the settings, so closing the window without asking
 * for Values changes nothing.
 */
#include "dialogs/email_reminder_form.h"

#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"
#include "platform/widgets/frame_animator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelmo {
namespace {

// A letter that moves (reminders on) or lies still and grey (off).
QList<QPixmap> letterFrames(const QColor& color, bool moving) {
    QList<QPixmap> frames;
    for (int frame = 0; frame < (moving ? 4 : 1); ++frame) {
        QPixmap pixmap(48, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 2));
        // Each frame moves the letter 3 pixels to the right: its left edge is at 4, 7, 10 and 13,
        // so the last one ends at 13 + 30 = 43, inside the 48 pixels. The still letter uses the
        // first position.
        const int x = 4 + frame * 3;
        painter.drawRect(x, 6, 30, 20);
        painter.drawLine(x, 6, x + 15, 17);
        painter.drawLine(x + 30, 6, x + 15, 17);
        frames.append(pixmap);
    }
    return frames;
}

// Spaces around the number are ignored. Empty text, letters or a number too large for an int clear
// isNumber, so they fail whatever value toInt returns. "1" and "65535" pass, "0" and "65536" do
// not.
bool isPort(const QString& text) {
    bool isNumber = false;
    const int port = text.trimmed().toInt(&isNumber);
    return isNumber && port >= 1 && port <= 65535;
}

} // namespace

TEReminderForm::TEReminderForm(const MainWindowContext& context, QWidget* parent)
    : DialogForm("EReminderForm", "Email Reminder Options", parent), context_(context) {
    const bool manager = context_.program.ownMailServer() == QLatin1StringView(kManagerMailServer);
    GroupBox1 = new QGroupBox(manager ? QStringLiteral(" Manager's mail server ")
                                      : QStringLiteral(" User's mail server "));
    cbEReminder = new QCheckBox(QStringLiteral("Enable Email Reminders"));
    EditSMTPServer = new QLineEdit;
    PortEdit = new QLineEdit(QStringLiteral("25"));
    EditFrom = new QLineEdit;
    CheckBox1 = new QCheckBox(QStringLiteral("This outgoing mail server requires authentication:"));
    EditUser = new QLineEdit;
    // User and password start disabled because CheckBox1 starts cleared; CheckBox1Click keeps them
    // in step afterwards.
    EditUser->setEnabled(false);
    EditPassword = new QLineEdit;
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setEnabled(false);
    cbRequireEncryption = new QCheckBox(QStringLiteral("Require an encrypted connection"));
    cbRequireEncryption->setChecked(true);
    GIFBeg = new FrameAnimator(QStringLiteral("GIFBeg"));
    GIFBeg->setFrames(letterFrames(QColor(0x20, 0x60, 0xc0), true), 150);
    GIFSpit = new FrameAnimator(QStringLiteral("GIFSpit"));
    GIFSpit->setFrames(letterFrames(Qt::gray, false), 150);
    btnSave2 = saveButton();
    btnSave2->setEnabled(false);
    BtnCancel1 = cancelButton();

    auto* grid = new QGridLayout(GroupBox1);
    int row = 0;
    // The lambda holds row by reference, so a call moves the grid on by one row, or by two with a
    // hint. The server field takes rows 1 and 2, which puts the port in row 3.
    const auto field = [&](const QString& caption, QWidget* widget, const QString& hint = {}) {
        auto* label = new QLabel(caption);
        label->setBuddy(widget);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row++, 1);
        if (!hint.isEmpty()) {
            auto* example = new QLabel(hint);
            example->setEnabled(false);
            grid->addWidget(example, row++, 1);
        }
    };
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(cbEReminder);
    pictures->addStretch();
    pictures->addWidget(GIFBeg);
    pictures->addWidget(GIFSpit);
    grid->addLayout(pictures, row++, 0, 1, 2);
    field(QStringLiteral("SMTP mail server:"), EditSMTPServer,
          QStringLiteral("for example smtp.example.com"));
    field(QStringLiteral("Port (default 25): "), PortEdit);
    field(QStringLiteral("From (required):"), EditFrom,
          QStringLiteral("for example office@example.com"));
    grid->addWidget(CheckBox1, row++, 0, 1, 2);
    field(QStringLiteral("User:"), EditUser);
    field(QStringLiteral("Password:"), EditPassword);
    grid->addWidget(cbRequireEncryption, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    // toggled also fires when code sets a box, so the picture and the two fields follow the stored
    // values. The connections to cbEReminderEditing use clicked and textEdited, which only the
    // user causes; otherwise filling the controls would already enable Save.
    connect(cbEReminder, &QCheckBox::toggled, this, &TEReminderForm::cbEReminderClick);
    connect(CheckBox1, &QCheckBox::toggled, this, &TEReminderForm::CheckBox1Click);
    for (QCheckBox* box : {cbEReminder, CheckBox1, cbRequireEncryption})
        connect(box, &QCheckBox::clicked, this,
                guardedSlot(this, &TEReminderForm::cbEReminderEditing));
    for (QLineEdit* edit : {EditSMTPServer, PortEdit, EditFrom, EditUser, EditPassword})
        connect(edit, &QLineEdit::textEdited, this, &TEReminderForm::cbEReminderEditing);
    connect(btnSave2, &QPushButton::clicked, this,
            guardedSlot(this, &TEReminderForm::btnSave2Click));
}

void TEReminderForm::FormCreate() {
    // With no stored settings the constructor's defaults stay. The reminder and authentication
    // boxes need exactly "Yes", while encryption is dropped only for exactly "No", so an empty
    // value still requires it.
    if (const std::optional<MailSettings> stored = context_.program.storedMailSettings()) {
        cbEReminder->setChecked(stored->enabled == "Yes");
        EditSMTPServer->setText(toQString(stored->server));
        PortEdit->setText(toQString(stored->port));
        EditFrom->setText(toQString(stored->from));
        CheckBox1->setChecked(stored->auth == "Yes");
        EditUser->setText(toQString(stored->user));
        EditPassword->setText(toQString(stored->password));
        cbRequireEncryption->setChecked(stored->requireEncryption != "No");
    }
    // Called directly because toggled stays silent when a box keeps its state: with reminders off,
    // both pictures would otherwise be left in the layout and neither started.
    CheckBox1Click();
    cbEReminderClick();
}

void TEReminderForm::cbEReminderClick() {
    const bool on = cbEReminder->isChecked();
    FrameAnimator* shown = on ? GIFBeg : GIFSpit;
    FrameAnimator* hidden = on ? GIFSpit : GIFBeg;
    hidden->stop();
    hidden->hide();
    shown->show();
    shown->start();
}

void TEReminderForm::cbEReminderEditing() {
    btnSave2->setEnabled(true);
}

// Disabling the fields keeps their text, so Values still returns the user and password while
// authentication is off.
void TEReminderForm::CheckBox1Click() {
    EditUser->setEnabled(CheckBox1->isChecked());
    EditPassword->setEnabled(CheckBox1->isChecked());
}

void TEReminderForm::btnSave2Click() {
    // The port matters only while reminders are on, so they can be turned off with an unfinished
    // port. A refused port leaves the window open with the entries intact.
    if (cbEReminder->isChecked() && !isPort(PortEdit->text())) {
        ask().showMessage(QStringLiteral("The port must be a number from 1 to 65535."));
        PortEdit->setFocus();
        return;
    }
    accept();
}

// The values are matched to the fields of MailSettings by position. They are all text, so the
// compiler would not notice two of them swapped; keep the order in step with the struct.
MailSettings TEReminderForm::Values() const {
    const auto yesNo = [](const QCheckBox* box) {
        return std::string(box->isChecked() ? "Yes" : "No");
    };
    return {yesNo(cbEReminder),
            toCodePage(EditSMTPServer->text()),
            toCodePage(PortEdit->text()),
            toCodePage(EditFrom->text()),
            yesNo(CheckBox1),
            toCodePage(EditUser->text()),
            toCodePage(EditPassword->text()),
            yesNo(cbRequireEncryption)};
}

} // namespace kelmo
