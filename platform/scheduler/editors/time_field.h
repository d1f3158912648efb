#pragma once
// A time of day typed as the user writes it: "7:00 AM", "19:30", "7 pm",
// "0730", in the computer's locale, shown in the 12- or 24-hour form the
// program uses. Text that is no time of day is refused with a message and the
// field keeps the time it had.
#include <QLineEdit>
#include <QLocale>
#include <QTime>
#include <optional>

namespace kelmo {

// The time of day the text names; nullopt when it names none.
std::optional<QTime> timeFromTypedText(const QString& text, const QLocale& locale = QLocale());

class TimeField : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeField(QWidget* parent = nullptr);

    QTime time() const { return time_; }
    void setTime(const QTime& time);
    // Takes the text typed: true when it names a time of day, now shown in
    // the program's form; otherwise says so, shows the time kept and is false.
    bool commit();

signals:
    void timeChanged(const QTime& time);

private:
    QString shown() const;

    QTime time_{0, 0};
};

} // namespace kelmo
