#pragma once
// The edit session of a main calendar, one for both programs. It hears the
// main scheduler's edits (an event opened in the editor, dragged or sized,
// deleted, changed from its pop-up menu) and the store's changes once, owns
// whether an edit runs, whether the calendar holds unsaved changes
// (Modified) and the creator stamp of an event opened in the editor, and
// tells its listeners: the exchange, the manager's announcements, the
// reminder e-mails. The programs differ by their rules alone.
#include "calendar-store/core/storage.h"

#include <QObject>
#include <functional>

namespace kelmo {

class TScheduler;

struct EditRules {
    // The program is in step with the others: the user online, the manager
    // serving. Only then does a change go out, and the e-mail results parked
    // during an edit go into the events at its end.
    std::function<bool()> connected = [] { return false; };
    // Every change of the calendar leaves it unsaved, in step or not, the
    // store's own too (the manager's group calendar). Otherwise an edit's
    // change does only while in step: offline the personal calendar is
    // read-only, and what the exchange loads into it is no change of the
    // user's.
    bool everyChangeUnsaved = false;
};

class EditSession : public QObject, private ISchedulerStorageListener {
    Q_OBJECT
public:
    // The stamp writes the creator into an event about to be opened in the
    // editor, so that its OK stores it.
    EditSession(TScheduler& scheduler, TSchedulerStorage& store,
                std::function<void(TSchedulerEvent&)> stamp, QObject* parent = nullptr);
    ~EditSession() override;

    void setRules(EditRules rules) { rules_ = std::move(rules); }
    bool connected() const { return rules_.connected(); }

    // An edit runs from a before to its after handler of the scheduler.
    bool editing() const { return editing_; }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // An edit through a window of its own (the old-events window): it
    // changes the calendar, and ends as the scheduler's edits end.
    void beginEdit();
    void endEdit();
    // The window went to the tray, and the edit's window with it: an edit in
    // progress is over without reaching its end, and the view drops it.
    void dropEdit();

signals:
    void editBegan();
    // The edit is over: the roles that hold the calendar go on now
    // (editEnded), what waited for them afterwards (editSettled).
    void editEnded();
    void editSettled();
    void editDropped();
    // An event is about to be deleted through the scheduler.
    void deletionBegins(bool recurring);
    // A choice of the pop-up menu wrote into an event.
    void calendarChanged();
    // The store deleted an event (each event of a series too).
    void eventDeleted(TSchedulerEvent* event);

private:
    void begin();
    void beginInEditor(TSchedulerEvent* event);
    void deletion(bool recurring);
    void popupMenuClick(int item, int subItemIndex);
    // A change counts as unsaved by the rules.
    bool changeCounts() const { return rules_.everyChangeUnsaved || rules_.connected(); }
    void storeChanged();

    void StorageChanged(TCustomSchedulerStorage*) override {}
    void StorageRemoved(TCustomSchedulerStorage*) override { store_ = nullptr; }
    void EventInserted(TCustomSchedulerStorage*, TSchedulerEvent*) override { storeChanged(); }
    void EventModified(TCustomSchedulerStorage*, TSchedulerEvent*) override { storeChanged(); }
    void EventDeleted(TCustomSchedulerStorage*, TSchedulerEvent* event) override;

    TScheduler& scheduler_;
    TSchedulerStorage* store_;
    std::function<void(TSchedulerEvent&)> stamp_;
    EditRules rules_;
    bool editing_ = false;
    bool modified_ = false;
};

} // namespace kelmo
