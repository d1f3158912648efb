#pragma once
// What a program started on the virtual LAN says, line by line.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <algorithm>
#include <optional>
#include <utility>

namespace kelmo::lan {

// The lines a process writes to one of its channels, each with the time it
// was read: as soon as the process writes it while the event loop runs, so
// that times taken from the logs of two processes compare.
class LineLog {
public:
    LineLog(QProcess* process, QProcess::ProcessChannel channel, const QElapsedTimer& clock)
        : process_(process), channel_(channel), clock_(clock) {
        const auto written = channel == QProcess::StandardError
                                 ? &QProcess::readyReadStandardError
                                 : &QProcess::readyReadStandardOutput;
        QObject::connect(process, written, &follower_, [this] { poll(); });
    }
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    // The time of the first line after the given one that contains the text.
    std::optional<qint64> find(const QByteArray& text, int after = -1) {
        poll();
        for (int i = after + 1; i < lines_.size(); ++i) {
            if (lines_[i].second.contains(text)) {
                found_ = i;
                return lines_[i].first;
            }
        }
        return std::nullopt;
    }
    // The time of the last line that contains the text.
    std::optional<qint64> last(const QByteArray& text) {
        poll();
        for (auto line = lines_.crbegin(); line != lines_.crend(); ++line) {
            if (line->second.contains(text))
                return line->first;
        }
        return std::nullopt;
    }
    // The times of the lines that contain the text, oldest first.
    QList<qint64> times(const QByteArray& text) {
        poll();
        QList<qint64> found;
        for (const auto& line : lines_) {
            if (line.second.contains(text))
                found.append(line.first);
        }
        return found;
    }
    // How many lines contain the text.
    int count(const QByteArray& text) {
        poll();
        return int(std::count_if(lines_.cbegin(), lines_.cend(),
                                 [&](const auto& line) { return line.second.contains(text); }));
    }
    int foundIndex() const { return found_; }
    QByteArray all() const {
        QByteArray text;
        for (const auto& line : lines_)
            text += line.second;
        return text;
    }

    void poll() {
        process_->setReadChannel(channel_);
        while (process_->canReadLine())
            lines_.append({clock_.elapsed(), process_->readLine()});
    }

private:
    QProcess* process_;
    QProcess::ProcessChannel channel_;
    const QElapsedTimer& clock_;
    QList<std::pair<qint64, QByteArray>> lines_;
    int found_ = -1;
    QObject follower_; // goes first, and the connection with it
};

} // namespace kelmo::lan
