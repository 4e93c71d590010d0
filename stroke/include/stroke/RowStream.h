#pragma once
// Stroke rows made a character at a time: the records of MakeStrokeRowRecords, for a
// caller that makes them in slices between other work (a window that paints
// and handles its events meanwhile).

#include <cstddef>
#include <string>

#include "stroke/Lookup.h"
#include "stroke/StrokeTable.h"

namespace stroke {

class RowStream {
public:
    // The stream keeps its own copy of text; the table must outlive it.
    RowStream(const StrokeTable& table, std::u16string text);

    bool AtEnd() const noexcept { return position_ >= text_.size(); }
    // Code units of the text consumed so far, and in all.
    std::size_t Position() const noexcept { return position_; }
    std::size_t Size() const noexcept { return text_.size(); }

    // Makes the rows of the next character (a surrogate pair is one) exactly
    // as MakeStrokeRowRecords makes them, and hands each to emit. Does nothing at the end.
    void Next(const StrokeRowSink& emit);

private:
    const StrokeTable* table_;
    std::u16string text_;
    std::size_t position_ = 0;
};

}  // namespace stroke
