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
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Past this many characters the summary counts characters only: finding the
// blocks and pages of a long text would hold up every key press.
constexpr qsizetype kSummaryLimit = 20000;

const QString kGroup = QStringLiteral("Sheet");

}  // namespace

std::unique_ptr<QSettings> ProgramSettings() {
    return std::make_unique<QSettings>(QStringLiteral("Velkorin"), QStringLiteral("Velkorin"));
}

SheetOptions LoadSheetOptions(QSettings& settings) {
    SheetOptions options;
    settings.beginGroup(kGroup);
    SheetGridFromName(settings.value(QStringLiteral("grid")).toString(), &options.grid);
    SheetPaperFromName(settings.value(QStringLiteral("paper")).toString(), &options.paper);
    options.copies = settings.value(QStringLiteral("copies"), options.copies).toInt();
    options.traceShade = settings.value(QStringLiteral("traceShade"), options.traceShade).toInt();
    options.steps = settings.value(QStringLiteral("steps"), options.steps).toBool();
    options.merge = settings.value(QStringLiteral("merge"), options.merge).toBool();
    options.pinyin = settings.value(QStringLiteral("pinyin"), options.pinyin).toBool();
    options.strokeNames = settings.value(QStringLiteral("strokeNames"), options.strokeNames).toBool();
    options.nameLine = settings.value(QStringLiteral("nameLine"), options.nameLine).toBool();
    options.landscape = settings.value(QStringLiteral("landscape"), options.landscape).toBool();
    settings.endGroup();
    return options.Bounded();
}

void SaveSheetOptions(QSettings& settings, const SheetOptions& options) {
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("grid"), SheetGridName(options.grid));
    settings.setValue(QStringLiteral("paper"), SheetPaperName(options.paper));
    settings.setValue(QStringLiteral("copies"), options.copies);
    settings.setValue(QStringLiteral("traceShade"), options.traceShade);
    settings.setValue(QStringLiteral("steps"), options.steps);
    settings.setValue(QStringLiteral("merge"), options.merge);
    settings.setValue(QStringLiteral("pinyin"), options.pinyin);
    settings.setValue(QStringLiteral("strokeNames"), options.strokeNames);
    settings.setValue(QStringLiteral("nameLine"), options.nameLine);
    settings.setValue(QStringLiteral("landscape"), options.landscape);
    settings.endGroup();
    settings.sync();
}

SheetOptionsDialog::SheetOptionsDialog(const SheetSource& source, const SheetOptions& options, QWidget* parent)
    : QDialog(parent), source_(source) {
    setWindowTitle(QStringLiteral("导出字帖"));
    setObjectName(QStringLiteral("SheetOptionsDialog"));

    characters = new QPlainTextEdit(source.query, this);
    characters->setObjectName(QStringLiteral("SheetCharacters"));
    characters->setTabChangesFocus(true);
    characters->setFixedHeight(characters->fontMetrics().lineSpacing() * 4 + 12);
    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("SheetSummary"));
    summary->setWordWrap(true);

    title = new QLineEdit(options.title, this);
    title->setPlaceholderText(QStringLiteral("默认为字帖上的字"));
    grid = new QComboBox(this);
    for (SheetGrid g : {SheetGrid::Tian, SheetGrid::Mi, SheetGrid::Fang, SheetGrid::Huigong}) {
        grid->addItem(SheetGridLabel(g), static_cast<int>(g));
    }
    grid->setCurrentIndex(grid->findData(static_cast<int>(options.grid)));
    copies = new QSpinBox(this);
    copies->setRange(0, SheetOptions::kMaxCopies);
    copies->setValue(options.copies);
    copies->setSuffix(QStringLiteral(" 个"));
    shade = new QSpinBox(this);
    shade->setRange(SheetOptions::kMinShade, SheetOptions::kMaxShade);
    shade->setSingleStep(5);
    shade->setValue(options.traceShade);
    shade->setSuffix(QStringLiteral(" %"));
    steps = new QCheckBox(QStringLiteral("逐笔画出笔顺"), this);
    steps->setChecked(options.steps);
    merge = new QCheckBox(QStringLiteral("重复的字只写一次"), this);
    merge->setChecked(options.merge);
    pinyin = new QCheckBox(QStringLiteral("拼音格（四线三格）"), this);
    pinyin->setChecked(options.pinyin);
    strokeNames = new QCheckBox(QStringLiteral("笔画名称"), this);
    strokeNames->setChecked(options.strokeNames);
    // Both need the facts file.
    pinyin->setVisible(source.facts != nullptr);
    strokeNames->setVisible(source.facts != nullptr);
    nameLine = new QCheckBox(QStringLiteral("姓名、日期栏"), this);
    nameLine->setChecked(options.nameLine);
    paper = new QComboBox(this);
    paper->addItem(QStringLiteral("A4"), static_cast<int>(SheetPaper::A4));
    paper->addItem(QStringLiteral("Letter"), static_cast<int>(SheetPaper::Letter));
    paper->setCurrentIndex(paper->findData(static_cast<int>(options.paper)));
    orientation = new QComboBox(this);
    orientation->addItem(QStringLiteral("纵向"), false);
    orientation->addItem(QStringLiteral("横向"), true);
    orientation->setCurrentIndex(options.landscape ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字帖上的字："), characters);
    form->addRow(QString(), summary);
    form->addRow(QStringLiteral("标题："), title);
    form->addRow(QStringLiteral("格子："), grid);
    form->addRow(QStringLiteral("描红："), copies);
    form->addRow(QStringLiteral("描红深浅："), shade);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {steps, merge, pinyin, strokeNames, nameLine}) checks->addWidget(box);
    form->addRow(QStringLiteral("内容："), checks);
    auto* page = new QHBoxLayout;
    page->addWidget(paper);
    page->addWidget(orientation);
    page->addStretch();
    form->addRow(QStringLiteral("纸张："), page);

    auto* buttons = new QDialogButtonBox(this);
    previewButton = buttons->addButton(QStringLiteral("打印预览…"), QDialogButtonBox::ActionRole);
    printButton = buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::ActionRole);
    pdfButton = buttons->addButton(QStringLiteral("导出 PDF…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    pdfButton->setDefault(true);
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
    const auto later = [this] { summaryTimer_->start(); };
    connect(characters, &QPlainTextEdit::textChanged, this, later);
    for (QCheckBox* box : {steps, merge, pinyin, strokeNames, nameLine}) connect(box, &QCheckBox::toggled, this, later);
    for (QComboBox* box : {grid, paper, orientation}) {
        connect(box, &QComboBox::currentIndexChanged, this, later);
    }
    connect(copies, &QSpinBox::valueChanged, this, later);
    UpdateSummary();
}

SheetOptions SheetOptionsDialog::Options() const {
    SheetOptions options;
    options.grid = static_cast<SheetGrid>(grid->currentData().toInt());
    options.pinyin = !pinyin->isHidden() && pinyin->isChecked();
    options.strokeNames = !strokeNames->isHidden() && strokeNames->isChecked();
    options.copies = copies->value();
    options.steps = steps->isChecked();
    options.merge = merge->isChecked();
    options.title = title->text().trimmed();
    options.nameLine = nameLine->isChecked();
    options.traceShade = shade->value();
    options.paper = static_cast<SheetPaper>(paper->currentData().toInt());
    options.landscape = orientation->currentData().toBool();
    return options;
}

QString SheetOptionsDialog::Text() const { return characters->toPlainText(); }

QString SheetOptionsDialog::Summary() const { return summary->text(); }

void SheetOptionsDialog::UpdateSummary() {
    const QString text = Text();
    QString said;
    bool fits = true;
    if (!source_.table) {
        said = QStringLiteral("没有笔顺表：请先查询。");
        fits = false;
    } else if (text.size() > kSummaryLimit) {
        said = QStringLiteral("%1 个字符").arg(text.size());
    } else {
        const SheetOptions options = Options();
        const std::size_t all = MakeSheetRows(*source_.table, text).size();
        if (all == 0) {
            said = QStringLiteral("没有可写的汉字。");
            fits = false;
        } else {
            try {
                const SheetLayout layout = LayOutSheet(source_, text, options);
                std::size_t blocks = 0;
                for (const SheetPage& page : layout.pages) blocks += page.blocks.size();
                said = options.merge && blocks != all
                           ? QStringLiteral("%1 个字，合并重复后 %2 个，共 %3 页").arg(all).arg(blocks).arg(layout.pages.size())
                           : QStringLiteral("%1 个字，共 %2 页").arg(all).arg(layout.pages.size());
            } catch (const SheetTooLongError& e) {
                said = QString::fromUtf8(e.what());
                fits = false;
            }
        }
    }
    summary->setText(said);
    summary->setStyleSheet(fits ? QString() : QStringLiteral("color: #B03020;"));
    for (QPushButton* button : {pdfButton, printButton, previewButton}) button->setEnabled(fits);
}

std::optional<SheetRequest> AskSheetOptions(QWidget* parent, const SheetSource& source, QSettings& settings) {
    SheetOptionsDialog dialog(source, LoadSheetOptions(settings), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const SheetOptions options = dialog.Options();
    SaveSheetOptions(settings, options);
    return SheetRequest{dialog.Action(), dialog.Text(), options};
}
