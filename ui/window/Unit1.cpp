#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFont>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "CharacterFinders.h"
#include "FactsPanel.h"
#include "HistoryPanel.h"
#include "KeptSize.h"
#include "LookupWindow.h"
#include "PinyinPopup.h"
#include "QueryModel.h"
#include "ResultBox.h"
#include "QueryInput.h"
#include "ResultView.h"
#include "ResultViewAccessible.h"
#include "RowLayout.h"
#include "SheetExport.h"
#include "StrokePictureView.h"
#include "ZoomWindow.h"
#include "stroke/DataFiles.h"
#include "stroke/StrokeRows.h"

#ifndef VELKORIN_WEB_HOST
#define VELKORIN_WEB_HOST "www.example.com"
#endif

QString WebHost() { return QStringLiteral(VELKORIN_WEB_HOST); }

QStringList FontFamilies() {
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UMing CN")};
}

QRect PlaceOnScreen(const QRect& available, const QSize& size) {
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
    placed.moveTopLeft(QPoint(std::max(placed.left(), available.left()), std::max(placed.top(), available.top())));
    return placed;
}

namespace {

constexpr int kClientWidth = 409;
constexpr int kClientHeight = 508;

QFont UiFont(int pixelSize) {
    QFont font;
    font.setFamilies(FontFamilies());
    font.setPixelSize(pixelSize);
    return font;
}

// A query works in slices of about this many nanoseconds: it makes rows and
// puts them into the result box in one insertion, then lets the window paint
// and handle its events. Short enough for a window that answers at once, long
// enough that painting and event handling cost little beside the rows.
constexpr qint64 kSliceNs = 8'000'000;

// How many rows the next slice makes. Putting a row into the box costs far
// more than making it, and both vary with the machine and the text, so the
// count follows the time the last slice took.
qsizetype NextSliceSize(qsizetype size, qsizetype rows, qint64 ns) {
    if (rows <= 0) return size;
    const double perRow = static_cast<double>(std::max<qint64>(ns, 1)) / static_cast<double>(rows);
    return std::clamp<qsizetype>(static_cast<qsizetype>(kSliceNs / perRow), 16, 200'000);
}

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

TForm1::TForm1(std::shared_ptr<stroke::DataSet> data, std::shared_ptr<settings::Settings> settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      data_(std::move(data)) {
    setObjectName(QStringLiteral("Form1"));
    setFont(UiFont(13));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    reportError_ = [this](const QString& message) {
        // Opened, not waited for: the window's own event loop goes on.
        auto* box = new QMessageBox(QMessageBox::Critical, SoftTitle, message, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    settings_ = settings ? std::move(settings) : std::make_shared<settings::Settings>();

    CreateControls();
    // Typing goes to the input box from the start (and Enter does not reach 退出).
    ComboBox1->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(PlaceOnScreen(screen->availableGeometry(), size()).topLeft());
    }

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    // Created in tab order: 退出 first on the window.
    Button1 = Named(new QPushButton(QStringLiteral("退出"), this), "Button1");
    Button1->setGeometry(308, 458, 75, 25);
    Edit_SoftVer = Named(new QLineEdit(QStringLiteral("1.0.20160119"), this), "Edit_SoftVer");
    Edit_SoftVer->setGeometry(8, 458, 121, 27);
    Edit_SoftVer->hide();
    Button2 = Named(new QPushButton(QStringLiteral("软件更新"), this), "Button2");
    Button2->setGeometry(218, 458, 75, 25);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(0, 0, kClientWidth, 452);

    TabSheet1 = Named(new QWidget, "TabSheet1");
    GroupBox2 = Named(new QGroupBox(TabSheet1), "GroupBox2");
    GroupBox2->setFixedHeight(51);
    Label2 = Named(new QLabel(QStringLiteral("如：“中国”"), GroupBox2), "Label2");
    Label2->setGeometry(30, 20, 78, 19);
    ComboBox1 = Named(new QComboBox(GroupBox2), "ComboBox1");
    ComboBox1->setGeometry(111, 15, 178, 27);
    // Its line edit lays out only what is in sight: a pasted page costs its text, not its layout.
    ComboBox1->setLineEdit(new QueryLineEdit(ComboBox1));
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // A pasted page is queried whole, not cut at Qt's default of 32,767 code units.
    ComboBox1->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    ComboBox1->setEditText(QStringLiteral("中国"));
    Button_Search = Named(new QPushButton(QStringLiteral("查询"), GroupBox2), "Button_Search");
    Button_Search->setGeometry(301, 16, 75, 25);
    Button_Search->setEnabled(false);
    // A click leaves the focus in the input box, where a second query is
    // typed. Tab still reaches the button.
    Button_Search->setFocusPolicy(Qt::TabFocus);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("汉字            笔画顺序"), TabSheet1), "GroupBox1");
    // Long lines wrap; Tab leaves the box (it takes no tab characters).
    Memo_Info = Named(new ResultView(GroupBox1), "Memo_Info");
    Memo_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OfferToScreenReaders(Memo_Info);
    model_ = new QueryModel(data_, this);
    resultBox_ = new ResultBox(Memo_Info, model_, this);
    GroupBox1->installEventFilter(this);  // Memo_Info fills the group box from (2, 21)

    auto* sheet1 = new QVBoxLayout(TabSheet1);  // GroupBox2 on top, GroupBox1 fills the rest
    sheet1->setContentsMargins(0, 0, 0, 0);
    sheet1->setSpacing(0);
    sheet1->addWidget(GroupBox2);
    sheet1->addWidget(GroupBox1, 1);

    TabSheet2 = Named(new QWidget, "TabSheet2");
    Label1 = Named(new QLabel(WebHost(), TabSheet2), "Label1");
    Label1->setGeometry(142, 176, 110, 19);
    Label1->setWordWrap(true);
    Label3 = Named(new QLabel(TabSheet2), "Label3");  // its text is set with the captions
    Label3->setGeometry(20, 203, kClientWidth - 48, 19);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // One source a line, so that each can be read with its licence.
    Label4 = Named(new QLabel(QStringLiteral("笔顺数据：国家标准 GF 3002-1999\n"
                                             "chinese-character-strokes（ISC）、cnchar-order（MIT）\n"
                                             "rime 笔画词典（LGPL-3）\n"
                                             "笔顺图：hanzi-writer-data（Arphic 公共许可证）\n"
                                             "拼音、部首与释义：Unicode Unihan（Unicode 许可证）\n"
                                             "读音与组词：CC-CEDICT（CC BY-SA 4.0）、pinyin-pro（MIT）"),
                              TabSheet2),
                   "Label4");
    Label4->setGeometry(20, 228, kClientWidth - 48, 150);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setWordWrap(true);
    Memo_DB = Named(new QPlainTextEdit(TabSheet2), "Memo_DB");
    Memo_DB->setGeometry(104, 88, 185, 217);
    Memo_DB->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_DB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_DB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_DB->hide();

    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QStringLiteral("关于"));
    TabSheet3 = Named(new StrokePictureView(data_, model_), "TabSheet3");
    TabSheet3->SetSettings(settings_);
    PageControl1->addTab(TabSheet3, QStringLiteral("笔顺图"));
    // A double-click on a row shows it on the tab.
    connect(resultBox_, &ResultBox::RowActivated, this, [this] { PageControl1->setCurrentWidget(TabSheet3); });
    // A common word clicked on the tab is looked up as if typed.
    connect(TabSheet3->Facts(), &FactsPanel::WordChosen, this, [this](const QString& word) {
        if (querying_) return;
        ComboBox1->setEditText(word);
        Button_SearchClick();
    });
    SheetExportHooks sheetHooks;
    sheetHooks.source = [this] {
        return SheetSource{model_->Query(), &data_->Table(), data_->Pictures(), data_->Facts(), data_};
    };
    sheetHooks.reportError = [this](const QString& message) { ReportError(message); };
    sheetHooks.askOptions = [settings = settings_](QWidget* parent, const SheetSource& source,
                                                   std::function<void(std::optional<SheetRequest>)> answer) {
        AskSheetOptions(parent, source, settings, std::move(answer));
    };
    SheetExportButton* sheetButton = MakeSheetExportButton(TabSheet3, std::move(sheetHooks));
    Button_Sheet = sheetButton;
    TabSheet3->BottomBar()->addWidget(Button_Sheet);
    connect(sheetButton, &SheetExportButton::ExportSaid, this, &TForm1::SetStatusText);
    PageControl1->setCurrentIndex(0);

    // 查字 at the window's foot, where the hidden version box lies: the input
    // row has no room beside the box. It stays out of the Tab walk; F2 opens it.
    Button_Lookup = Named(new QPushButton(QStringLiteral("查字…"), this), "Button_Lookup");
    Button_Lookup->setGeometry(8, 458, 75, 25);
    Button_Lookup->setFocusPolicy(Qt::NoFocus);
    Button_Lookup->setShortcut(QKeySequence(Qt::Key_F2));
    Button_Lookup->setToolTip(QStringLiteral("不会打的字：手写、按部首或拼音查找（F2）"));
    finders_ = new lookup::CharacterFinders(data_, this);

    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setGeometry(0, 489, kClientWidth, 19);
    StatusBar1->setSizeGripEnabled(false);
    statusPanel_ = Named(new QLabel(StatusBar1), "StatusBar1_Panel0");
    statusPanel_->setMinimumWidth(100);
    StatusBar1->addWidget(statusPanel_, 1);

    querySlices_ = new QTimer(this);
    querySlices_->setInterval(0);
    connect(querySlices_, &QTimer::timeout, this, &TForm1::QuerySlice);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // Every control asks for the window's font: some kinds would otherwise
    // take the platform's font for their kind.
    for (QWidget* child : findChildren<QWidget*>()) child->setFont(child == Memo_Info ? UiFont(16) : UiFont(13));
    TabSheet3->SetRowFont(Memo_Info->font());
    // A host name has no place to wrap: widen the label (in its own font) rather than cut it off.
    Label1->resize(std::max(Label1->width(), Label1->fontMetrics().horizontalAdvance(Label1->text()) + 4),
                   Label1->height());

    // On the window: 退出, the version box, 软件更新, the tabs; in GroupBox2 the
    // input box, then 查询; the result box last.
    setTabOrder(Button1, Edit_SoftVer);
    setTabOrder(Edit_SoftVer, Button2);
    setTabOrder(Button2, PageControl1);
    setTabOrder(PageControl1, ComboBox1);
    setTabOrder(ComboBox1, Button_Search);
    setTabOrder(Button_Search, Memo_Info);

    // A focused button takes Enter for itself, as buttons do on the desktop.
    for (QPushButton* button : {Button1, Button2, Button_Search, Button_Sheet}) button->setAutoDefault(true);

    connect(Button_Search, &QPushButton::clicked, this, &TForm1::Button_SearchClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button_Lookup, &QPushButton::clicked, this, &TForm1::Button_LookupClick);
    PinyinPopup = new lookup::PinyinPopup(ComboBox1->lineEdit(), finders_, this);
    // Typing in the box: its query is shown from its first character again.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { TabSheet3->PreferCharacter({}); });
    ComboBox1->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
}

void TForm1::Button_LookupClick() {
    if (!LookupWindow) {
        LookupWindow = new lookup::LookupWindow(data_, finders_, settings_, this);
        LookupWindow->setAttribute(Qt::WA_DeleteOnClose);
        LookupWindow->setFont(font());
        connect(LookupWindow, &lookup::LookupWindow::Picked, this, &TForm1::InsertFound);
        connect(LookupWindow, &lookup::LookupWindow::Chosen, this, [this] {
            if (!querying_ && Button_Search->isEnabled()) Button_SearchClick();
        });
        PlaceBeside(*LookupWindow, *this);  // beside the main window, within the screen
    }
    LookupWindow->show();
    LookupWindow->raise();
    LookupWindow->activateWindow();
}

void TForm1::InsertFound(const QString& character) {
    if (querying_) return;
    ComboBox1->lineEdit()->insert(character);  // the box's edit signal clears what was preferred
    TabSheet3->PreferCharacter(character);     // the picked character is the one the tab shows
}

void TForm1::SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

void TForm1::SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

namespace {

// Each practice that ends in `page`'s pad is kept by `panel`.
void KeepPractices(practice::PracticeMode* page, history::HistoryPanel* panel) {
    const auto keep = [page, panel](const practice::PracticeResult& result) {
        if (const stroke::StrokePractice* practice = page->Pad()->Practice()) {
            panel->Record(result.character, *practice, result.level == practice::Level::Recall, result.strictness);
        }
    };
    QObject::connect(page, &practice::PracticeMode::Finished, panel, keep);
}
}  // namespace

history::HistoryHooks TForm1::HistoryHooksFor(bool inZoom) {
    history::HistoryHooks hooks;
    hooks.review = [this, inZoom](const QString& characters) {
        if (querying_) return;
        reviewPending_ = true;
        reviewInZoom_ = inZoom;
        ComboBox1->setEditText(characters);
        Button_SearchClick();
    };
    hooks.mistakesSheet = [this](const QString& characters) {
        if (querying_) return;
        mistakesPending_ = true;
        ComboBox1->setEditText(characters);
        Button_SearchClick();
    };
    hooks.next = [this, inZoom] {
        TabSheet3->NextCharacter();
        if (TabSheet3->CanPractise()) TabSheet3->StartPractice(practice::Level::Recall);
        if (inZoom) TabSheet3->OpenZoom();  // 放大 writes what the tab now writes, in 默写
    };
    return hooks;
}

void TForm1::KeepLearner(const QString& name) {
    settings_->SetLearner(name);
}

void TForm1::SetHistory(std::shared_ptr<stroke::HistoryStore> store, const QString& error) {
    if (HistoryPanel) return;
    history_ = store;
    historyError_ = error;
    HistoryPanel = new history::HistoryPanel(std::move(store), error, HistoryHooksFor(false), TabSheet3);
    // A line of its own over the tab's buttons, which fill theirs.
    if (auto* lines = qobject_cast<QBoxLayout*>(TabSheet3->layout())) {
        const int bottom = lines->indexOf(TabSheet3->BottomBar()->parentWidget());
        lines->insertWidget(bottom >= 0 ? bottom : lines->count(), HistoryPanel);
    }
    // The learner chosen last time, kept in the program's settings.
    if (const QString kept = settings_->Learner(); !kept.isEmpty()) HistoryPanel->ChooseLearner(kept);
    connect(HistoryPanel, &history::HistoryPanel::LearnerChosen, this, &TForm1::KeepLearner);
    KeepPractices(TabSheet3->PracticePage(), HistoryPanel);
    connect(TabSheet3, &StrokePictureView::ZoomMade, HistoryPanel, [this] { AddZoomHistory(); });
    connect(this, &TForm1::QueryFinished, HistoryPanel, [this] {
        if (mistakesPending_) {
            mistakesPending_ = false;
            Button_Sheet->click();  // the sheet's dialog, for the characters now queried
            return;
        }
        if (!reviewPending_) return;
        reviewPending_ = false;
        Memo_Info->SetCursor({0, 0});
        PageControl1->setCurrentWidget(TabSheet3);
        // Once the tab has followed the first row.
        QTimer::singleShot(0, this, [this, inZoom = std::exchange(reviewInZoom_, false)] {
            if (!TabSheet3->CanPractise()) return;
            TabSheet3->StartPractice(practice::Level::Recall);
            if (inZoom) TabSheet3->OpenZoom();
        });
    });
}

void TForm1::AddZoomHistory() {
    ZoomWindow* zoom = TabSheet3->Zoom();
    if (!zoom || ZoomHistoryPanel) return;
    // The same learners, and the same one chosen, as the tab's line: a choice,
    // a learner added, renamed or deleted, or a practice kept in one is
    // shown in the other.
    auto* tab = HistoryPanel;
    auto* own = new history::HistoryPanel(history_, historyError_, HistoryHooksFor(true), zoom);
    ZoomHistoryPanel = own;
    if (const auto learner = tab->CurrentLearner()) own->ChooseLearner(QString::fromStdString(learner->name));
    zoom->SetHistoryBar(own);
    const auto follow = [](history::HistoryPanel* from, history::HistoryPanel* to) {
        connect(from, &history::HistoryPanel::LearnerChosen, to, &history::HistoryPanel::ChooseLearner);
        connect(from, &history::HistoryPanel::LearnersChanged, to, [from, to] {
            const auto learner = from->CurrentLearner();
            to->Refresh(learner ? QString::fromStdString(learner->name) : QString());
        });
        connect(from, &history::HistoryPanel::Recorded, to, [to](const QString& error) {
            if (error.isEmpty()) to->Refresh();
        });
    };
    follow(tab, own);
    follow(own, tab);
    KeepPractices(zoom->Page(), own);
}

QString TForm1::StatusText() const { return statusPanel_->text(); }

void TForm1::SetStatusText(const QString& text) { statusPanel_->setText(text); }

void TForm1::ReportError(const QString& message) {
    try {
        if (reportError_) reportError_(message);
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

void TForm1::ReportCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
}

void TForm1::FormCreate() {
    try {
        setWindowTitle(SoftTitle + Edit_SoftVer->text());
        Label3->setText(QStringLiteral("版本 ") + Edit_SoftVer->text());
        PageControl1->setTabText(PageControl1->indexOf(TabSheet1), SoftTitle);
        Timer1->start();  // enabled, then given its period; an interval of 0 never ticks here
        Timer1->setInterval(1000);
    } catch (...) {
        ReportCurrentException();
    }
}

void TForm1::Timer1Timer() {
    if (firstTickDone_) return;
    firstTickDone_ = true;
    // Stopped before anything else: the table is loaded once, and a failed
    // load is reported once instead of every second.
    Timer1->stop();
    Timer1->setInterval(0);
    try {
        // BH.dat in the current folder, else the installed one; then the
        // rows of BH-ext.dat for the characters BH.dat lacks. The status
        // counts the lines of BH.dat.
        const auto ready = [this](std::size_t lines) {
            SetStatusText(QStringLiteral("当前数据库版本:") + Edit_SoftVer->text() + QLatin1Char('.') +
                          QString::number(lines));
            Button_Search->setEnabled(true);
        };
        try {
            ready(data_->LoadTable());
        } catch (const stroke::SecondTableError& e) {
            // BH-ext.dat exists but cannot be read: BH.dat answers alone, and
            // the error box names BH-ext.dat and the reason.
            ready(e.FirstTableLines());
            ReportError(QString::fromUtf8(e.what()));
        }
        ReportDamagedDataFiles();
    } catch (...) {
        ReportCurrentException();
    }
}

void TForm1::ReportDamagedDataFiles() {
    // Files that are there but cannot be read (damaged, a folder, ...); a
    // file that is missing altogether is said where it is needed. Each is
    // read now once and kept for whoever asks next.
    const auto there = [this](std::string_view name) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(data_->Find(name), ec));
    };
    QStringList said;
    if (there("words.dat") && !data_->Words()) {
        said << QStringLiteral("词语文件 words.dat 读不了。没有它，按词定的读音（如“银行”的“行”读 háng）和组词都没有了，"
                               "字帖不能加拼音（拼音会读错）。\n") +
                    QString::fromUtf8(data_->WordsError());
    }
    if (there("shapes.dat") && !data_->Shapes()) {
        said << QStringLiteral("手写字形文件 shapes.dat 读不了。没有它，手写会认不出它所给的字，所以手写查字不可用。\n") +
                    QString::fromUtf8(data_->ShapesError());
    }
    if (!said.isEmpty()) ReportError(said.join(QStringLiteral("\n\n")));
}

void TForm1::Button_SearchClick() {
    try {
        if (querying_) return;
        // From the start until the query ends.
        querying_ = true;
        // The focus would move on from the disabled button into the result box.
        if (Button_Search->hasFocus()) ComboBox1->setFocus();
        Button_Search->setEnabled(false);
        const QString input = ComboBox1->currentText();
        model_->Reset(input);  // the result box is emptied
        sliceSize_ = fixedSliceRows_ > 0 ? fixedSliceRows_ : 256;
        SetStatusText(QStringLiteral("正在拆解汉字笔画请稍候..."));
        // The rows are made in slices from the event loop, the first once the
        // cleared box and the status text are painted.
        querySlices_->start();
    } catch (...) {
        EndQuery();
        ReportCurrentException();
    }
}

void TForm1::QuerySlice() {
    try {
        // The query ends on the tick after its last rows, which are painted first.
        if (!querying_ || model_->AtEnd()) {
            EndQuery();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        // The result box puts them in as its new lines, in one insertion.
        const qsizetype made = model_->MakeRows(sliceSize_);
        if (fixedSliceRows_ <= 0) sliceSize_ = NextSliceSize(sliceSize_, made, clock.nsecsElapsed());
        // Until the next slice, the rows are painted and the window answers.
    } catch (...) {
        EndQuery();
        ReportCurrentException();
    }
}

void TForm1::EndQuery() {
    querySlices_->stop();
    if (!querying_) return;
    Button_Search->setEnabled(true);
    SetStatusText(QStringLiteral("..."));
    // A second query is typing and Enter.
    if (isActiveWindow()) ComboBox1->setFocus();
    querying_ = false;
    emit QueryFinished();
}

void TForm1::ComboBox1KeyPress() { searchIsDefault_ = true; }

void TForm1::ComboBox1DblClick() {
    try {
        ComboBox1->clear();
        // Set, not cleared: clearing a line edit takes a record per character.
        ComboBox1->setEditText(QString());
    } catch (...) {
        ReportCurrentException();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    EndQuery();  // a running query ends, and with it the program
    QWidget::closeEvent(event);
}

void TForm1::Button1Click() {
    try {
        close();
    } catch (...) {
        ReportCurrentException();
    }
}

void TForm1::Button2Click() {
    try {
        const QUrl address(QStringLiteral("http://") + WebHost() + QStringLiteral("/?v=") + SoftKey +
                           Edit_SoftVer->text());
        if (openUrl_) openUrl_(address);  // the outcome is not examined
    } catch (...) {
        // A failed update request shows no message.
    }
}

bool TForm1::EnterClicksSearch(QObject* watched) const {
    // Controls that have no use for Enter themselves; buttons and the result box do.
    const bool noUseForEnter =
        watched == ComboBox1 || watched == ComboBox1->lineEdit() || watched == PageControl1->tabBar();
    return noUseForEnter && searchIsDefault_ && Button_Search->isEnabled();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    try {
        const bool inInput = watched == ComboBox1 || watched == ComboBox1->lineEdit();
        if (watched == GroupBox1 && event->type() == QEvent::Resize) {
            Memo_Info->setGeometry(GroupBox1->rect().adjusted(2, 21, -2, -2));
        }
        switch (event->type()) {
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && EnterClicksSearch(watched)) {
                    Button_Search->click();  // may close or even destroy the window: touch nothing after it
                    return true;
                }
                if (inInput) ComboBox1KeyPress();
                break;
            }
            case QEvent::InputMethod:
                // Characters committed by an input method are key presses as well.
                if (inInput && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) ComboBox1KeyPress();
                break;
            case QEvent::MouseButtonDblClick:
                if (watched == ComboBox1->lineEdit()) ComboBox1DblClick();
                break;
            default:
                break;
        }
    } catch (...) {
        ReportCurrentException();
    }
    return QWidget::eventFilter(watched, event);
}
