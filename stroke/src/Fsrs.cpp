#include "stroke/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace stroke::fsrs {

const std::array<double, 21> kDefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};

namespace {

constexpr double kStabilityMin = 0.001;
constexpr double kStabilityMax = 36500;
constexpr double kRetention = 0.9;
constexpr double kMaximumInterval = 36500;  // days
constexpr double kGraduatingInterval = 1;   // day
constexpr std::int64_t kDayMs = 86'400'000;
constexpr double kLearningSteps[] = {1, 10};  // minutes
constexpr double kRelearningSteps[] = {10};

const std::array<double, 21>& w = kDefaultWeights;

// Rounding half up, as the reference's Math.round does.
double RoundHalfUp(double x) {
    const double floor = std::floor(x);
    return x - floor >= 0.5 ? floor + 1 : floor;
}
double RoundTo8(double x) { return RoundHalfUp(x * 1e8) / 1e8; }
double Clamp(double x, double low, double high) { return std::min(std::max(x, low), high); }

double Decay() { return -w[20]; }
double Factor() { return RoundTo8(std::exp(1 / Decay() * std::log(0.9)) - 1); }

double ForgettingCurve(double elapsedDays, double stability) {
    return RoundTo8(std::pow(1 + Factor() * elapsedDays / stability, Decay()));
}

double InitDifficulty(int g) { return RoundTo8(w[4] - std::exp((g - 1) * w[5]) + 1); }

double ModelInterval(double stability) {
    return std::max(RoundHalfUp(stability / Factor() * (std::pow(kRetention, 1 / Decay()) - 1)), 1.0);
}

double NextDifficulty(double d, int g) {
    const double delta = -w[6] * (g - 3);
    const double next = d + RoundTo8(delta * (10 - d) / 9);
    return Clamp(RoundTo8(w[7] * InitDifficulty(4) + (1 - w[7]) * next), 1, 10);
}

struct Memory {
    double difficulty = 0;
    double stability = 0;
};

Memory NextMemory(const Memory& m, double t, int g, double r) {
    const double d = m.difficulty, s = m.stability;
    if (d == 0 && s == 0) return {Clamp(InitDifficulty(g), 1, 10), Clamp(w[g - 1], kStabilityMin, kStabilityMax)};
    double next = 0;
    if (t == 0) {  // short-term: a review on the same day
        const double sinc = std::pow(s, -w[19]) * std::exp(w[17] * (g - 3 + w[18]));
        next = RoundTo8(Clamp(s * (g >= 2 ? std::max(sinc, 1.0) : sinc), kStabilityMin, kStabilityMax));
    } else if (g == 1) {
        const double afterFail = RoundTo8(Clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) *
                                                    std::exp((1 - r) * w[14]),
                                                kStabilityMin, kStabilityMax));
        next = Clamp(RoundTo8(s / std::exp(w[17] * w[18])), kStabilityMin, afterFail);
    } else {
        const double hardPenalty = g == 2 ? w[15] : 1;
        const double easyBonus = g == 4 ? w[16] : 1;
        next = RoundTo8(Clamp(s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                                           (std::exp((1 - r) * w[10]) - 1) * hardPenalty * easyBonus),
                              kStabilityMin, kStabilityMax));
    }
    return {NextDifficulty(d, g), next};
}

// The learning step of a grade: its delay in minutes and the step after it.
struct Step {
    double minutes = 0;
    int next = 0;
};

std::array<std::optional<Step>, 5> LearningSteps(State state, int learningStep) {
    std::array<std::optional<Step>, 5> result;
    const bool relearning = state == State::Relearning || state == State::Review;
    const double* steps = relearning ? kRelearningSteps : kLearningSteps;
    const int count = relearning ? 1 : 2;
    if (learningStep >= count) return result;
    const int k = std::max(0, learningStep);
    if (state == State::Review) {
        result[1] = Step{steps[k], 0};
        return result;
    }
    const double first = steps[0];
    const std::optional<double> second = count > 1 ? std::optional<double>(steps[1]) : std::nullopt;
    result[1] = Step{first, 0};
    result[2] = Step{second ? (first + *second) / 2 : first * 1.5, learningStep};
    if (learningStep + 1 < count) {
        const double next = learningStep == 0 && second ? *second : steps[learningStep + 1];
        if (next > 0) result[3] = Step{next, learningStep + 1};
    }
    return result;
}

std::int64_t Seconds(double days) { return static_cast<std::int64_t>(RoundHalfUp(days * 86400)); }

// Keeps each grade's interval at least a day beyond the lower grades' (a
// day or more), or not below them (less than a day).
double ScheduleDay(const std::vector<double>& candidates) {
    std::optional<double> day;
    double subDay = candidates[0];
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double interval = candidates[i];
        if (interval >= 1) {
            day = std::min(day ? std::max(interval, *day + 1) : interval, kMaximumInterval);
        } else if (!day && i > 0) {
            const double raised = std::max(interval, subDay);
            subDay = subDay > 0 && Seconds(interval) >= Seconds(candidates[i - 1]) && Seconds(raised) == Seconds(subDay)
                         ? subDay + 1.0 / 86400
                         : raised;
        }
    }
    return day ? *day : subDay;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

Card Review(const Card& card, Rating rating, std::int64_t now) {
    const int g = static_cast<int>(rating);
    const std::int64_t previous = card.lastReview != 0 ? card.lastReview : card.due;
    const double elapsed =
        card.state == State::New ? 0 : static_cast<double>(std::max<std::int64_t>(0, FloorDiv(now, kDayMs) - FloorDiv(previous, kDayMs)));
    const Memory memory{card.difficulty, card.stability};
    std::array<std::optional<Memory>, 5> next;
    auto step = [&](int grade) -> const Memory& {
        if (!next[grade]) next[grade] = NextMemory(memory, elapsed, grade, ForgettingCurve(elapsed, memory.stability));
        return *next[grade];
    };
    const auto steps = LearningSteps(card.state, card.learningStep);
    std::array<std::optional<double>, 5> stepDays;
    for (int grade = 1; grade <= 4; ++grade) {
        if (!steps[grade]) continue;
        const double minutes = RoundHalfUp(std::max(0.0, steps[grade]->minutes) * 60) / 60;
        if (minutes > 0) stepDays[grade] = minutes / 1440;
    }
    auto interval = [&](int grade) {
        if (stepDays[grade]) return *stepDays[grade];
        const double model = ModelInterval(step(grade).stability);
        return grade == 1 ? model : std::max(model, kGraduatingInterval);
    };
    std::vector<double> candidates;
    for (int lower = 1; lower < g; ++lower) candidates.push_back(interval(lower));
    candidates.push_back(interval(g));
    double days = std::min(ScheduleDay(candidates), kMaximumInterval);
    if (stepDays[g]) days = *stepDays[g];

    Card result;
    const Memory& memoryAfter = step(g);
    result.stability = memoryAfter.stability;
    result.difficulty = memoryAfter.difficulty;
    result.state = State::Review;
    result.learningStep = 0;
    if (days < kGraduatingInterval) {
        result.state = card.state == State::New      ? State::Learning
                       : card.state == State::Review ? State::Relearning
                                                     : card.state;
        if (stepDays[g]) result.learningStep = std::max(0, steps[g]->next);
    }
    result.lastReview = now;
    result.due = now + static_cast<std::int64_t>(days * static_cast<double>(kDayMs));
    result.reps = card.reps + 1;
    result.lapses = card.lapses + (card.state == State::Review && rating == Rating::Again ? 1 : 0);
    return result;
}

Rating RatingOf(int mistakes, int hintedStrokes) {
    if (hintedStrokes > 0) return Rating::Again;
    return mistakes > 0 ? Rating::Hard : Rating::Good;
}

double Retrievability(const Card& card, double elapsedDays) {
    if (card.state == State::New || card.stability <= 0) return 0;
    return ForgettingCurve(std::max(0.0, elapsedDays), card.stability);
}

}  // namespace stroke::fsrs
