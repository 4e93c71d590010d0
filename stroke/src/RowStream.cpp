#include "stroke/RowStream.h"

#include <string_view>
#include <utility>

#include "stroke/Utf.h"

namespace stroke {

RowStream::RowStream(const StrokeTable& table, std::u16string text) : table_(&table), text_(std::move(text)) {}

void RowStream::Next(const StrokeRowSink& emit) {
    if (AtEnd()) return;
    const std::size_t length = CharLengthAt(text_, position_);
    const std::u16string_view character = std::u16string_view(text_).substr(position_, length);
    position_ += length;
    // One character at a time through the same row maker, so that the rows
    // cannot differ from a whole query's.
    MakeStrokeRowRecords(*table_, character, emit);
}

}  // namespace stroke
