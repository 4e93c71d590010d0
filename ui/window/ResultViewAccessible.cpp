/*
 * Answers screen reader queries by reading the ResultView afresh each time, keeping no copy of its
 * text, cursor or selection. Offsets count from the start of the cursor's line, so they mean
 * something else once the cursor changes line. A factory registered with Qt builds the adapter
 * when an interface for a ResultView is asked for. Separately, each view handed to
 * OfferToScreenReaders has its cursor moves turned into accessibility events that use the same
 * offsets.
 */
#include "ResultViewAccessible.h"

#include <QAccessibleWidget>
#include <QTextLayout>

#include "ResultView.h"

namespace {

class ResultViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ResultViewAccessible(ResultView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: with two bases, the text interface
        // lies at another address than this.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Line();
        return QAccessibleWidget::text(kind);
    }

    // The text interface, over the cursor's line.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0) return;
        const TextPlace from = std::min(View()->Cursor(), View()->Anchor());
        const TextPlace to = std::max(View()->Cursor(), View()->Anchor());
        const qsizetype line = View()->Cursor().line;
        *start = from.line < line ? 0 : static_cast<int>(from.column);
        *end = to.line > line ? characterCount() : static_cast<int>(to.column);
    }
    int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { View()->SetCursor(View()->Cursor()); }
    void setSelection(int, int start, int end) override {
        const qsizetype line = View()->Cursor().line;
        View()->Select({line, start}, {line, end});
    }
    int cursorPosition() const override { return static_cast<int>(View()->Cursor().column); }
    void setCursorPosition(int position) override { View()->SetCursor({View()->Cursor().line, position}); }
    QString text(int start, int end) const override { return Line().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Line().size()); }
    QRect characterRect(int offset) const override {
        const QRect at = View()->PlaceRect({View()->Cursor().line, offset});
        return at.isNull() ? QRect() : QRect(View()->viewport()->mapToGlobal(at.topLeft()), at.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const TextPlace place = View()->PlaceAt(View()->viewport()->mapFromGlobal(point));
        // A point over another line has no offset in this text, hence -1.
        return place.line == View()->Cursor().line ? static_cast<int>(place.column) : -1;
    }
    void scrollToSubstring(int, int) override { View()->EnsureCursorVisible(); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    ResultView* View() const { return static_cast<ResultView*>(widget()); }
    QString Line() const { return View()->LineText(View()->Cursor().line); }
};

QAccessibleInterface* Make(const QString& className, QObject* object) {
    // The name must match ResultView's meta-object class name, and the static_cast relies on that
    // match. Null leaves other objects to Qt's remaining factories.
    if (className == QLatin1String("ResultView") && object && object->isWidgetType()) {
        return new ResultViewAccessible(static_cast<ResultView*>(object));
    }
    return nullptr;
}

}  // namespace

void OfferToScreenReaders(ResultView* view) {
    // The static initializer runs once, so further views do not install the factory again.
    static const bool offered = [] {
        QAccessible::installFactory(Make);
        return true;
    }();
    (void)offered;
    QObject::connect(view, &ResultView::CursorMoved, view, [view] {
        if (!QAccessible::isActive()) return;
        QAccessibleTextCursorEvent event(view, static_cast<int>(view->Cursor().column));
        QAccessible::updateAccessibility(&event);
    });
}
