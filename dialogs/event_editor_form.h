#pragma once
// The event editor of both programs: the base form with the e-mail reminder
// panel (recipients, subject, attachments and the mail server that sends the
// e-mail when the reminder fires) and the line that says who created the
// event. The program whose own server is chosen edits the attachments; the
// other program's list is shown read-only, since its paths are files of the
// other computer.
#include "dialogs/main_window_context.h"
#include "platform/addressbook/address_book_picker.h"
#include "platform/mail/attachment_record.h"
#include "platform/mail/mail_settings.h"
#include "platform/scheduler/editors/event_editor_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <optional>

namespace kelmo {

class TMySchedulerEventEditorForm : public TSchedulerEventEditorForm {
    Q_OBJECT
public:
    // attachments: the record of the files the user chose to send to whom;
    // addressBook: the vCard file of the picker.
    explicit TMySchedulerEventEditorForm(
        const MainWindowContext& context, QWidget* parent = nullptr,
        AttachmentRecord attachments = AttachmentRecord::forCurrentUser(),
        std::filesystem::path addressBook = AddressBook::userFile());

    QWidget* PnlEmail;
    QCheckBox* cbEmail;
    QLabel* TextLabel2; // "To:"
    QLabel* TextLabel1; // "Cc:"
    QLabel* TextLabel6; // "Bcc:"
    QLineEdit* EditTo;
    QLineEdit* EditCc;
    QLineEdit* EditBcc;
    QLabel* TextLabel5; // "Subject:"
    QLineEdit* EditSubject;
    QLabel* TextLabel3; // "Attachments:"
    QComboBox* ComboBoxAttachments;
    QPushButton* ButtonAdd;
    QPushButton* ButtonRemove;
    QLabel* Label1; // "Through:"
    QComboBox* CmBoxServer;
    QLabel* Image2;     // shown while the other program's server is chosen
    QLabel* TextLabel4; // "Info messages:"
    QPlainTextEdit* MemoInfo;
    QLabel* LblStatus;
    QWidget* Panel2;
    QLabel* LblOwner;
    // The attachment lists kept per server.
    QStringList cbVirtualUserFiles;
    QStringList cbVirtualManFiles;

    void cbReminderClick();
    void cbEmailClick();
    void ButtonAddClick();
    void ButtonRemoveClick();
    void EditToPropertiesButtonClick();
    void EditCcPropertiesButtonClick();
    void EditBccPropertiesButtonClick();
    void CmBoxServerPropertiesCloseUp();
    void StoreAttachmentList();

protected:
    void LoadEventValuesIntoControls() override;
    void UpdateEventValuesFromControls() override;

private:
    QWidget* buildPanel();
    void watchChanges();
    bool manager() const;
    bool ownServerChosen() const;
    bool emailReadOnly() const;
    QStringList shownAttachments() const;
    QStringList& ownList();
    QStringList& otherList();
    void showList(const QStringList& paths);
    void recordAttachments(const QStringList& paths);
    QString recipientsKey() const;
    // Prepares the picker from the three fields, runs it with the field in
    // focus, and after OK rebuilds the fields from its lists.
    void pickRecipients(AddressBookPicker::Field focused);
    void FillAddressDialog(AddressBookPicker& picker, const AddressBook& book) const;
    std::array<std::pair<AddressBookPicker::Field, QLineEdit*>, 3> addressFields() const;

    MainWindowContext context_;
    AttachmentRecord attachments_;
    std::filesystem::path addressBook_;
    std::optional<std::string> loadedEmail_; // FcbEmail as loaded; nullopt: no value
    bool emailClicked_ = false;
    std::string memoInfo_;
    std::string owner_;
    std::string status_;
    QString loadedRecipients_; // the recipients' key of the event as loaded
    QStringList chosenHere_;   // paths chosen with Add in this editor
};

} // namespace kelmo
