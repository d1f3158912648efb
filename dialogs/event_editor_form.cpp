/*
 * Adds the e-mail reminder panel to the base event editor and carries its values between the
 * controls and the event's custom fields. Loading fills the controls and ends in cbReminderClick,
 * which goes on to cbEmailClick and then CmBoxServerPropertiesCloseUp, each setting the states
 * that depend on the step before. The attachment box is a view of one of two lists, one per mail
 * server, so its items must be put back with StoreAttachmentList before the view is filled again.
 * Saving writes the fields and, when this program's own server is chosen, records which
 * attachments are approved for the current recipients.
 */
#include "dialogs/event_editor_form.h"

#include "calendar-store/core/event.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/mail/attachment_field.h"
#include "platform/text/code_page.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace kelmo {
namespace {

constexpr int kSubjectLength = 80;

// The length is passed along because a string_view need not end with a zero byte. Used for the
// names of the two mail servers.
QString text(std::string_view value) {
    return QString::fromLatin1(value.data(), qsizetype(value.size()));
}

// Gives the field as plain text. FcbEmail is not read through this, since loading must tell a
// missing value from a stored one.
std::string field(const TSchedulerEvent& event, const char* name) {
    return event.GetCustomFieldValueByName(name).ToString();
}

// Disabled, or enabled in the parent's colour while the e-mail is off, the
// fields still show what they hold.
void setFieldState(QWidget* widget, bool enabled, bool ownColour) {
    widget->setEnabled(enabled);
    // Starting from the parent's palette each time lets a later call with ownColour drop the
    // window colour that an earlier call had set.
    QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : QPalette();
    if (!ownColour)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    widget->setPalette(palette);
}

} // namespace

// The panel goes into the base form's placeholder and the owner line below everything else in the
// base form's layout, so both must exist when this body runs. buildPanel has to come before the
// connections, which use the controls it creates.
TMySchedulerEventEditorForm::TMySchedulerEventEditorForm(const MainWindowContext& context,
                                                         QWidget* parent,
                                                         AttachmentRecord attachments,
                                                         std::filesystem::path addressBook)
    : TSchedulerEventEditorForm(parent), context_(context), attachments_(std::move(attachments)),
      addressBook_(std::move(addressBook)) {
    setObjectName("MySchedulerEventEditorForm");
    auto* holder = new QVBoxLayout(PlaceHolder());
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(buildPanel());
    Panel2 = new QWidget;
    LblOwner = new QLabel;
    LblOwner->setTextFormat(Qt::PlainText);
    auto* strip = new QHBoxLayout(Panel2);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->addWidget(LblOwner);
    layout()->addWidget(Panel2);
    setMinimumSize(488, 600);

    connect(cbReminder, &QCheckBox::clicked, this,
            guardedSlot(this, &TMySchedulerEventEditorForm::cbReminderClick));
    // clicked does not fire when code sets the box, so emailClicked_ stands for an act of the
    // user. UpdateEventValuesFromControls relies on it to choose between the box and the loaded
    // value.
    connect(cbEmail, &QCheckBox::clicked, this, guardedSlot([this] {
                emailClicked_ = true;
                cbEmailClick();
            }));
    connect(ButtonAdd, &QPushButton::clicked, this,
            guardedSlot(this, &TMySchedulerEventEditorForm::ButtonAddClick));
    connect(ButtonRemove, &QPushButton::clicked, this,
            guardedSlot(this, &TMySchedulerEventEditorForm::ButtonRemoveClick));
    connect(CmBoxServer, &QComboBox::activated, this,
            &TMySchedulerEventEditorForm::CmBoxServerPropertiesCloseUp);
    // Connected last, because Qt runs the slots of a signal in the order of connection: a click on
    // cbEmail first updates the other controls and only then reports the change.
    watchChanges();
}

// Sets the states that hold before an event is loaded; the click handlers settle the real ones.
// The grid has four columns, and the second takes the spare width.
QWidget* TMySchedulerEventEditorForm::buildPanel() {
    PnlEmail = new QWidget;
    PnlEmail->setObjectName("PnlEmail");
    auto* grid = new QGridLayout(PnlEmail);
    grid->setContentsMargins(0, 0, 0, 0);
    cbEmail = new QCheckBox(QStringLiteral("When reminder fires, send e-mail to:"));
    cbEmail->setEnabled(false);
    grid->addWidget(cbEmail, 0, 0, 1, 4);
    const QIcon book = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // label and edit are references to the member pointers, so the call itself fills in those
    // members. The button inside the edit opens the picker with that row's field in focus.
    const auto addressRow = [&](int row, const QString& caption, QLabel*& label, QLineEdit*& edit,
                                void (TMySchedulerEventEditorForm::*pick)()) {
        label = new QLabel(caption);
        edit = new QLineEdit;
        connect(edit->addAction(book, QLineEdit::TrailingPosition), &QAction::triggered, this,
                guardedSlot(this, pick));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 3);
    };
    addressRow(1, QStringLiteral("To:"), TextLabel2, EditTo,
               &TMySchedulerEventEditorForm::EditToPropertiesButtonClick);
    addressRow(2, QStringLiteral("Cc:"), TextLabel1, EditCc,
               &TMySchedulerEventEditorForm::EditCcPropertiesButtonClick);
    addressRow(3, QStringLiteral("Bcc:"), TextLabel6, EditBcc,
               &TMySchedulerEventEditorForm::EditBccPropertiesButtonClick);
    TextLabel5 = new QLabel(QStringLiteral("Subject:"));
    EditSubject = new QLineEdit;
    // The limit holds for loaded text too: setText cuts a longer subject to this length.
    EditSubject->setMaxLength(kSubjectLength);
    grid->addWidget(TextLabel5, 4, 0);
    grid->addWidget(EditSubject, 4, 1, 1, 3);
    TextLabel3 = new QLabel(QStringLiteral("Attachments:"));
    ComboBoxAttachments = new QComboBox;
    ComboBoxAttachments->setEditable(true);
    ButtonAdd = new QPushButton(QStringLiteral("Add"));
    ButtonAdd->setEnabled(false);
    ButtonRemove = new QPushButton(QStringLiteral("Remove"));
    ButtonRemove->setEnabled(false);
    Image2 = new QLabel;
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    Image2->setToolTip(QStringLiteral("These files are on the computer of the other program"));
    Image2->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Image2);
    buttons->addWidget(ButtonAdd);
    buttons->addWidget(ButtonRemove);
    grid->addWidget(TextLabel3, 5, 0);
    grid->addWidget(ComboBoxAttachments, 5, 1, 1, 2);
    grid->addLayout(buttons, 5, 3);
    Label1 = new QLabel(QStringLiteral("Through:"));
    CmBoxServer = new QComboBox;
    // The order matters: index 0 is the manager's server and index 1 the user's, which the default
    // below and the fallback in LoadEventValuesIntoControls both count on.
    CmBoxServer->addItems({text(kManagerMailServer), text(kUserMailServer)});
    CmBoxServer->setCurrentIndex(manager() ? 0 : 1);
    grid->addWidget(Label1, 6, 0);
    grid->addWidget(CmBoxServer, 6, 1);
    TextLabel4 = new QLabel(QStringLiteral("Info messages:"));
    MemoInfo = new QPlainTextEdit;
    MemoInfo->setReadOnly(true);
    MemoInfo->setMaximumHeight(48);
    grid->addWidget(TextLabel4, 7, 0);
    grid->addWidget(MemoInfo, 7, 1, 1, 3);
    // Never shown: it carries the status the event is saved with.
    LblStatus = new QLabel(PnlEmail);
    LblStatus->hide();
    grid->setColumnStretch(1, 1);
    return PnlEmail;
}

// The clicked, textEdited and activated signals come from the user alone, but editTextChanged also
// follows changes made by code. That is why showList blocks the combo box's signals: showing
// another list is not an edit.
void TMySchedulerEventEditorForm::watchChanges() {
    connect(cbEmail, &QCheckBox::clicked, this,
            guardedSlot(this, &TMySchedulerEventEditorForm::OnChanged));
    for (QLineEdit* edit : {EditTo, EditCc, EditBcc, EditSubject})
        connect(edit, &QLineEdit::textEdited, this, &TMySchedulerEventEditorForm::OnChanged);
    connect(ComboBoxAttachments, &QComboBox::editTextChanged, this,
            &TMySchedulerEventEditorForm::OnChanged);
    connect(CmBoxServer, &QComboBox::activated, this, &TMySchedulerEventEditorForm::OnChanged);
}

// There is no separate flag for the kind of program; the name of its own mail server decides.
bool TMySchedulerEventEditorForm::manager() const {
    return context_.program.ownMailServer() == text(kManagerMailServer);
}

bool TMySchedulerEventEditorForm::ownServerChosen() const {
    return CmBoxServer->currentText() == context_.program.ownMailServer();
}

// The manager's own calendar is never read-only to it; the user program's
// editor follows its personal calendar, whichever scheduler opened it.
bool TMySchedulerEventEditorForm::emailReadOnly() const {
    return ReadOnly() || (!manager() && context_.calendars.ownCalendarReadOnly());
}

// Own and other depend on the running program, not on the chosen server. In the manager
// cbVirtualManFiles is the own list and cbVirtualUserFiles the other; in the user program it is
// the reverse.
QStringList& TMySchedulerEventEditorForm::ownList() {
    return manager() ? cbVirtualManFiles : cbVirtualUserFiles;
}

QStringList& TMySchedulerEventEditorForm::otherList() {
    return manager() ? cbVirtualUserFiles : cbVirtualManFiles;
}

// Counts the items of the box; text in its edit field that has not become an item is left out.
QStringList TMySchedulerEventEditorForm::shownAttachments() const {
    QStringList paths;
    for (int i = 0; i < ComboBoxAttachments->count(); ++i)
        paths.append(ComboBoxAttachments->itemText(i));
    return paths;
}

void TMySchedulerEventEditorForm::LoadEventValuesIntoControls() {
    TSchedulerEventEditorForm::LoadEventValuesIntoControls();
    const TSchedulerEvent& e = *Event();
    const Variant email = e.GetCustomFieldValueByName("FcbEmail");
    // A missing value is kept as nullopt rather than as "False", so that saving an event whose box
    // was not clicked stores null again.
    loadedEmail_ = email.IsEmptyOrNull() ? std::nullopt : std::optional(email.ToString());
    emailClicked_ = false;
    // Only the exact text "True" checks the box; nullopt compares unequal to it and leaves the box
    // cleared.
    cbEmail->setChecked(loadedEmail_ == "True");
    EditTo->setText(toQString(field(e, "FEditTo")));
    EditCc->setText(toQString(field(e, "FEditCc")));
    EditBcc->setText(toQString(field(e, "FEditBcc")));
    // Taken once the three fields are filled and kept while the user edits them, so that
    // recordAttachments can still find the approvals given for the earlier recipients.
    loadedRecipients_ =
        AttachmentRecord::recipientsKey(EditTo->text(), EditCc->text(), EditBcc->text());
    ComboBoxAttachments->clear();
    for (const std::string& path : splitAttachmentField(field(e, "FCBoxAttach")))
        ComboBoxAttachments->addItem(toQString(path));
    ComboBoxAttachments->setCurrentIndex(ComboBoxAttachments->count() > 0 ? 0 : -1);
    memoInfo_ = field(e, "FMemoInfo");
    owner_ = field(e, "FLblOwner");
    status_ = field(e, "FLblStatus");
    MemoInfo->setPlainText(toQString(memoInfo_));
    LblOwner->setText(toQString(owner_));
    EditSubject->setText(toQString(field(e, "FEditSubject")));
    LblStatus->setText(toQString(status_));
    // findText gives -1 for a name that is not in the box; the program's own server is chosen
    // then.
    const int server = CmBoxServer->findText(toQString(field(e, "FThrough")));
    CmBoxServer->setCurrentIndex(server >= 0 ? server : (manager() ? 0 : 1));
    // Both lists are emptied first so that no path of a previously loaded event remains. The
    // server must already be set, because StoreAttachmentList picks the list by it, and the paths
    // must be stored before cbReminderClick, which refills the box from the lists. For example,
    // two paths of an event sent through the manager's server go to cbVirtualManFiles, and the
    // user program then shows them as the other list.
    cbVirtualUserFiles.clear();
    cbVirtualManFiles.clear();
    chosenHere_.clear();
    StoreAttachmentList();
    cbReminderClick();
}

void TMySchedulerEventEditorForm::UpdateEventValuesFromControls() {
    TSchedulerEventEditorForm::UpdateEventValuesFromControls();
    TSchedulerEvent& e = *Event();
    const QStringList paths = shownAttachments();
    // Without a click the loaded value goes back as it was, missing or not, so editing something
    // else does not turn a missing value into "False".
    if (emailClicked_)
        e.SetCustomFieldValueByName("FcbEmail", Variant(cbEmail->isChecked() ? "True" : "False"));
    else
        e.SetCustomFieldValueByName("FcbEmail",
                                    loadedEmail_ ? Variant(*loadedEmail_) : Variant::Null());
    e.SetCustomFieldValueByName("FEditTo", Variant(toCodePage(EditTo->text())));
    e.SetCustomFieldValueByName("FEditCc", Variant(toCodePage(EditCc->text())));
    e.SetCustomFieldValueByName("FEditBcc", Variant(toCodePage(EditBcc->text())));
    std::vector<std::string> stored;
    for (const QString& path : paths)
        stored.push_back(toCodePage(path));
    e.SetCustomFieldValueByName("FCBoxAttach", Variant(joinAttachmentField(stored)));
    // This text, like the owner and the status below, is written from the string that was loaded,
    // not from its control, so it makes no trip through the code page conversion.
    e.SetCustomFieldValueByName("FMemoInfo", Variant(memoInfo_));
    e.SetCustomFieldValueByName("FLblOwner", Variant(owner_));
    e.SetCustomFieldValueByName("FEditSubject", Variant(toCodePage(EditSubject->text())));
    e.SetCustomFieldValueByName("FLblStatus", Variant(status_));
    e.SetCustomFieldValueByName("FThrough", Variant(toCodePage(CmBoxServer->currentText())));
    // The other server's paths belong to the other computer, so this program approves nothing for
    // them.
    if (ownServerChosen())
        recordAttachments(paths);
}

// The key of the recipients as the fields stand now; loadedRecipients_ is the same key from the
// time of loading.
QString TMySchedulerEventEditorForm::recipientsKey() const {
    return AttachmentRecord::recipientsKey(EditTo->text(), EditCc->text(), EditBcc->text());
}

// A path goes on being sent when the user chose it here, or chose it before
// for the recipients the event had.
void TMySchedulerEventEditorForm::recordAttachments(const QStringList& paths) {
    // Suppose the event came with file A approved for its recipients, and the user adds a
    // recipient and, with Add, file B. A passes by the old key, B through chosenHere_, and both
    // are recorded under the new key. A path that passes neither test stays in the event, but
    // saving does not approve it.
    QStringList approved;
    for (const QString& path : paths) {
        if (chosenHere_.contains(path) || attachments_.allows(path, loadedRecipients_))
            approved.append(path);
    }
    if (approved.isEmpty())
        return;
    try {
        attachments_.allow(approved, recipientsKey());
    } catch (const std::exception& error) {
        ask().showError(QStringLiteral("The attachments cannot be approved for sending: ") +
                        QString::fromLocal8Bit(error.what()));
    }
}

// Turning the reminder off disables cbEmail but leaves its check, so the choice is back when the
// reminder is turned on again. That is why the later steps test both boxes.
void TMySchedulerEventEditorForm::cbReminderClick() {
    const bool readOnly = emailReadOnly();
    const bool reminder = cbReminder->isChecked();
    cbEmail->setEnabled(!readOnly && reminder);
    cbReminderMinutesBeforeStart->setEnabled(!readOnly && reminder);
    cbEmailClick();
}

void TMySchedulerEventEditorForm::cbEmailClick() {
    const bool readOnly = emailReadOnly();
    const bool on = !readOnly && cbReminder->isChecked() && cbEmail->isChecked();
    for (QLabel* label :
         {TextLabel2, TextLabel1, TextLabel6, TextLabel5, TextLabel3, TextLabel4, Label1})
        label->setEnabled(on);
    // These fields stay enabled while the e-mail is off, unless the calendar is read-only, and
    // only their colour changes; the labels and the server box follow the full condition.
    for (QWidget* edit :
         std::initializer_list<QWidget*>{EditTo, EditCc, EditBcc, EditSubject, ComboBoxAttachments})
        setFieldState(edit, !readOnly, on);
    CmBoxServer->setEnabled(on);
    // Events of the manager's own resource are always mailed by the manager.
    if (manager() && on && Event()->IsSharedWithResource(Variant(context_.program.myName()))) {
        // Setting the index from code does not fire activated, so the attachment view would keep
        // the former server's list without the direct call that ends this method.
        CmBoxServer->setCurrentIndex(CmBoxServer->findText(text(kManagerMailServer)));
        CmBoxServer->setEnabled(false);
    }
    CmBoxServerPropertiesCloseUp();
}

void TMySchedulerEventEditorForm::CmBoxServerPropertiesCloseUp() {
    const bool own = ownServerChosen();
    const bool readOnly = emailReadOnly();
    const bool on = !readOnly && cbReminder->isChecked() && cbEmail->isChecked();
    // Must come before showList, which looks at whether the box is editable. Add and Remove need
    // the own server as well as an active e-mail, while the list itself can be opened whenever the
    // event is not read-only.
    ComboBoxAttachments->setEditable(own);
    ComboBoxAttachments->setEnabled(!readOnly);
    Image2->setVisible(!own);
    ButtonAdd->setEnabled(on && own);
    ButtonRemove->setEnabled(on && own);
    showList(own ? ownList() : otherList());
}

void TMySchedulerEventEditorForm::showList(const QStringList& paths) {
    const QSignalBlocker quiet(ComboBoxAttachments);
    ComboBoxAttachments->clear();
    ComboBoxAttachments->addItems(paths);
    // Selects the last path: three paths give index 2, and an empty list gives -1, which means no
    // selection. The edit field is then cleared explicitly so that no text of the former list
    // stays in it.
    ComboBoxAttachments->setCurrentIndex(int(paths.size()) - 1);
    if (paths.isEmpty() && ComboBoxAttachments->isEditable())
        ComboBoxAttachments->setEditText({});
}

// The list shown replaces the chosen server's list; the other's stays.
void TMySchedulerEventEditorForm::StoreAttachmentList() {
    (CmBoxServer->currentText() == text(kManagerMailServer) ? cbVirtualManFiles
                                                            : cbVirtualUserFiles) =
        shownAttachments();
}

void TMySchedulerEventEditorForm::ButtonAddClick() {
    const std::optional<QString> file =
        ask().openFileName({QStringLiteral("Open"), {}, {}, {}, {}});
    if (!file)
        return;
    if (file->contains(u'*')) {
        ask().showMessage(QStringLiteral("A file whose path holds \"*\" cannot be attached."));
        return;
    }
    // The path joins the items, then chosenHere_, which lets recordAttachments approve it, and
    // then the server's list. Without that last step the next refill of the box would lose it.
    ComboBoxAttachments->addItem(*file);
    ComboBoxAttachments->setCurrentIndex(ComboBoxAttachments->count() - 1);
    chosenHere_.append(*file);
    StoreAttachmentList();
    emit OnChanged();
}

// Text typed by hand without a path chosen removes nothing.
void TMySchedulerEventEditorForm::ButtonRemoveClick() {
    const int index = ComboBoxAttachments->currentIndex();
    if (ComboBoxAttachments->count() == 0 || index < 0)
        return;
    // The path may stay in chosenHere_, since recordAttachments goes through the remaining items
    // and does not meet it there.
    ComboBoxAttachments->removeItem(index);
    if (ComboBoxAttachments->count() == 0)
        ComboBoxAttachments->setEditText({});
    else
        ComboBoxAttachments->setCurrentIndex(0);
    StoreAttachmentList();
    emit OnChanged();
}

// Filling the picker and reading it back both go through these pairs, so a recipient list returns
// to the field it came from.
std::array<std::pair<AddressBookPicker::Field, QLineEdit*>, 3>
TMySchedulerEventEditorForm::addressFields() const {
    return {{{AddressBookPicker::Field::To, EditTo},
             {AddressBookPicker::Field::Cc, EditCc},
             {AddressBookPicker::Field::Bcc, EditBcc}}};
}

void TMySchedulerEventEditorForm::EditToPropertiesButtonClick() {
    pickRecipients(AddressBookPicker::Field::To);
}

void TMySchedulerEventEditorForm::EditCcPropertiesButtonClick() {
    pickRecipients(AddressBookPicker::Field::Cc);
}

void TMySchedulerEventEditorForm::EditBccPropertiesButtonClick() {
    pickRecipients(AddressBookPicker::Field::Bcc);
}

// A book that cannot be read is left alone: nothing shows, the fields stay.
void TMySchedulerEventEditorForm::pickRecipients(AddressBookPicker::Field focused) {
    if (emailReadOnly())
        return;
    // The book is read anew for each use of the picker. It is declared outside the try block
    // because the picker and the code after it need it until the end of the method.
    std::optional<AddressBook> book;
    try {
        book = AddressBook::load(addressBook_);
    } catch (const std::exception& error) {
        qWarning("The address book cannot be read: %s", error.what());
        return;
    }
    AddressBookPicker picker(*book, this);
    FillAddressDialog(picker, *book);
    picker.setFocusedField(focused);
    if (ask().runModal(picker) != QDialog::Accepted)
        return;
    // After OK all three fields are rebuilt, not just the one in focus. setText does not fire
    // textEdited, so the change is reported by hand afterwards.
    for (const auto& [which, edit] : addressFields())
        edit->setText(recipientAddresses(*book, picker.recipients(which)).join(u','));
    emit OnChanged();
}

// Each address of a field stands for the book's contacts that have exactly
// it, or, when none has, for itself, so that OK keeps what was typed.
void TMySchedulerEventEditorForm::FillAddressDialog(AddressBookPicker& picker,
                                                    const AddressBook& book) const {
    for (const auto& [which, edit] : addressFields()) {
        QList<Recipient> recipients;
        // Empty pieces are skipped, so "x, ,y" gives the two addresses x and y. An address shared
        // by two contacts adds both of them to the picker's list.
        for (const QString& piece : edit->text().split(u',')) {
            const QString address = piece.trimmed();
            if (address.isEmpty())
                continue;
            const QList<const Contact*> contacts = book.contactsWithEmail(address);
            if (contacts.isEmpty())
                recipients.append({Recipient::Kind::Address, address});
            for (const Contact* contact : contacts)
                recipients.append({Recipient::Kind::Contact, contact->id});
        }
        picker.setRecipients(which, recipients);
    }
}

} // namespace kelmo
