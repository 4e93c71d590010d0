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
#include <QtGlobal>
#include <exception>
#include <initializer_list>
#include <string>

#include "SheetReadings.h"
#include "stroke/SystemText.h"

namespace {

// A box offering each of values by its label, the current one chosen; the
// item's data is the value as an int.
template <typename T>
QComboBox* ChoiceBox(std::initializer_list<T> values, QString (*label)(T), T current, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const T value : values) box->addItem(label(value), static_cast<int>(value));
    box->setCurrentIndex(box->findData(static_cast<int>(current)));
    return box;
}

// Past this many characters the summary counts characters only: finding the
// blocks and pages of a long text would hold up every key press.
constexpr qsizetype kSummaryLimit = 20000;

constexpr std::string_view kGroup = "Sheet";

// A stored value as a warning shows it: at most 40 bytes, control bytes as \xHH.
std::string Shown(const std::string& value) {
    std::string shown;
    for (const char c : value.substr(0, 40)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 15];
        } else {
            shown += c;
        }
    }
    return value.size() > 40 ? shown + "…" : shown;
}

// Reads the options' values strictly: a value that does not parse leaves the
// default and is warned about.
class OptionReader {
public:
    explicit OptionReader(stroke::SettingsFile& settings) : settings_(settings) {}

    // A value of a kind with names: the grid, paper, mode, colour, size.
    template <typename T>
    void Named(const char* key, T* chosen, bool (*fromName)(const QString&, T*), QString (*name)(T)) {
        if (const auto value = Text(key); value && !fromName(*value, chosen)) Bad(key, name(*chosen));
    }
    void Number(const char* key, int* number) {
        const auto value = Text(key);
        if (!value) return;
        bool ok = false;
        const int read = value->toInt(&ok);
        if (ok) {
            *number = read;
        } else {
            Bad(key, QString::number(*number));
        }
    }
    void Switch(const char* key, bool* on) {
        const auto value = Text(key);
        if (!value) return;
        const QString word = value->toLower();
        if (word == QLatin1String("true") || word == QLatin1String("1")) {
            *on = true;
        } else if (word == QLatin1String("false") || word == QLatin1String("0")) {
            *on = false;
        } else {
            Bad(key, *on ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }

private:
    std::optional<QString> Text(const char* key) {
        raw_ = settings_.Value(kGroup, key);
        if (!raw_) return std::nullopt;
        return QString::fromUtf8(raw_->data(), static_cast<qsizetype>(raw_->size())).trimmed();
    }
    void Bad(const char* key, const QString& fallback) {
        settings_.Warn("Settings file \"" + stroke::PathText(settings_.Path()) + "\": " + std::string(kGroup) + "/" +
                       key + "=" + Shown(*raw_) + " is not valid; the default " + fallback.toStdString() +
                       " is used instead");
    }

    stroke::SettingsFile& settings_;
    std::optional<std::string> raw_;
};

}  // namespace

bool TakeOverSheetOptions(QSettings& old, stroke::SettingsFile& settings) {
    if (!settings.Usable() || !settings.Groups().empty()) return false;
    old.beginGroup(QString::fromLatin1(kGroup.data(), static_cast<qsizetype>(kGroup.size())));
    const QStringList keys = old.childKeys();
    for (const QString& key : keys) {
        settings.SetValue(kGroup, key.toStdString(), old.value(key).toString().toStdString());
    }
    old.endGroup();
    return !keys.isEmpty();
}

std::unique_ptr<stroke::SettingsFile> ProgramSettings() {
    auto settings = std::make_unique<stroke::SettingsFile>(stroke::SettingsFile::ProgramFile());
#ifdef Q_OS_WIN
    // Earlier versions kept the options in the registry: taken over once,
    // and the registry's key removed once the file holds them. Reading it
    // through QSettings would make the key, so its parent is asked first.
    QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    if (software.childGroups().contains(QStringLiteral("Velkorin"), Qt::CaseInsensitive)) {
        QSettings old(QStringLiteral("Velkorin"), QStringLiteral("Velkorin"));
        if (TakeOverSheetOptions(old, *settings) && settings->Save()) {
            old.clear();
            old.sync();
            software.remove(QStringLiteral("Velkorin"));
        }
    }
#endif
    return settings;
}

SheetOptions LoadSheetOptions(stroke::SettingsFile& settings) {
    SheetOptions options;
    OptionReader read(settings);
    read.Named("mode", &options.mode, SheetModeFromName, SheetModeName);
    read.Named("grid", &options.grid, SheetGridFromName, SheetGridName);
    read.Named("gridColor", &options.gridColor, SheetColorFromName, SheetColorName);
    read.Named("size", &options.size, SheetSizeFromName, SheetSizeName);
    read.Named("paper", &options.paper, SheetPaperFromName, SheetPaperName);
    read.Switch("fade", &options.fade);
    read.Switch("sandhi", &options.sandhi);
    read.Number("copies", &options.copies);
    read.Number("traceShade", &options.traceShade);
    read.Number("lines", &options.writingLines);
    read.Switch("steps", &options.steps);
    read.Switch("merge", &options.merge);
    read.Switch("pinyin", &options.pinyin);
    read.Switch("strokeNames", &options.strokeNames);
    read.Switch("nameLine", &options.nameLine);
    read.Switch("landscape", &options.landscape);
    return options.Bounded();
}

void SaveSheetOptions(stroke::SettingsFile& settings, const SheetOptions& options) {
    const auto set = [&](const char* key, const QString& value) { settings.SetValue(kGroup, key, value.toStdString()); };
    const auto on = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    set("mode", SheetModeName(options.mode));
    set("grid", SheetGridName(options.grid));
    set("gridColor", SheetColorName(options.gridColor));
    set("size", SheetSizeName(options.size));
    set("fade", on(options.fade));
    set("sandhi", on(options.sandhi));
    set("paper", SheetPaperName(options.paper));
    set("copies", QString::number(options.copies));
    set("traceShade", QString::number(options.traceShade));
    set("lines", QString::number(options.writingLines));
    set("steps", on(options.steps));
    set("merge", on(options.merge));
    set("pinyin", on(options.pinyin));
    set("strokeNames", on(options.strokeNames));
    set("nameLine", on(options.nameLine));
    set("landscape", on(options.landscape));
    settings.Save();
}

void ReportSettingsWarnings(stroke::SettingsFile& settings) {
    for (const std::string& line : settings.TakeWarnings()) qWarning("velkorin: %s", line.c_str());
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
    grid = ChoiceBox({SheetGrid::Tian, SheetGrid::Mi, SheetGrid::Fang, SheetGrid::Huigong}, SheetGridLabel, options.grid,
                     this);
    mode = ChoiceBox({SheetMode::Characters, SheetMode::Words, SheetMode::Lines}, SheetModeLabel, options.mode, this);
    gridColor = ChoiceBox({SheetColor::Red, SheetColor::Green, SheetColor::Black, SheetColor::Grey}, SheetColorLabel,
                          options.gridColor, this);
    size = ChoiceBox({SheetSize::Small, SheetSize::Medium, SheetSize::Large}, SheetSizeLabel, options.size, this);
    fade = new QCheckBox(QStringLiteral("描红渐淡"), this);
    fade->setChecked(options.fade);
    copies = new QSpinBox(this);
    copies->setRange(0, SheetOptions::kMaxCopies);
    copies->setValue(options.copies);
    copies->setSuffix(QStringLiteral(" 个"));
    writingLines = new QSpinBox(this);
    writingLines->setObjectName(QStringLiteral("SheetWritingLines"));
    writingLines->setRange(0, SheetOptions::kMaxWritingLines);
    writingLines->setValue(options.writingLines);
    writingLines->setSuffix(QStringLiteral(" 行"));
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
    sandhi = new QCheckBox(QStringLiteral("一、不变调（词语、句子）"), this);
    sandhi->setChecked(options.sandhi);
    sandhi->setVisible(source.facts != nullptr);
    nameLine = new QCheckBox(QStringLiteral("班级、姓名、日期栏"), this);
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
    form->addRow(QStringLiteral("练习："), mode);
    auto* squares = new QHBoxLayout;
    squares->addWidget(grid);
    squares->addWidget(gridColor);
    squares->addWidget(size);
    squares->addStretch();
    form->addRow(QStringLiteral("格子："), squares);
    form->addRow(QStringLiteral("描红："), copies);
    form->addRow(QStringLiteral("书写行："), writingLines);
    auto* ink = new QHBoxLayout;
    ink->addWidget(shade);
    ink->addWidget(fade);
    ink->addStretch();
    form->addRow(QStringLiteral("描红深浅："), ink);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {steps, merge, pinyin, sandhi, strokeNames, nameLine}) checks->addWidget(box);
    form->addRow(QStringLiteral("内容："), checks);
    readings = new SheetReadingsEditor(source, this);
    readings->setVisible(!pinyin->isHidden() && pinyin->isChecked());
    connect(pinyin, &QCheckBox::toggled, readings, &QWidget::setVisible);
    form->addRow(readings);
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
    for (QCheckBox* box : {steps, merge, pinyin, sandhi, strokeNames, nameLine, fade}) {
        connect(box, &QCheckBox::toggled, this, later);
    }
    // Steps, their names and merged repeats belong to a block per character.
    const auto byCharacter = [this] {
        const bool characters = mode->currentData().toInt() == static_cast<int>(SheetMode::Characters);
        for (QCheckBox* box : {steps, strokeNames, merge}) box->setEnabled(characters);
        writingLines->setEnabled(characters);
        sandhi->setEnabled(!characters);
    };
    connect(mode, &QComboBox::currentIndexChanged, this, byCharacter);
    byCharacter();
    for (QComboBox* box : {mode, grid, gridColor, size, paper, orientation}) {
        connect(box, &QComboBox::currentIndexChanged, this, later);
    }
    connect(copies, &QSpinBox::valueChanged, this, later);
    connect(writingLines, &QSpinBox::valueChanged, this, later);
    UpdateSummary();
}

SheetOptions SheetOptionsDialog::Options() const {
    SheetOptions options;
    options.mode = static_cast<SheetMode>(mode->currentData().toInt());
    options.grid = static_cast<SheetGrid>(grid->currentData().toInt());
    options.gridColor = static_cast<SheetColor>(gridColor->currentData().toInt());
    options.size = static_cast<SheetSize>(size->currentData().toInt());
    options.fade = fade->isChecked();
    options.sandhi = sandhi->isChecked();
    options.pinyin = !pinyin->isHidden() && pinyin->isChecked();
    options.strokeNames = !strokeNames->isHidden() && strokeNames->isChecked();
    options.copies = copies->value();
    options.steps = steps->isChecked();
    options.merge = merge->isChecked();
    options.title = title->text().trimmed();
    options.nameLine = nameLine->isChecked();
    options.traceShade = shade->value();
    options.writingLines = writingLines->value();
    options.paper = static_cast<SheetPaper>(paper->currentData().toInt());
    options.landscape = orientation->currentData().toBool();
    if (options.pinyin) options.readings = readings->Readings();
    return options;
}

QString SheetOptionsDialog::Text() const { return characters->toPlainText(); }

QString SheetOptionsDialog::Summary() const { return summary->text(); }

void SheetOptionsDialog::UpdateSummary() {
    const QString text = Text();
    readings->SetText(text, merge->isChecked());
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
                said = options.mode == SheetMode::Characters && options.merge && blocks != all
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

std::optional<SheetRequest> AskSheetOptions(QWidget* parent, const SheetSource& source,
                                           stroke::SettingsFile& settings) {
    const SheetOptions remembered = LoadSheetOptions(settings);
    ReportSettingsWarnings(settings);
    SheetOptionsDialog dialog(source, remembered, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const SheetOptions options = dialog.Options();
    SaveSheetOptions(settings, options);
    ReportSettingsWarnings(settings);
    return SheetRequest{dialog.Action(), dialog.Text(), options};
}
