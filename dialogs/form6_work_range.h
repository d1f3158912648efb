#pragma once
// The Work Range window: the work days and hours, read from and stored in
// [WorkRange] of the program's settings file. The command that opens it
// applies what it stored.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

#include <QTime>
#include <array>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTimeEdit;

namespace kelmo {

class TForm6 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm6(const MainWindowContext& context, QWidget* parent = nullptr);

    QGroupBox* CheckGroup1;
    std::array<QCheckBox*, 7> days; // the items of CheckGroup1, Sunday first
    QTimeEdit* TimeEdit1;           // "Work Start"
    QTimeEdit* TimeEdit2;           // "Work Finish"
    QPushButton* btnSave2;
    QPushButton* BtnCancel1;
    QPushButton* BtnDefault;

    void CheckGroup1Editing();
    void TimeEdit1Click();
    void BtnDefaultClick();
    void btnSave2Click();

protected:
    void FormCreate() override;

private:
    // A time as read from the file, written back as read while the field
    // still shows it.
    struct ReadTime {
        QTime time;
        std::string text;
    };

    void showDefaultRange();
    void showTime(QTimeEdit* field, const std::string& text, std::optional<ReadTime>& read);
    std::string timeToStore(QTimeEdit* field, const std::optional<ReadTime>& read) const;

    MainWindowContext context_;
    std::optional<ReadTime> readStart_;
    std::optional<ReadTime> readFinish_;
    // Values set by the window itself enable nothing.
    bool filling_ = false;
};

} // namespace kelmo
