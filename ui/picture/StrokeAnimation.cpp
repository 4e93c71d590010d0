#include "StrokeAnimation.h"

#include <QTimer>
#include <algorithm>

namespace picture {

namespace {

// Milliseconds a stroke of kTypicalLength takes at each speed: slow, normal,
// fast. A stroke's time follows its length, within bounds.
constexpr int kFrameMs[] = {1200, 700, 350};
constexpr double kTypicalLength = 600;
constexpr double kShortestShare = 0.35;  // a dot still takes this share of the time
// The pause after each stroke, as a share of kFrameMs.
constexpr double kPauseShare = 0.35;
// The timer; each tick moves the animation on by the time since the last (at
// most kLongestTickMs, so that a stalled window does not skip strokes).
constexpr int kTickMs = 30;
constexpr int kLongestTickMs = 120;
// The finished character stays this many frames before the loop starts again.
constexpr int kRestFrames = 2;

}  // namespace

StrokeAnimation::StrokeAnimation(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &StrokeAnimation::Tick);
}

void StrokeAnimation::SetPicture(const stroke::CharacterPicture* picture) {
    picture_ = picture;
    frame_ = 0;
    elapsed_ = 0;
    progress_ = 0;
    UpdateTimer();
    emit Changed();
}

void StrokeAnimation::SetRunning(bool running) {
    running_ = running;
    UpdateTimer();
}

void StrokeAnimation::UpdateTimer() {
    if (picture_ && playing_ && running_) {
        if (!timer_->isActive()) {
            clock_.start();
            timer_->start();
        }
    } else {
        timer_->stop();
    }
}

int StrokeAnimation::FrameInterval() const { return kFrameMs[static_cast<int>(speed_)]; }

StrokesLook StrokeAnimation::Look() const {
    if (frame_ < Count()) return {.written = frame_, .current = frame_, .showRest = true, .progress = progress_};
    return {.written = Count()};  // the finished character
}

double StrokeAnimation::StrokeMs(int stroke) const {
    double length = kTypicalLength;
    if (picture_ && stroke >= 0 && static_cast<std::size_t>(stroke) < picture_->medians.size()) {
        length = MedianLength(picture_->medians[static_cast<std::size_t>(stroke)]);
    }
    return FrameInterval() * std::max(kShortestShare, length / kTypicalLength);
}

void StrokeAnimation::NextFrame() {
    if (!picture_) return;
    frame_ = (frame_ + 1) % (Count() + kRestFrames);
    elapsed_ = 0;
    progress_ = 0;
    emit Changed();
}

void StrokeAnimation::Advance(int ms) {
    if (!picture_) return;
    const int count = Count();
    double left = std::max(0, ms);
    // A stroke is drawn, then rests whole for a moment; the finished
    // character rests kRestFrames frames.
    while (left > 0) {
        const double phase = frame_ < count ? StrokeMs(frame_) + FrameInterval() * kPauseShare : FrameInterval();
        if (elapsed_ + left < phase) {
            elapsed_ += left;
            break;
        }
        left -= phase - elapsed_;
        frame_ = (frame_ + 1) % (count + kRestFrames);
        elapsed_ = 0;
    }
    progress_ = frame_ < count ? std::min(1.0, elapsed_ / StrokeMs(frame_)) : 1.0;
    emit Changed();
}

void StrokeAnimation::Tick() { Advance(static_cast<int>(std::min<qint64>(clock_.restart(), kLongestTickMs))); }

void StrokeAnimation::TogglePlaying() {
    playing_ = !playing_;
    if (playing_ && frame_ >= Count()) frame_ = 0;  // again from the start
    // Playing draws the stroke shown from its start.
    elapsed_ = 0;
    progress_ = playing_ ? 0.0 : 1.0;
    UpdateTimer();
    emit Changed();
}

void StrokeAnimation::ShowStep(int stroke) {
    playing_ = false;
    frame_ = std::clamp(stroke, 0, Count());
    elapsed_ = 0;
    progress_ = 1.0;  // stepping shows whole strokes
    UpdateTimer();
    emit Changed();
}

void StrokeAnimation::StepBack() { ShowStep(std::min(frame_, Count()) - 1); }

void StrokeAnimation::StepForward() { ShowStep(frame_ + 1); }

void StrokeAnimation::Restart() {
    frame_ = 0;
    elapsed_ = 0;
    progress_ = 0;
    playing_ = true;
    UpdateTimer();
    emit Changed();
}

void StrokeAnimation::SetSpeed(Speed speed) {
    speed_ = speed;
    emit Changed();
}

}  // namespace picture
