#pragma once
// What the result box tells a screen reader: an editable text whose text is
// the line with the cursor (a box of a million rows is not handed over whole),
// with the cursor and the selection in that line.

class ResultView;

// Makes screen readers ask about view as such a text, and tells them when
// its cursor moves.
void OfferToScreenReaders(ResultView* view);
