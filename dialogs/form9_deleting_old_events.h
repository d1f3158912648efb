#pragma once
// The Deleting Old Events window: removes from the program's own calendar, in
// one press, every single event that finished before the start of a date.
// The user program refuses while the manager corrects the calendar or is
// offline (the server state of the context); the manager never refuses.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

class QDateEdit;
class QPushButton;

namespace kelmo {

class TSchedulerStorage;

class TForm9 : public DialogForm {
    Q_OBJECT
public:
    // The date of an emptied date field, earlier than every event.
    static constexpr double kNullDate = -700000.0;

    explicit TForm9(const MainWindowContext& context, QWidget* parent = nullptr);

    QDateEdit* DateEdit1;
    QPushButton* BtnDefault; // "Delete"
    QPushButton* BtnCancel1;

    void BtnDefaultClick();
    // Empties the date field, as deleting its text does.
    void clearDate();
    // The start (0:00) of the field's date, or the null date when it is empty.
    double limit() const;

    // Deletes, inside one update bracket and from the last event to the
    // first, every event that is no part of a recurrence and finishes
    // strictly before the limit. Answers how many went.
    static int deleteSingleEventsBefore(TSchedulerStorage& store, double limit);

protected:
    void FormCreate() override;

private:
    QString serverStateRefusal() const;

    MainWindowContext context_;
};

} // namespace kelmo
