#pragma once
// A character written stroke by stroke in a loop, as a hand writes it: each
// stroke grows from its start to its end along its median in a time that
// follows its length, rests a moment, and the next begins; the finished
// character rests a little longer before the loop starts again. Played on a
// timer; stepping shows whole strokes.

#include <QElapsedTimer>
#include <QObject>

#include "PictureDrawing.h"
#include "stroke/StrokePictures.h"

class QTimer;

namespace picture {

class StrokeAnimation : public QObject {
    Q_OBJECT

public:
    enum class Speed { Slow, Normal, Fast };

    explicit StrokeAnimation(QObject* parent = nullptr);

    // A new picture (or none), from its first stroke.
    void SetPicture(const stroke::CharacterPicture* picture);
    // Whether the timer may run (its view shows); it runs while this holds and the animation plays.
    void SetRunning(bool running);

    // The stroke written (the stroke count for the finished character), and
    // how far along its path (0 to 1).
    int Frame() const { return frame_; }
    double Progress() const { return progress_; }
    bool Playing() const { return playing_; }
    Speed CurrentSpeed() const { return speed_; }
    // Milliseconds a stroke of typical length takes at the current speed.
    int FrameInterval() const;
    // How the strokes are drawn now.
    StrokesLook Look() const;

    void NextFrame();     // to the start of the next stroke
    void Advance(int ms); // on by `ms` milliseconds, as the timer moves it
    void TogglePlaying();
    void ShowStep(int stroke);  // pauses on the whole stroke `stroke`
    void StepBack();
    void StepForward();
    void Restart();  // from the first stroke, playing
    void SetSpeed(Speed speed);

signals:
    void Changed();

private:
    int Count() const { return picture_ ? static_cast<int>(picture_->strokes.size()) : 0; }
    double StrokeMs(int stroke) const;
    void Tick();
    void UpdateTimer();

    const stroke::CharacterPicture* picture_ = nullptr;
    int frame_ = 0;
    double elapsed_ = 0;   // milliseconds into the current frame
    double progress_ = 0;  // of the current stroke
    bool playing_ = true;
    bool running_ = false;
    Speed speed_ = Speed::Normal;
    QTimer* timer_ = nullptr;
    QElapsedTimer clock_;
};

}  // namespace picture
