/*
 * Judges drawn strokes one at a time against a list of expected medians and keeps the running
 * score. Submit measures the drawn points, fits them to the current stroke, then tries later
 * strokes to detect one written out of turn; it either advances current_ or records a miss.
 * Expected strokes are measured on first use and cached, and Restart clears the score but keeps
 * that cache.
 */
#include "stroke/StrokePractice.h"

namespace stroke {

StrokePractice::StrokePractice(std::vector<std::vector<PicturePoint>> medians, Strictness strictness)
    : medians_(std::move(medians)), prepared_(medians_.size()), strictness_(strictness) {}

StrokePractice::~StrokePractice() = default;
StrokePractice::StrokePractice(StrokePractice&&) noexcept = default;
StrokePractice& StrokePractice::operator=(StrokePractice&&) noexcept = default;

const MeasuredStroke& StrokePractice::Expected(int stroke) {
    auto& slot = prepared_[static_cast<std::size_t>(stroke)];
    if (!slot) slot = std::make_unique<MeasuredStroke>(MeasuredStroke::Expected(medians_[static_cast<std::size_t>(stroke)]));
    return *slot;
}

StrokePractice::Outcome StrokePractice::Submit(std::span<const DrawnPoint> drawn) {
    if (Done() || IsTap(drawn)) return Outcome::Ignored;
    const MeasuredStroke shape = MeasuredStroke::Drawn(drawn);
    const StrokeFit fit = FitMeasured(shape, Expected(current_), strictness_);
    StrokeFault fault = fit.fault;
    // A stroke that fits a later stroke (better than this one) is that
    // stroke, written too early. Only strokes that start near it are tried.
    const double reach = StartReach(strictness_);
    for (int j = current_ + 1; j < StrokeCount(); ++j) {
        const MeasuredStroke& later = Expected(j);
        if (!later.StartsWithin(shape, reach)) continue;
        const StrokeFit other = FitMeasured(shape, later, strictness_);
        // With the current stroke fitting at distance 0.3, a later one at 0.2 wins and a tie at
        // 0.3 stays with the current stroke.
        if (other.fits && (!fit.fits || other.distance < fit.distance)) {
            fault = StrokeFault::TooEarly;
            break;
        }
    }
    if (fault == StrokeFault::None && fit.fits) {
        if (missesOnCurrent_ == 0 && (hinted_.empty() || hinted_.back() != current_)) ++rightFirstTime_;
        ++current_;
        missesOnCurrent_ = 0;
        lastFault_ = StrokeFault::None;
        return Outcome::Matched;
    }
    // A fit can fail without naming a fault; storing WrongShape keeps None out of misses_.
    lastFault_ = fault == StrokeFault::None ? StrokeFault::WrongShape : fault;
    misses_.push_back({current_, lastFault_});
    ++mistakes_;
    ++missesOnCurrent_;
    if (missesOnCurrent_ == kMissesBeforeHint) MarkHinted();
    return Outcome::Missed;
}

void StrokePractice::MarkHinted() {
    // current_ only grows between restarts, so comparing with the last entry is enough to keep
    // hinted_ free of duplicates.
    if (Done() || (!hinted_.empty() && hinted_.back() == current_)) return;
    hinted_.push_back(current_);
}

void StrokePractice::Restart() {
    current_ = 0;
    mistakes_ = 0;
    missesOnCurrent_ = 0;
    rightFirstTime_ = 0;
    lastFault_ = StrokeFault::None;
    hinted_.clear();
    misses_.clear();
}

}  // namespace stroke
