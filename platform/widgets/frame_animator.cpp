/*
 * Steps a label through a list of pixmaps on a timer; setFrames has to come before start(), which
 * does nothing while the list is empty.
 */
#include "platform/widgets/frame_animator.h"

namespace kelmo {

FrameAnimator::FrameAnimator(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, &FrameAnimator::next);
}

void FrameAnimator::setFrames(QList<QPixmap> frames, int frameMs) {
    frames_ = std::move(frames);
    timer_.setInterval(frameMs);
    showFrame(0);
}

void FrameAnimator::start() {
    if (!frames_.isEmpty())
        timer_.start();
}

void FrameAnimator::stop() {
    timer_.stop();
}

void FrameAnimator::showFrame(int frame) {
    // An index outside the list leaves the picture and current_ as they were.
    if (frame < 0 || frame >= frames_.size())
        return;
    current_ = frame;
    setPixmap(frames_.at(frame));
}

void FrameAnimator::next() {
    // The last frame wraps to the first: of 4 frames, 3 is followed by (3 + 1) % 4 = 0.
    showFrame((current_ + 1) % frameCount());
}

} // namespace kelmo
