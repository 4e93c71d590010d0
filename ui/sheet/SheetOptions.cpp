/*
 * Builds the dialog that asks how a practice sheet should look, and turns its state into a request
 * for the caller. Boxes are filled from the option table and tagged with their option's key, and
 * Options() later finds them by that tag, so the same table drives both directions. A change to
 * the characters or a box restarts a short timer, after which UpdateSummary lays the sheet out on
 * trial, tells its size and enables or disables the three output buttons. Each of those buttons
 * stores its action and then accepts. AskSheetOptions loads the remembered options, opens the
 * dialog without waiting, and on closing saves the options and answers.
 */
#include "SheetOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGlobal>
#include <exception>
#include <initializer_list>
#include <string>

#include "SheetOptionTable.h"
#include "SheetReadings.h"
#include "stroke/SystemText.h"

namespace {

// The length is passed along because a string_view need not end in a null character. Inside the
// dialog's methods this helper is hidden by the member Text(), which returns the characters typed.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The property that names a box's option: Options() reads every such box.
constexpr char kOptionKey[] = "sheetOption";

// Returns the box it was given, with its own type, so that a box can be made, tagged and stored in
// one expression. The key is copied into the property, so the view need not outlive the call.
template <typename Box>
Box* ForOption(Box* box, std::string_view key) {
    box->setProperty(kOptionKey, QByteArray(key.data(), static_cast<qsizetype>(key.size())));
    return box;
}

// The value a box of an option shows, as the option table's int.
int ValueOf(const QWidget* box) {
    // currentData() may hold a bool as well as an int: the orientation box stores false and true,
    // which toInt() gives as 0 and 1. Any widget of another type counts as 0.
    if (const auto* choice = qobject_cast<const QComboBox*>(box)) return choice->currentData().toInt();
    if (const auto* number = qobject_cast<const QSpinBox*>(box)) return number->value();
    if (const auto* check = qobject_cast<const QCheckBox*>(box)) return check->isChecked() ? 1 : 0;
    return 0;
}

// A box offering each of an option's names by its label (or by label(value)),
// the one in options chosen; the item's data is the value as an int.
template <typename T = int>
QComboBox* ChoiceBox(std::string_view key, const SheetOptions& options, QWidget* parent,
                     QString (*label)(T) = nullptr) {
    const SheetOptionSpec& option = SheetOption(key);
    auto* box = new QComboBox(parent);
    for (const SheetOptionName& name : option.names) {
        // The shown text may come from label, but the item's data is always the table's value,
        // which is what ValueOf reads back.
        box->addItem(label ? label(static_cast<T>(name.value)) : Text(name.label), name.value);
    }
    // The remembered choice is found by its value, not by its position, so the names may stand in
    // any order in the table.
    box->setCurrentIndex(box->findData(option.get(options)));
    return ForOption(box, key);
}

// A box for a number in its option's range, with its unit.
QSpinBox* NumberBox(std::string_view key, const SheetOptions& options, QWidget* parent) {
    const SheetOptionSpec& option = SheetOption(key);
    auto* box = new QSpinBox(parent);
    // The range goes first: a new QSpinBox allows only 0 to 99 and would cut a larger value, such
    // as 150, down to 99.
    box->setRange(option.min, option.max);
    box->setValue(option.get(options));
    box->setSuffix(Text(option.unit));
    return ForOption(box, key);
}

QCheckBox* SwitchBox(std::string_view key, const SheetOptions& options, QWidget* parent) {
    const SheetOptionSpec& option = SheetOption(key);
    auto* box = new QCheckBox(Text(option.label), parent);
    box->setChecked(option.get(options) != 0);
    return ForOption(box, key);
}

// The label of an option's row in the form.
QString RowLabel(std::string_view key) { return Text(SheetOption(key).label); }

// Past this many characters the summary counts characters only: finding the
// blocks and pages of a long text would hold up every key press.
constexpr qsizetype kSummaryLimit = 20000;

}  // namespace

SheetOptionsDialog::SheetOptionsDialog(const SheetSource& source, const SheetOptions& options, QWidget* parent)
    : QDialog(parent), source_(source) {
    setWindowTitle(QStringLiteral("导出字帖"));
    setObjectName(QStringLiteral("SheetOptionsDialog"));

    characters = new QPlainTextEdit(source.query, this);
    characters->setObjectName(QStringLiteral("SheetCharacters"));
    // Tab moves on to the next field instead of being typed into the text.
    characters->setTabChangesFocus(true);
    characters->setFixedHeight(characters->fontMetrics().lineSpacing() * 4 + 12);
    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("SheetSummary"));
    summary->setWordWrap(true);

    title = new QLineEdit(options.title, this);
    title->setPlaceholderText(QStringLiteral("默认为字帖上的字"));
    grid = ChoiceBox("grid", options, this);
    mode = ChoiceBox("mode", options, this);
    gridColor = ChoiceBox("gridColor", options, this);
    size = ChoiceBox("size", options, this, SheetSizeLabel);
    fade = SwitchBox("fade", options, this);
    copies = NumberBox("copies", options, this);
    writingLines = NumberBox("lines", options, this);
    writingLines->setObjectName(QStringLiteral("SheetWritingLines"));
    shade = NumberBox("traceShade", options, this);
    shade->setSingleStep(5);
    steps = SwitchBox("steps", options, this);
    merge = SwitchBox("merge", options, this);
    pinyin = SwitchBox("pinyin", options, this);
    strokeNames = SwitchBox("strokeNames", options, this);
    // Both need the facts file.
    pinyin->setVisible(source.facts != nullptr);
    strokeNames->setVisible(source.facts != nullptr);
    sandhi = SwitchBox("sandhi", options, this);
    sandhi->setVisible(source.facts != nullptr);
    nameLine = SwitchBox("nameLine", options, this);
    paper = ChoiceBox("paper", options, this);
    // Made by hand, with its own two labels, but tagged like the others, so Options() picks it up:
    // 横向 holds true and is read as 1.
    orientation = ForOption(new QComboBox(this), "landscape");
    orientation->addItem(QStringLiteral("纵向"), false);
    orientation->addItem(QStringLiteral("横向"), true);
    orientation->setCurrentIndex(options.landscape ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字帖上的字："), characters);
    form->addRow(QString(), summary);
    form->addRow(RowLabel("title"), title);
    form->addRow(RowLabel("mode"), mode);
    auto* squares = new QHBoxLayout;
    squares->addWidget(grid);
    squares->addWidget(gridColor);
    squares->addWidget(size);
    squares->addStretch();
    form->addRow(RowLabel("grid"), squares);
    form->addRow(RowLabel("copies"), copies);
    form->addRow(RowLabel("lines"), writingLines);
    auto* ink = new QHBoxLayout;
    ink->addWidget(shade);
    ink->addWidget(fade);
    ink->addStretch();
    form->addRow(RowLabel("traceShade"), ink);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {steps, merge, pinyin, sandhi, strokeNames, nameLine}) checks->addWidget(box);
    form->addRow(QStringLiteral("内容："), checks);
    readings = new SheetReadingsEditor(source, this);
    // isHidden() rather than isVisible(): the dialog is not on screen yet, so isVisible() would be
    // false even for a box that is going to show.
    readings->setVisible(!pinyin->isHidden() && pinyin->isChecked());
    connect(pinyin, &QCheckBox::toggled, readings, &QWidget::setVisible);
    form->addRow(readings);
    auto* page = new QHBoxLayout;
    page->addWidget(paper);
    page->addWidget(orientation);
    page->addStretch();
    form->addRow(RowLabel("paper"), page);

    auto* buttons = new QDialogButtonBox(this);
    previewButton = buttons->addButton(QStringLiteral("打印预览…"), QDialogButtonBox::ActionRole);
    printButton = buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::ActionRole);
    pdfButton = buttons->addButton(QStringLiteral("导出 PDF…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    pdfButton->setDefault(true);
    // Makes the click handler for one button. The action must be stored before accept(), because
    // accept() emits finished, whose handler in AskSheetOptions asks for the action straight away.
    const auto choose = [this](SheetRequest::Action action) {
        return [this, action] {
            action_ = action;
            accept();
        };
    };
    connect(pdfButton, &QPushButton::clicked, this, choose(SheetRequest::Action::Pdf));
    connect(printButton, &QPushButton::clicked, this, choose(SheetRequest::Action::Print));
    connect(previewButton, &QPushButton::clicked, this, choose(SheetRequest::Action::Preview));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The summary follows the characters and options a moment after they change.
    summaryTimer_ = new QTimer(this);
    summaryTimer_->setSingleShot(true);
    summaryTimer_->setInterval(150);
    connect(summaryTimer_, &QTimer::timeout, this, &SheetOptionsDialog::UpdateSummary);
    // Starting a running timer begins its wait anew, so a burst of typing costs one layout: with
    // keys at 0, 100 and 200 ms, the summary is updated once, at about 350 ms.
    const auto later = [this] { summaryTimer_->start(); };
    connect(characters, &QPlainTextEdit::textChanged, this, later);
    for (QCheckBox* box : {steps, merge, pinyin, sandhi, strokeNames, nameLine, fade}) {
        connect(box, &QCheckBox::toggled, this, later);
    }
    // Steps, their names and merged repeats belong to a block per character.
    const auto byCharacter = [this] {
        // This local bool hides the member of the same name, the text editor. Disabled boxes keep
        // their values and Options() still reads them, so code that uses those options has to look
        // at the mode as well.
        const bool characters = SheetModeOf(static_cast<SheetMode>(mode->currentData().toInt())).ByCharacter();
        for (QCheckBox* box : {steps, strokeNames, merge}) box->setEnabled(characters);
        writingLines->setEnabled(characters);
        sandhi->setEnabled(!characters);
    };
    connect(mode, &QComboBox::currentIndexChanged, this, byCharacter);
    // The connection above fires only on a change, so the mode chosen at the start needs this
    // call.
    byCharacter();
    for (QComboBox* box : {mode, grid, gridColor, size, paper, orientation}) {
        connect(box, &QComboBox::currentIndexChanged, this, later);
    }
    connect(copies, &QSpinBox::valueChanged, this, later);
    connect(writingLines, &QSpinBox::valueChanged, this, later);
    // Called directly, so that the buttons have their right state before the dialog is shown. It
    // uses the readings editor and the buttons, so it must come after they are made.
    UpdateSummary();
}

// Starts from default options and overwrites those that have a tagged box, at any depth in the
// dialog. A new option of a kind ValueOf knows needs only such a box here; title and readings have
// none and are copied by hand.
SheetOptions SheetOptionsDialog::Options() const {
    SheetOptions options;
    for (const QWidget* box : findChildren<QWidget*>()) {
        const QByteArray key = box->property(kOptionKey).toByteArray();
        // Widgets without the property, such as labels and the text editor, give an empty key and
        // are passed over.
        if (!key.isEmpty()) SetSheetOption(options, SheetOption(key.toStdString()), ValueOf(box));
    }
    // Both need the facts file, without which they are hidden.
    options.pinyin = options.pinyin && !pinyin->isHidden();
    options.strokeNames = options.strokeNames && !strokeNames->isHidden();
    options.title = title->text().trimmed();
    // Readings are taken only when pinyin is really on, so corrections made before it was switched
    // off do not reach the sheet.
    if (options.pinyin) options.readings = readings->Readings();
    return options;
}

QString SheetOptionsDialog::Text() const { return characters->toPlainText(); }

QString SheetOptionsDialog::Summary() const { return summary->text(); }

// Tries the cases from cheapest to dearest and lays the sheet out only when the others have
// passed. One flag, fits, decides both the summary's colour and whether the sheet can be output.
void SheetOptionsDialog::UpdateSummary() {
    const QString text = Text();
    // Comes before Options() is called below, which reads the readings back from this editor.
    readings->SetText(text, merge->isChecked());
    QString said;
    bool fits = true;
    if (!source_.table) {
        said = QStringLiteral("没有笔顺表：请先查询。");
        fits = false;
    } else if (text.size() > kSummaryLimit) {
        // The size is in UTF-16 units and includes spaces and punctuation, so a rare character
        // outside the basic plane counts as two. fits stays true: a long text may still be output,
        // though it has not been laid out here.
        said = QStringLiteral("%1 个字符").arg(text.size());
    } else {
        const SheetOptions options = Options();
        const std::size_t all = MakeSheetRows(*source_.table, text).size();
        if (all == 0) {
            said = QStringLiteral("没有可写的汉字。");
            fits = false;
        } else if (options.pinyin && !source_.words && source_.data && !source_.data->Words()) {
            // Without the words a reading they decide (银行 háng) would be the
            // character's commonest one (xíng): no sheet that teaches it wrong.
            said = QStringLiteral("words.dat 读不了，按词定的读音无从得知：请去掉拼音，或修好 words.dat。");
            fits = false;
        } else {
            try {
                const SheetLayout layout = LayOutSheet(source_, text, options);
                std::size_t blocks = 0;
                for (const SheetPage& page : layout.pages) blocks += page.blocks.size();
                // Merging is mentioned only when it changed something: 3 characters in 2 blocks
                // give the longer message, 3 in 3 the shorter. The mode is checked too, since the
                // merge box may still be ticked while disabled.
                said = SheetModeOf(options.mode).ByCharacter() && options.merge && blocks != all
                           ? QStringLiteral("%1 个字，合并重复后 %2 个，共 %3 页").arg(all).arg(blocks).arg(layout.pages.size())
                           : QStringLiteral("%1 个字，共 %2 页").arg(all).arg(layout.pages.size());
            } catch (const SheetTooLongError& e) {
                // The error's own text becomes the summary, and the buttons stay off until the
                // characters or options change.
                said = QString::fromUtf8(e.what());
                fits = false;
            }
        }
    }
    summary->setText(said);
    // An empty style sheet gives the label its normal colour back after a problem has been put
    // right.
    summary->setStyleSheet(fits ? QString() : QStringLiteral("color: #B03020;"));
    for (QPushButton* button : {pdfButton, printButton, previewButton}) button->setEnabled(fits);
}

SheetOptionsDialog* AskSheetOptions(QWidget* parent, const SheetSource& source,
                                    std::shared_ptr<settings::Settings> settings,
                                    std::function<void(std::optional<SheetRequest>)> answer) {
    // Read before settings is moved into the handler below, which then keeps the object alive as
    // long as the dialog's connection.
    const SheetOptions remembered = settings->Sheet();
    auto* dialog = new SheetOptionsDialog(source, remembered, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, settings = std::move(settings), answer = std::move(answer)](int result) {
                         if (result != QDialog::Accepted) {
                             // A cancelled dialog still answers, with nothing, so the caller can
                             // end its wait; the changed options are not saved.
                             answer(std::nullopt);
                             return;
                         }
                         // Read once, so the options saved and the options answered are the same.
                         const SheetOptions options = dialog->Options();
                         try {
                             settings->SetSheet(options);
                         } catch (const std::exception& e) {
                             // A failed save is only logged: the user still gets the sheet, and
                             // the choices are merely not remembered.
                             qWarning("velkorin: The settings are not saved: %s", e.what());
                         }
                         answer(SheetRequest{dialog->Action(), dialog->Text(), options});
                     });
    // open() shows the dialog window-modal and returns at once; the result arrives later through
    // the handler above.
    dialog->open();
    return dialog;
}
