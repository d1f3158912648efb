// Fixtures of the scheduler control tests: a control on a store that expands
// series, counters of its signals and of the store's notices, mouse and key
// input as the user gives it, and an ask service that drives modal windows.
#pragma once

#include "tests/support/scheduler_sample.h"
#include "tests/support/driving_ask_service.h"
#include "platform/scheduler/control/scheduler_control.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace kelmo::test {

// Only changes are counted. The removal notice has an empty body because the interface asks for it
// but the tests do not.
struct Notices : ISchedulerStorageListener {
    int changed = 0;
    void StorageChanged(TCustomSchedulerStorage*) override { ++changed; }
    void StorageRemoved(TCustomSchedulerStorage*) override {}
};

// Qt tells the button that caused an event from the buttons held during it. A release names its
// button but holds none, and a move names none but holds the given one. The event is delivered
// directly, so its effects are there when the call returns.
inline void Mouse(QWidget* widget, QEvent::Type type, QPointF pos,
                  Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Presses at from, moves in steps to to and releases there.
inline void Drag(QWidget* widget, QPointF from, QPointF to) {
    Mouse(widget, QEvent::MouseButtonPress, from);
    // Four moves at quarter distances: from x 0 to x 40 they arrive at 10, 20, 30 and 40. The last
    // one is already at the target, so the release adds no movement.
    for (int i = 1; i <= 4; ++i) {
        const QPointF at = from + (to - from) * (i / 4.0);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
    }
    Mouse(widget, QEvent::MouseButtonRelease, to);
}

// Sends the press alone, without modifiers and without a matching release.
inline void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// Qt's codes for Latin letters are those of the capitals, so "a" is sent as key 0x41 while its
// text stays "a".
inline void Type(QWidget* widget, const QString& text) {
    for (QChar c : text)
        Key(widget, c.toUpper().unicode(), QString(c));
}

// The middle of the time cell of the day view that starts at this date-time.
inline QPointF PointAt(const SchedulerView* view, double dateTime) {
    // Searches by asking the view itself, so no row height or header size is assumed. Columns are
    // tried every 4 pixels, rows at every pixel, and the first match is the top of the cell.
    // All-day cells are passed over because they can share a start with a time cell.
    for (int x = 0; x < view->width(); x += 4) {
        for (int y = 0; y < view->height(); ++y) {
            const SchedulerCell cell = view->cellAt(QPointF(x, y));
            if (cell.valid && !cell.allDay && std::abs(cell.start - dateTime) < 1e-6) {
                int bottom = y;
                // Walks down while the start stays the same. A cell found at y 100 that reaches to
                // 119 gives 109.5. The 20 pixels added to x keep the point off the left edge of
                // the cell.
                while (bottom + 1 < view->height() &&
                       view->cellAt(QPointF(x, bottom + 1)).start == cell.start)
                    ++bottom;
                return QPointF(x + 20, (y + bottom) / 2.0);
            }
        }
    }
    // Records the failure but does not leave the test, so the caller goes on with the point (0,
    // 0).
    ADD_FAILURE() << "no cell at " << dateTime;
    return {};
}

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override {
        scheduler.resize(1000, 800);
        scheduler.SetStorage(&storage);
        storage.AddListener(&notices);
        QObject::connect(&scheduler, &TScheduler::beforeEditing, [this] { ++beforeEditing; });
        QObject::connect(&scheduler, &TScheduler::afterEditing, [this] { ++afterEditing; });
        QObject::connect(&scheduler, &TScheduler::beforeDragEvent, [this] { ++beforeDrag; });
        QObject::connect(&scheduler, &TScheduler::afterDragEvent, [this] { ++afterDrag; });
        QObject::connect(&scheduler, &TScheduler::beforeSizingEvent, [this] { ++beforeSizing; });
        QObject::connect(&scheduler, &TScheduler::afterSizingEvent, [this] { ++afterSizing; });
        scheduler.show();
        scheduler.GoToDate(static_cast<int>(day), gdmDay);
        // Lets the shown control lay itself out before a test asks for cells or rectangles.
        QApplication::processEvents();
    }
    // The notices are destroyed before the storage, being declared after it, so the storage must
    // forget them first.
    void TearDown() override { storage.RemoveListener(&notices); }

    // Asked anew at each use, since a view command can make another view the current one.
    SchedulerView* View() { return scheduler.CurrentView(); }
    // Looks in the control's own list of events, not in the store, and gives the first with this
    // caption or -1.
    int IndexOf(const char* caption) {
        for (int i = 0; i < scheduler.Events().count(); ++i) {
            if (scheduler.Events().at(i).caption == QLatin1String(caption))
                return i;
        }
        return -1;
    }

    const double day = sample::Day(2024, 5, 14); // a Tuesday
    // Declared before the control, so it is destroyed after it and outlives the control that uses
    // it.
    sample::SampleStorage storage;
    Notices notices;
    TScheduler scheduler;
    DrivingAskService asks;
    int beforeEditing = 0, afterEditing = 0, beforeDrag = 0, afterDrag = 0, beforeSizing = 0,
        afterSizing = 0;
};

} // namespace kelmo::test
