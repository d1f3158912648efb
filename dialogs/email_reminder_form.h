#pragma once
// The Email Reminder Options window: the SMTP settings of reminder e-mails.
// It shows the stored values and lets the user change them; the command that
// opens it stores them after Save.
#include "dialogs/main_window_context.h"
#include "platform/mail/mail_settings.h"
#include "platform/widgets/dialog_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelmo {

class FrameAnimator;

class TEReminderForm : public DialogForm {
    Q_OBJECT
public:
    explicit TEReminderForm(const MainWindowContext& context, QWidget* parent = nullptr);

    // The values of the controls, as the command stores them.
    MailSettings Values() const;

    QGroupBox* GroupBox1;
    QCheckBox* cbEReminder;
    QLineEdit* EditSMTPServer;
    QLineEdit* PortEdit;
    QLineEdit* EditFrom;
    QCheckBox* CheckBox1;
    QLineEdit* EditUser;
    QLineEdit* EditPassword;
    // Cleared, a password may go to a server that offers no encryption.
    QCheckBox* cbRequireEncryption;
    FrameAnimator* GIFBeg;
    FrameAnimator* GIFSpit;
    QPushButton* btnSave2;
    QPushButton* BtnCancel1;

    void cbEReminderClick();
    void cbEReminderEditing();
    void CheckBox1Click();
    // Closes with OK unless e-mails are on with a port that cannot be one.
    void btnSave2Click();

protected:
    void FormCreate() override;

private:
    MainWindowContext context_;
};

} // namespace kelmo
