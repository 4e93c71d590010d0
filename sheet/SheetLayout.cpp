// Practice sheets: how blocks of squares are laid out on pages. The measures
// are in points; nothing here draws.
#include "SheetLayout.h"

#include <QPageSize>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "SheetParts.h"

using namespace sheetparts;

namespace g = sheetgeometry;

QString SheetTitle(const QString& query) {
    // Control and format characters (ESC, BEL, bidi overrides, ...) draw as
    // boxes or reorder the line: they are dropped, as are halves of surrogate
    // pairs; white space (tabs, line breaks) becomes one space.
    QString kept;
    kept.reserve(query.size());
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query[i];
        if (c.isHighSurrogate() && i + 1 < query.size() && query[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, query[i + 1]);
            if (QChar::category(code) != QChar::Other_Format) kept.append(query.mid(i, 2));
            ++i;
            continue;
        }
        if (c.isSurrogate()) continue;
        if (!c.isSpace() && (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)) continue;
        kept.append(c);
    }
    const QString text = kept.simplified();
    qsizetype pos = 0;
    for (int count = 0; pos < text.size(); ++count) {
        if (count == g::kTitleMaxCharacters) return text.left(pos) + QStringLiteral("…");
        pos += CharLength(text, pos);
    }
    return text;
}

QString SheetPageText(int page, int pageCount) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pageCount);
}

QString SheetStrokeCountText(const SheetBlock& block) {
    if (block.stepsShown == 0) return QStringLiteral("共 %1 画").arg(block.strokeCount);
    if (block.stepsShown < block.strokeCount) {
        return QStringLiteral("共 %1 画，图示前 %2 画").arg(block.strokeCount).arg(block.stepsShown);
    }
    return QStringLiteral("%1 画").arg(block.strokeCount);
}

SheetTooLongError::SheetTooLongError(bool mergingWouldHelp)
    : std::runtime_error((mergingWouldHelp ? QStringLiteral("字帖超过 %1 页的上限：请减少汉字，或合并重复的字。")
                                           : QStringLiteral("字帖超过 %1 页的上限：请减少汉字。"))
                             .arg(g::kMaxPages)
                             .toStdString()) {}

namespace {

// The measures that every block of a sheet shares, in points.
struct Frame {
    double left = 0, width = 0;
    int perLine = 1;
    double side = 0;        // a practice square
    double pinyin = 0;      // the 四线三格 over each practice square; 0 without
    int stepsPerLine = 1;
    double stepSide = 0;
    double stepName = 0;    // room for the stroke name under a step; 0 without
    double caption = g::kCaptionHeight;  // 0: the blocks have none
    double blockGap = g::kBlockGap;
    double top = 0, bottom = 0;

    double LineHeight() const { return pinyin + side; }
    double StepLineHeight() const { return stepSide + stepName; }
    // The height of so many practice lines and step lines, gaps between them included.
    double Height(int lines, int stepLines) const {
        const int all = lines + stepLines;
        return caption + lines * LineHeight() + stepLines * StepLineHeight() + std::max(0, all - 1) * g::kLineGap;
    }
};

// Pages of a layout, started as blocks need them; the bound refused with the given advice.
class PageMaker {
public:
    PageMaker(SheetLayout& layout, const Frame& frame, bool mergingWouldHelp)
        : layout_(layout), frame_(frame), mergingWouldHelp_(mergingWouldHelp) {
        NewPage();
    }

    // Where a block of this height goes: on this page when it fits, else on a new one.
    double Place(double height) {
        if (y_ + height > frame_.bottom + 1e-9 && !layout_.pages.back().blocks.empty()) NewPage();
        const double at = y_;
        y_ += height + frame_.blockGap;
        return at;
    }

private:
    void NewPage() {
        if (static_cast<int>(layout_.pages.size()) == g::kMaxPages) throw SheetTooLongError(mergingWouldHelp_);
        const SheetOptions& options = layout_.options;
        SheetPage page;
        page.number = static_cast<int>(layout_.pages.size()) + 1;
        page.title = QRectF(frame_.left, g::kMarginTop, frame_.width, g::kTitleHeight);
        if (options.nameLine) {
            page.nameLine = QRectF(frame_.left, page.title.bottom(), frame_.width, g::kNameLineHeight);
            // Three labels of two characters each stand before the blanks.
            const double label = 2 * 11 + 6, gap = 14;
            double x = frame_.left;
            for (const double blank : {g::kClassBlank, g::kNameBlank, g::kDateBlank}) {
                x += label;
                page.nameBlanks.push_back(QRectF(x, page.nameLine.top() + 2, blank, page.nameLine.height() - 6));
                x += blank + gap;
            }
        }
        page.footer = QRectF(frame_.left, layout_.pageSize.height() - g::kMarginBottom - g::kFooterHeight, frame_.width,
                             g::kFooterHeight);
        layout_.pages.push_back(page);
        y_ = frame_.top;
    }

    SheetLayout& layout_;
    const Frame& frame_;
    bool mergingWouldHelp_;
    double y_ = 0;
};

// longestName: the characters of the longest stroke name under a step;
// captions: blocks of their own per character, with a caption each, else
// units of the text in order, closer together.
Frame FrameOf(SheetLayout& layout, const QString& query, const SheetOptions& chosen, bool captions,
              qsizetype longestName = 0) {
    layout.options = chosen.Bounded();
    const SheetOptions& options = layout.options;
    // The paper from its millimetres: the page size in points is not rounded to whole points.
    QSizeF page = PageSizeOf(options.paper).size(QPageSize::Millimeter) * (72 / 25.4);
    if (options.landscape) page.transpose();
    layout.pageSize = page;
    const QString chosenTitle = SheetTitle(options.title);
    layout.title = chosenTitle.isEmpty() ? SheetTitle(query) : chosenTitle;

    Frame f;
    f.left = g::kMarginX;
    f.width = page.width() - 2 * g::kMarginX;
    const double target = SheetSizeMillimetres(options.size) * 72 / 25.4;
    f.perLine = std::max(1, static_cast<int>(f.width / target));
    f.side = f.width / f.perLine;
    f.pinyin = options.pinyin ? f.side * g::kPinyinRatio : 0;
    // Names under the steps keep their size: the steps grow to hold the
    // longest (a Chinese character is an em wide), with a little room beside.
    const double nameWidth = options.strokeNames ? static_cast<double>(longestName) * g::kStepNamePoints * 1.1 : 0;
    const double stepWanted = std::min(f.width, std::max(f.side * g::kStepRatio, nameWidth));
    f.stepsPerLine = std::max(1, static_cast<int>(f.width / stepWanted));
    f.stepSide = f.width / f.stepsPerLine;
    f.stepName = options.strokeNames ? g::kStepNameHeight : 0;
    if (!captions) {
        f.caption = 0;
        f.blockGap = g::kUnitGap;
    }
    f.top = g::kMarginTop + g::kTitleHeight + (options.nameLine ? g::kNameLineHeight : 0) + g::kTitleGap;
    f.bottom = page.height() - g::kMarginBottom - g::kFooterHeight - g::kFooterGap;
    layout.squaresPerLine = f.perLine;
    layout.stepsPerLine = f.stepsPerLine;
    return f;
}

// The ink of copy i of n: from dark to light when they fade, else the chosen shade.
int CopyShade(const SheetOptions& options, int i, int n) {
    const int light = options.traceShade;
    const int dark = std::max(light, 55);
    if (!options.fade || n < 2) return light;
    return static_cast<int>(std::lround(dark + (light - dark) * static_cast<double>(i) / (n - 1)));
}

// Puts the squares in whole lines from (left, y) down, with their 四线三格.
void PlaceLines(std::vector<SheetSquare>& squares, const Frame& f, double y) {
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const auto line = static_cast<int>(i) / f.perLine;
        const auto column = static_cast<int>(i) % f.perLine;
        const double top = y + line * (f.LineHeight() + g::kLineGap);
        squares[i].rect = QRectF(f.left + column * f.side, top + f.pinyin, f.side, f.side);
        if (f.pinyin > 0) squares[i].pinyin = QRectF(f.left + column * f.side, top, f.side, f.pinyin);
    }
}

// Fills the last row with empty squares, then adds rows of them.
void AddEmptySquares(std::vector<SheetSquare>& squares, int perLine, int rows) {
    const auto n = static_cast<int>(squares.size());
    const int lines = std::max(1, (n + perLine - 1) / perLine) + rows;
    squares.resize(static_cast<std::size_t>(lines * perLine));
}

bool RepeatsIn(const std::vector<SheetRow>& rows) {
    QSet<QString> seen;
    for (const SheetRow& row : rows) {
        if (seen.contains(row.character)) return true;
        seen.insert(row.character);
    }
    return false;
}

}  // namespace

SheetLayout LayOutSheet(const QString& query, const std::vector<SheetRow>& rows,
                        const stroke::StrokePictures& pictures, const SheetOptions& chosen) {
    SheetLayout layout;
    qsizetype longestName = 0;
    for (const SheetRow& row : rows) {
        for (const QString& name : row.strokeNames) longestName = std::max(longestName, name.size());
    }
    const Frame f = FrameOf(layout, query, chosen, true, longestName);
    const SheetOptions& options = layout.options;
    // Merging helps only where it is off and a character comes twice.
    PageMaker pages(layout, f, !options.merge && RepeatsIn(rows));

    for (const SheetRow& row : rows) {
        SheetBlock block;
        block.character = row.character;
        block.rowText = row.text;
        if (options.pinyin) block.reading = row.reading;
        if (options.strokeNames) block.strokeNames = row.strokeNames;
        block.strokeCount = row.strokeCount;
        const stroke::CharacterPicture* picture = PictureOf(pictures, row.character, row.strokeCount);
        block.hasPicture = picture != nullptr;

        // The model and the copies, then empty squares; the steps above them
        // in smaller squares, as many lines as the page leaves.
        std::vector<SheetSquare> squares;
        SheetSquare model;
        model.kind = SquareKind::Model;
        model.character = row.character;
        model.reading = block.reading;
        squares.push_back(model);
        for (int c = 0; c < options.copies; ++c) {
            SheetSquare copy = model;
            copy.kind = SquareKind::Trace;
            copy.shade = CopyShade(options, c, options.copies);
            squares.push_back(copy);
        }
        AddEmptySquares(squares, f.perLine, options.writingLines);
        const int lines = static_cast<int>(squares.size()) / f.perLine;

        const int steps = picture && options.steps ? static_cast<int>(picture->strokes.size()) : 0;
        int stepLines = (steps + f.stepsPerLine - 1) / f.stepsPerLine;
        while (stepLines > 0 && f.Height(lines, stepLines) > f.bottom - f.top + 1e-9) --stepLines;
        block.stepsShown = std::min(steps, stepLines * f.stepsPerLine);

        const double height = f.Height(lines, stepLines);
        const double y = pages.Place(height);
        block.rect = QRectF(f.left, y, f.width, height);
        block.caption = QRectF(f.left, y, f.width, f.caption);
        double below = block.caption.bottom();
        for (int s = 0; s < block.stepsShown; ++s) {
            SheetSquare step;
            step.kind = SquareKind::Step;
            step.strokes = s + 1;
            const double top = below + (s / f.stepsPerLine) * (f.StepLineHeight() + g::kLineGap);
            step.rect = QRectF(f.left + (s % f.stepsPerLine) * f.stepSide, top, f.stepSide, f.stepSide);
            if (f.stepName > 0 && s < block.strokeNames.size()) {
                step.name = block.strokeNames[s];
                step.nameRect = QRectF(step.rect.left(), step.rect.bottom(), f.stepSide, f.stepName);
            }
            block.steps.push_back(step);
        }
        if (stepLines > 0) below += stepLines * (f.StepLineHeight() + g::kLineGap);
        PlaceLines(squares, f, below);
        block.squares = std::move(squares);
        layout.pages.back().blocks.push_back(std::move(block));
    }
    return layout;
}

SheetLayout LayOutSheet(const QString& query, const std::vector<SheetUnit>& units, const SheetOptions& chosen) {
    SheetLayout layout;
    const Frame f = FrameOf(layout, query, chosen, false);
    const SheetOptions& options = layout.options;
    PageMaker pages(layout, f, false);

    // A unit as the squares of its model; a mark (those a lines sheet keeps) goes in the
    // square of the character before it, as the end of a row of squared paper
    // has it. A unit longer than a row goes in pieces of a row each.
    std::vector<std::vector<SheetSquare>> pieces;
    for (const SheetUnit& whole : units) {
        const auto isMark = [](const QString& character) { return IsMark(character.toUcs4().value(0)); };
        std::vector<SheetSquare> squares;
        for (const SheetRow& cell : whole.cells) {
            if (cell.strokeCount == 0 && isMark(cell.character) &&
                !squares.empty() && !isMark(squares.back().character)) {
                squares.back().mark += cell.character;
                continue;
            }
            SheetSquare square;
            square.kind = SquareKind::Model;
            square.character = cell.character;
            if (options.pinyin) square.reading = cell.reading;
            squares.push_back(square);
        }
        for (std::size_t from = 0; from < squares.size(); from += static_cast<std::size_t>(f.perLine)) {
            const std::size_t to = std::min(squares.size(), from + static_cast<std::size_t>(f.perLine));
            pieces.emplace_back(squares.begin() + static_cast<std::ptrdiff_t>(from),
                                squares.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    for (const std::vector<SheetSquare>& model : pieces) {
        SheetBlock block;
        for (const SheetSquare& square : model) block.character += square.character + square.mark;
        block.rowText = block.character;
        // The model and each copy one after the other; one that does not fit
        // on what is left of a row starts the next.
        const auto length = static_cast<int>(model.size());
        std::vector<SheetSquare> squares;
        for (int copy = -1; copy < options.copies; ++copy) {
            const int used = static_cast<int>(squares.size()) % f.perLine;
            if (used > 0 && used + length > f.perLine) {
                squares.resize(squares.size() + static_cast<std::size_t>(f.perLine - used));
            }
            for (SheetSquare square : model) {
                if (copy >= 0) {
                    square.kind = SquareKind::Trace;
                    square.shade = CopyShade(options, copy, options.copies);
                }
                squares.push_back(square);
            }
        }
        AddEmptySquares(squares, f.perLine, 0);
        const int lines = static_cast<int>(squares.size()) / f.perLine;
        // A block taller than a page keeps what fits of its copies.
        int fitting = lines;
        while (fitting > 1 && f.Height(fitting, 0) > f.bottom - f.top + 1e-9) --fitting;
        squares.resize(static_cast<std::size_t>(fitting * f.perLine));

        const double height = f.Height(fitting, 0);
        const double y = pages.Place(height);
        block.rect = QRectF(f.left, y, f.width, height);
        block.caption = QRectF(f.left, y, f.width, f.caption);
        PlaceLines(squares, f, block.caption.bottom());
        block.squares = std::move(squares);
        layout.pages.back().blocks.push_back(std::move(block));
    }
    return layout;
}
