#pragma once
// The reminder window of a store's reminders engine: the reminders that are
// due with the time left until (or since) each event starts, and the
// commands Dismiss, Dismiss All, Snooze for a chosen time, Snooze All and
// Open. It comes up without taking the focus from the window the user works
// in, and asks the desktop for attention when new reminders arrive.
#include "calendar-store/lists/control_event_id.h"
#include "calendar-store/reminders/reminders.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelmo {

class TSchedulerReminderForm : public QWidget, public IReminderWindow {
    Q_OBJECT
public:
    explicit TSchedulerReminderForm(TSchedulerReminders& owner, QWidget* parent = nullptr);

    void ShowWithoutActivation() override;
    void Close() override;
    bool IsShown() const override { return isVisible(); }
    void SaveSelection() override;
    void RestoreSelection() override;
    void FlashCaption() override;

    // The commands of the buttons; each acts on the rows selected now.
    void dismissSelected();
    void dismissAll();
    void snoozeSelected();
    void snoozeAll();
    void openSelected();
    // The chosen snooze time, in days.
    double snoozeTime() const;

    QTreeWidget* reminderList() const { return list_; }
    QComboBox* snoozeChoice() const { return snoozeChoice_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Rows follow the engine's listed reminders, one per reminder in its order.
    void reload();
    std::vector<TSchedulerReminder*> selectedReminders() const;
    void updateButtons();

    TSchedulerReminders& owner_;
    std::vector<TSchedulerReminderEventID> savedSelection_;
    QLabel* subject_;
    QTreeWidget* list_;
    QPushButton* dismissAll_;
    QPushButton* open_;
    QPushButton* dismiss_;
    QComboBox* snoozeChoice_;
    QPushButton* snooze_;
    QPushButton* snoozeAll_;
};

// Makes every reminders engine of the program use this window.
void InstallReminderWindow();

} // namespace kelmo
