// The review scheduler against the reference table that ts-fsrs 6.0.1 gives
// (tests/core/fsrs_reference.tsv, written by tools/fsrs_reference.js).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "stroke/Fsrs.h"

namespace fsrs = stroke::fsrs;

TEST(Fsrs, AgreesWithReferenceTable) {
    std::ifstream in(FSRS_REFERENCE_TABLE);
    ASSERT_TRUE(in) << FSRS_REFERENCE_TABLE;
    std::string line;
    int history = -1, rows = 0;
    fsrs::Card card;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int h = 0, review = 0, rating = 0, state = 0, step = 0;
        long long time = 0, due = 0;
        double stability = 0, difficulty = 0;
        ASSERT_TRUE(fields >> h >> review >> time >> rating >> stability >> difficulty >> state >> step >> due) << line;
        if (h != history) {
            history = h;
            card = fsrs::Card{};
        }
        card = fsrs::Review(card, static_cast<fsrs::Rating>(rating), time);
        const std::string where = "history " + std::to_string(h) + ", review " + std::to_string(review);
        EXPECT_NEAR(card.stability, stability, 1e-6 * std::max(1.0, stability)) << where;
        EXPECT_NEAR(card.difficulty, difficulty, 1e-6) << where;
        EXPECT_EQ(static_cast<int>(card.state), state) << where;
        EXPECT_EQ(card.learningStep, step) << where;
        EXPECT_LE(std::llabs(card.due - due), 60'000) << where << ": due " << card.due << ", expected " << due;
        // The reference's card, carried on, so that one fault shows once.
        card.stability = stability;
        card.difficulty = difficulty;
        card.due = due;
        ++rows;
    }
    EXPECT_GT(rows, 100);
}

TEST(Fsrs, RatingOfAPractice) {
    EXPECT_EQ(fsrs::RatingOf(0, 0), fsrs::Rating::Good);
    EXPECT_EQ(fsrs::RatingOf(2, 0), fsrs::Rating::Hard);
    EXPECT_EQ(fsrs::RatingOf(3, 1), fsrs::Rating::Again);  // three misses hint the stroke
    EXPECT_EQ(fsrs::RatingOf(0, 1), fsrs::Rating::Again);  // a hint asked for
}
