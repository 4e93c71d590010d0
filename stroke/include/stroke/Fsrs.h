#pragma once
// The review scheduler: FSRS-6 (the Free Spaced Repetition Scheduler) with
// its published default weights, as the reference scheduler ts-fsrs 6
// computes it with its defaults for FSRS-6: requested retention 0.9, short
// learning steps of 1 and 10 minutes (relearning 10 minutes), a graduating
// interval of one day, intervals of at most 36500 days, no fuzz, whole days
// counted between calendar dates (UTC).
//
// A practice becomes a rating by RatingOf: written clean → Good; with
// mistakes but no stroke hinted → Hard; a stroke hinted (asked for, or after
// three misses on it) → Again. Easy is never given by a practice.

#include <array>
#include <cstdint>

namespace stroke::fsrs {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };
enum class State { New = 0, Learning = 1, Review = 2, Relearning = 3 };

// Times are milliseconds since 1970-01-01 00:00 UTC.
struct Card {
    double stability = 0;
    double difficulty = 0;
    State state = State::New;
    int learningStep = 0;
    std::int64_t lastReview = 0;  // when it was last reviewed (0: never)
    std::int64_t due = 0;         // when it is next due
    int reps = 0;
    int lapses = 0;
};

// The weights of FSRS-6 as published (w0 … w20).
extern const std::array<double, 21> kDefaultWeights;

// The card after a review with `rating` at `now`.
Card Review(const Card& card, Rating rating, std::int64_t now);

// The rating a practice earns (see above).
Rating RatingOf(int mistakes, int hintedStrokes);

// The probability of recalling the card `elapsedDays` after its last review.
double Retrievability(const Card& card, double elapsedDays);

}  // namespace stroke::fsrs
