#pragma once
// An animated picture: a list of frames shown in turn while it runs. Stopped,
// it shows whichever frame it was given.
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>

namespace kelmo {

class FrameAnimator : public QLabel {
    Q_OBJECT
public:
    explicit FrameAnimator(const QString& name, QWidget* parent = nullptr);

    void setFrames(QList<QPixmap> frames, int frameMs);
    int frameCount() const { return static_cast<int>(frames_.size()); }

    void start();
    void stop();
    bool animating() const { return timer_.isActive(); }
    void showFrame(int frame);
    int currentFrame() const { return current_; }

private:
    void next();

    QList<QPixmap> frames_;
    QTimer timer_;
    int current_ = 0;
};

} // namespace kelmo
