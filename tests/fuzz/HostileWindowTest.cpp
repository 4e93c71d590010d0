// The window under hostile queries and rough handling: odd characters and
// very long input, 查询 pressed over and over, Enter held down, the window
// closed while it loads, and two windows on the same folder. Rows follow the
// rules, nothing crashes or hangs, and the query that runs loses no rows.

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FolderSnapshot.h"
#include "Oracle.h"
#include "ResultView.h"
#include "SmallTable.h"
#include "TestFolder.h"
#include "Unit1.h"

namespace {

using hostile::InFolder;
using hostile::TestFolder;

const QString kRunning = QStringLiteral("正在拆解汉字笔画请稍候...");

// The rows for text, as the result box shows them: one row a line, with the
// line and paragraph separators and CR of a row shown as line breaks and a
// no-break space as a space (as the result box gives its text out).
QString AsShown(const QString& text) {
    QString shown;
    const auto rows = oracle::Rows(hostile::kSmallTableLines, text.toStdU16String());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) shown += QLatin1Char('\n');
        shown += QString::fromStdU16String(rows[i]);
    }
    for (const QChar breakLike : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)}) shown.replace(breakLike, QLatin1Char('\n'));
    shown.replace(QChar(0x00A0), QLatin1Char(' '));
    return shown;
}

// Where two long texts first differ, for a failure message that fits on a screen.
std::string FirstDifference(const QString& got, const QString& want) {
    qsizetype i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return "lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(i) + ": got \"" + got.mid(std::max<qsizetype>(0, i - 20), 40).toStdString() +
           "\", want \"" + want.mid(std::max<qsizetype>(0, i - 20), 40).toStdString() + "\"";
}

// Posted after other events, it is handled after them: the queue is drained up to it.
class Sentinel : public QObject {
public:
    Sentinel() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    bool reached() const { return reached_; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        reached_ = true;
        return true;
    }

private:
    bool reached_ = false;
};

class HostileWindow : public ::testing::Test {
protected:
    HostileWindow() {
        dir.Write("BH.dat", hostile::SmallTableFile());
        form = NewForm();
    }

    std::unique_ptr<TForm1> NewForm() {
        auto f = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>());
        f->SetErrorReporter([this](const QString& message) { errors << message; });
        f->SetUrlOpener([this](const QUrl& url) { urls << url; });
        return f;
    }
    void Load(TForm1& f) {
        InFolder in(dir.path());
        f.Timer1Timer();
        ASSERT_TRUE(f.Button_Search->isEnabled()) << errors.join('\n').toStdString();
    }
    // Starts a query and lets it make its rows (in slices from the event loop).
    void Query(TForm1& f, const QString& text) {
        f.ComboBox1->setEditText(text);
        f.Button_SearchClick();
        const QPointer<TForm1> window(&f);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->Querying(); }, 120'000));
    }
    static QString Shown(const TForm1& f) { return f.Memo_Info->Text(); }
    static bool Finished(const TForm1& f) { return f.StatusText() == "..." && f.Button_Search->isEnabled(); }

    // Runs action on every turn of the event loop while the form's query
    // runs, from the time it shows `rows` rows; stops when action returns false.
    void WhileQueryRuns(int rows, std::function<bool()> action) {
        auto* watcher = new QTimer(qApp);
        watcher->setInterval(0);
        QObject::connect(watcher, &QTimer::timeout, watcher, [this, watcher, rows, action] {
            if (form && form->StatusText() != kRunning) return;
            if (form && form->Memo_Info->LineCount() < rows) return;
            if (!action()) {
                watcher->stop();
                watcher->deleteLater();
            }
        });
        watcher->start();
        watchers_.push_back(watcher);
    }
    ~HostileWindow() override {
        for (auto& w : watchers_) delete w.data();
    }

    TestFolder dir;
    std::unique_ptr<TForm1> form;
    QStringList errors;
    QList<QUrl> urls;

private:
    std::vector<QPointer<QTimer>> watchers_;
};

TEST_F(HostileWindow, BadQueriesGiveRowsByTheRules) {
    Load(*form);
    QString emoji;
    for (int i = 0; i < 50'000; ++i) emoji += QStringLiteral("😀");
    struct Case {
        const char* name;
        QString input;
    };
    const Case cases[] = {
        {"100,000 characters", QStringLiteral("中国不x").repeated(25'000)},
        {"100,000 code units of emoji", emoji},
        {"lone surrogates",
         QString(QChar(0xD800)) + "中" + QChar(0xDC00) + QChar(0xDBFF) + QChar(0xDFFF) + "国" + QChar(0xD83D)},
        {"control characters",
         QString("\x01\x07\t\x1b[2J\x7f") + QChar(0x85) + "\r\n" + QChar(0x2028) + QChar(0x2029) + QChar(0) + "中"},
        {"combining marks", QStringLiteral("e\u0301中\u0301\u0302国") + QString(200, QChar(0x0301))},
        {"emoji sequences", QStringLiteral("👍🏽👨‍👩‍👧‍👦🇨🇳❤️#️⃣中🀄国𠂉")},
        {"right-to-left marks", QStringLiteral("\u200F中\u202E国\u202C\u200E\u2067不\u2069مرحبا")},
        {"only spaces and quotes", QStringLiteral("   “ ” “”  ")},  // no rows at all
        {"other quotes and spaces", QStringLiteral("\"'「」\u3000\u00A0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query(*form, c.input);
        // The input box holds at most its maximum length; the rows are those
        // of what it holds, which is where a query's text comes from.
        const QString held = form->ComboBox1->currentText();
        EXPECT_EQ(held, c.input.left(form->ComboBox1->lineEdit()->maxLength()));
        const QString want = AsShown(held);
        const QString got = Shown(*form);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
        EXPECT_TRUE(Finished(*form));
        if (c.input.trimmed().remove(QChar(0x201C)).remove(QChar(0x201D)).remove(' ').isEmpty()) {
            EXPECT_EQ(got, "");
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(HostileWindow, StaysResponsiveDuringALongQuery) {
    Load(*form);
    form->SetSliceRows(1000);  // 75 slices, one a turn of the event loop
    QString statusWhenClicked;
    form->SetUrlOpener([&](const QUrl&) { statusWhenClicked = form->StatusText(); });
    int turns = 0;
    WhileQueryRuns(1, [&] {
        if (++turns == 3) QTest::mouseClick(form->Button2, Qt::LeftButton);
        return true;
    });
    // The window makes rows in slices and handles its events between them: a
    // long query gives the event loop many turns.
    const QString text = QStringLiteral("中国不x").repeated(25'000);
    Query(*form, text);
    // The click was handled while the query ran, on one of many turns of the event loop.
    EXPECT_EQ(statusWhenClicked, kRunning);
    EXPECT_GE(turns, 5);
    EXPECT_TRUE(Shown(*form) == AsShown(text));
    EXPECT_TRUE(Finished(*form));
}

// Checks on every turn while a query runs that the rows shown so far begin
// the rows that the query must give: no row lost, doubled or mixed in.
class RowsSoFar {
public:
    explicit RowsSoFar(const QString& text) : want_(AsShown(text)) {}
    void Check(const TForm1& f) {
        const QString got = f.Memo_Info->Text();
        if (!want_.startsWith(got)) bad_ = got;
        ++checks_;
    }
    int checks() const { return checks_; }
    const QString& bad() const { return bad_; }

private:
    QString want_;
    QString bad_;
    int checks_ = 0;
};

TEST_F(HostileWindow, QueryPressedAgainAndAgain) {
    Load(*form);
    form->show();
    // 60,000 rows in slices of 500: 120 turns of the event loop, of which the
    // first twelve press the button, on any machine.
    form->SetSliceRows(500);
    const QString text = QStringLiteral("中国").repeated(30'000);
    RowsSoFar rows(text);
    int presses = 0, pressesDuringQuery = 0;
    WhileQueryRuns(1, [&] {
        rows.Check(*form);
        pressesDuringQuery += form->Querying();
        // Every way to press a button, over and over.
        switch (presses++ % 4) {
            case 0: QTest::mouseClick(form->Button_Search, Qt::LeftButton); break;
            case 1: form->Button_Search->click(); break;
            case 2: QTest::keyClick(form->Button_Search, Qt::Key_Space); break;
            case 3: form->Button_Search->animateClick(); break;
        }
        return presses < 12;
    });
    form->ComboBox1->setEditText(text);
    QTest::mouseClick(form->Button_Search, Qt::LeftButton);
    // Until an animated click has come due too (it would start a query now).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Button_Search->isDown() && Finished(*form); }, 60'000));
    EXPECT_EQ(presses, 12);
    EXPECT_EQ(pressesDuringQuery, 12);
    EXPECT_EQ(rows.bad(), "") << "rows shown during the query do not begin its rows";
    EXPECT_TRUE(Shown(*form) == AsShown(text)) << FirstDifference(Shown(*form), AsShown(text));
    EXPECT_TRUE(Finished(*form));

    // Clicks queued faster than the queries run: the first starts a query,
    // which handles the rest while its button is disabled.
    const QPointF centre = QRectF(form->Button_Search->rect()).center();
    const QPointF global = form->Button_Search->mapToGlobal(centre);
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::postEvent(form->Button_Search, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(form->Button_Search, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    form->Memo_Info->SetText({});
    const Sentinel drained;
    EXPECT_TRUE(QTest::qWaitFor([&] { return drained.reached() && Finished(*form); }, 60'000));
    EXPECT_TRUE(Shown(*form) == AsShown(text));
    EXPECT_TRUE(Finished(*form));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(HostileWindow, EnterHeldDown) {
    Load(*form);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* input = form->ComboBox1->lineEdit();
    input->setFocus(Qt::MouseFocusReason);
    const QString text = QStringLiteral("中国").repeated(100);
    form->ComboBox1->setEditText(text);
    QTest::keyClick(input, Qt::Key_End);  // a key press arms Enter

    RowsSoFar rows(text);
    WhileQueryRuns(0, [&] {
        rows.Check(*form);
        return true;
    });
    // A held key: presses that repeat, all waiting in the queue at once, and one release.
    for (int i = 0; i < 300; ++i) {
        QCoreApplication::postEvent(input, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                         QStringLiteral("\r"), i > 0));
    }
    QCoreApplication::postEvent(input, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    const Sentinel drained;
    EXPECT_TRUE(QTest::qWaitFor([&] { return drained.reached() && Finished(*form); }, 60'000));

    EXPECT_GT(rows.checks(), 0) << "Enter never started a query";
    EXPECT_EQ(rows.bad(), "") << "rows shown during a query do not begin its rows";
    EXPECT_TRUE(Shown(*form) == AsShown(text));
    EXPECT_EQ(form->ComboBox1->currentText(), text);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(HostileWindow, ClosedAroundTheLoad) {
    // A table of some size, so that the load is not over at once.
    std::string big = "\xEF\xBB\xBF";
    for (int i = 0; i < 200'000; ++i) big += "2512 中\r\n";
    dir.Write("BH.dat", big);

    // Closed before the first tick: the tick still comes and loads.
    form->show();
    form->close();
    {
        InFolder in(dir.path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Timer1->isActive(); }, 10'000));
    }
    EXPECT_EQ(form->Table().Count(), 200'000u);
    EXPECT_FALSE(form->isVisible());

    // A close that arrives while the table loads is handled after the load.
    form = NewForm();
    form->show();
    QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
    Load(*form);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->StatusText(), "当前数据库版本:1.0.20160119.200000");

    // Destroyed before its first tick: nothing is left to tick.
    form = NewForm();
    form->show();
    form.reset();
    QTest::qWait(1'300);

    // The program asked to end while the first tick loads: it ends, after the load.
    form = NewForm();
    form->show();
    form->Timer1->setInterval(0);
    bool gaveUp = false;
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QTimer giveUp;  // stopped with the test, whichever way it ends
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        gaveUp = true;
        QCoreApplication::exit(1);
    });
    giveUp.start(20'000);
    {
        InFolder in(dir.path());
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_FALSE(gaveUp);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(HostileWindow, TwoWindowsOnTheSameFolder) {
    const hostile::Snapshot before = hostile::Take(dir.path());
    Load(*form);
    auto second = NewForm();
    Load(*second);
    // The second window's query runs from within the first one's.
    const QString first = QStringLiteral("中国").repeated(100), other = QStringLiteral("不𠂉x").repeated(50);
    bool nested = false;
    WhileQueryRuns(20, [&] {
        Query(*second, other);
        nested = true;
        return false;
    });
    Query(*form, first);
    EXPECT_TRUE(nested);
    EXPECT_TRUE(Shown(*form) == AsShown(first));
    EXPECT_TRUE(Shown(*second) == AsShown(other));
    EXPECT_TRUE(Finished(*form) && Finished(*second));
    EXPECT_TRUE(hostile::Take(dir.path()) == before) << "the folder or BH.dat changed";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

#ifdef VELKORIN_WINDOW
// Two instances of the program started in the same folder both read the
// table, keep running, and write nothing there.
TEST_F(HostileWindow, SecondInstanceInTheSameFolder) {
    const hostile::Snapshot before = hostile::Take(dir.path());
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(),
                                  IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE |
                                      IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO),
              0);

    // Reads of BH.dat (opened and closed without writing) and anything else
    // that happens in the folder, until `want` reads are seen or 60 s pass.
    int reads = 0;
    std::vector<std::string> changes;
    const auto waitForReads = [&](int want) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reads < want && std::chrono::steady_clock::now() < deadline) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            if (got <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const std::string name = event->len ? event->name : "";
                if (!(event->mask & IN_CLOSE_NOWRITE)) {
                    changes.push_back(name);
                } else if (name == "BH.dat") {
                    ++reads;
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
    };

    // The second starts once the first has read the table (and the two reads
    // cannot merge into one event).
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
            ::execl(VELKORIN_WINDOW, VELKORIN_WINDOW, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        pids[i] = pid;
        waitForReads(i + 1);
        EXPECT_EQ(reads, i + 1) << "instance " << i + 1 << " did not read the table";
    }
    ::close(watch);
    EXPECT_TRUE(changes.empty()) << "something changed in the folder: " << changes.front();

    // Both are still up a little later; then they are ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const pid_t pid : pids) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "an instance ended early, status " << status;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(hostile::Take(dir.path()) == before) << "the folder or BH.dat changed";
}
#endif

}  // namespace
