#pragma once
// The main window: the input box and 查询, the result box, the About tab,
// the update and exit buttons and the status line; the stroke table is loaded
// one second after the window is created.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "stroke/DataSet.h"
#include "Settings.h"

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class QueryModel;
class ResultBox;
class ResultView;
class QUrl;
class StrokePictureView;
namespace lookup {
class CharacterFinders;
class LookupWindow;
class PinyinPopup;
}  // namespace lookup
namespace history {
class HistoryPanel;
struct HistoryHooks;
}  // namespace history
namespace stroke {
class HistoryStore;
}  // namespace stroke

// The product key sent in the update address.
inline const QString SoftKey = QStringLiteral("Tavrinok");
// The product title: application title, start of the window caption, first tab.
inline const QString SoftTitle = QStringLiteral("Velkorin");

// The maker's web host, a build setting (VELKORIN_WEB_HOST).
QString WebHost();

// The window's font families, best first: Microsoft YaHei where present, then
// the CJK fonts of Linux systems; the last one draws the six table characters
// that GBK keeps in the private use area.
QStringList FontFamilies();

// Where a window of the given size goes on a screen's available area: centred,
// but its top-left corner (title bar, first controls) never off the area.
QRect PlaceOnScreen(const QRect& available, const QSize& size);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Shows an error message to the user (by default a modal box titled SoftTitle).
    using ErrorReporter = std::function<void(const QString& message)>;
    // Hands an address to the user's web browser (by default QDesktopServices).
    using UrlOpener = std::function<void(const QUrl& url)>;

    // `data`: the data files the window and its tabs show, one set handed to
    // each (not null; the window loads the table into it one second after it
    // is made). `settings`: the program's settings, read at start-up and
    // handed down to the tabs and windows that keep a choice (none: settings
    // without a file, the defaults and nothing written).
    explicit TForm1(std::shared_ptr<stroke::DataSet> data, std::shared_ptr<settings::Settings> settings = nullptr,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    void SetErrorReporter(ErrorReporter reporter);
    void SetUrlOpener(UrlOpener opener);
    // The folder of the installed data files, used when the current folder has none.
    void SetInstalledTableDir(std::filesystem::path dir) { data_->SetInstalledDir(std::move(dir)); }

    // The learners' history, opened at start-up and handed down (null when it
    // could not be opened: `error` says why, in one line). The 笔顺图 tab
    // gets the learner chooser, 复习 and 进度 (history::HistoryPanel), and
    // each practice that ends there is kept; so does 放大, with the same
    // learner chosen. The learner chosen last time is chosen again. Once.
    void SetHistory(std::shared_ptr<stroke::HistoryStore> store, const QString& error);

    // The text of the status bar's only panel.
    QString StatusText() const;
    // Whether a query is making its rows (from 查询 until QueryFinished).
    bool Querying() const { return querying_; }
    // Every slice of a query makes `rows` rows, instead of as many as fit the
    // slice's time (0, the default): a test then knows how many turns of the
    // event loop a query gives, whatever the machine's speed.
    void SetSliceRows(qsizetype rows) { fixedSliceRows_ = rows; }
    const stroke::StrokeTable& Table() const { return data_->Table(); }
    // The data files the window and its tabs show.
    const std::shared_ptr<stroke::DataSet>& Data() const { return data_; }
    // The query and its rows, shown in the result box and read by the 笔顺图 tab.
    QueryModel* Model() const { return model_; }

    // Event handlers, named after their control and event.
    void FormCreate();
    void Timer1Timer();
    void Button_SearchClick();
    void ComboBox1KeyPress();
    void ComboBox1DblClick();
    void Button1Click();
    void Button2Click();
    // 查字: opens the window that finds a character by handwriting, radical or pinyin.
    void Button_LookupClick();

    // Controls; each also carries its name as object name. Owned by the window.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button_Search = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    ResultView* Memo_Info = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;  // the version, under Label1
    QLabel* Label4 = nullptr;  // where the stroke data comes from, and its licences
    QPlainTextEdit* Memo_DB = nullptr;  // kept for the layout; the table lives in the data set
    StrokePictureView* TabSheet3 = nullptr;  // 笔顺图: the picture of the row under the cursor
    QPushButton* Button_Sheet = nullptr;     // 导出字帖…, on TabSheet3
    QLineEdit* Edit_SoftVer = nullptr;  // holds the version text
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button_Lookup = nullptr;          // 查字…, at the window's foot (F2)
    QPointer<lookup::LookupWindow> LookupWindow;   // while it is open
    lookup::PinyinPopup* PinyinPopup = nullptr;    // the characters for pinyin typed in the input box
    QStatusBar* StatusBar1 = nullptr;
    history::HistoryPanel* HistoryPanel = nullptr;  // on TabSheet3, once SetHistory is called
    QPointer<history::HistoryPanel> ZoomHistoryPanel;  // in 放大, once it is opened after SetHistory
    QTimer* Timer1 = nullptr;

signals:
    // A query has made its last row (or was ended by closing the window).
    void QueryFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void SetStatusText(const QString& text);
    void ReportError(const QString& message);
    void ReportCurrentException();
    // Once, after the table: the data files besides it that are there but
    // cannot be read, each with what is missing without it, in one box.
    void ReportDamagedDataFiles();
    // Makes the rows of the next slice of a running query.
    void QuerySlice();
    bool EnterClicksSearch(QObject* watched) const;
    void EndQuery();
    // Puts a character found by 查字 into the input box at its cursor.
    void InsertFound(const QString& character);
    // What a history panel asks of the window; `inZoom`: 复习 writes in 放大.
    history::HistoryHooks HistoryHooksFor(bool inZoom);
    // The learner chosen, kept in the program's settings for the next start.
    void KeepLearner(const QString& name);
    // 放大's own history line, once it is made.
    void AddZoomHistory();

    QLabel* statusPanel_ = nullptr;
    std::shared_ptr<stroke::DataSet> data_;
    bool firstTickDone_ = false;
    bool searchIsDefault_ = false;  // set by the first key press in the input box
    bool querying_ = false;
    bool reviewPending_ = false;  // a 复习's query: its first character is written in 默写 when it ends
    bool reviewInZoom_ = false;  // that query was 放大's 复习: 放大 writes it
    bool mistakesPending_ = false;  // a 错字本's query: the sheet's dialog opens when it ends
    QueryModel* model_ = nullptr;        // the query's rows, made in slices
    ResultBox* resultBox_ = nullptr;     // Memo_Info's side of them
    qsizetype sliceSize_ = 256;
    qsizetype fixedSliceRows_ = 0;
    QTimer* querySlices_ = nullptr;
    lookup::CharacterFinders* finders_ = nullptr;
    std::shared_ptr<stroke::HistoryStore> history_;  // for 放大's history line
    QString historyError_;
    std::shared_ptr<settings::Settings> settings_;
    ErrorReporter reportError_;
    UrlOpener openUrl_;
};
