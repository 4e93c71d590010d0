#pragma once
// A window under test: its error box and browser replaced by recorders, and
// small stroke tables written to a folder of the test's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ResultView.h"
#include "SmallTable.h"
#include "TestFolder.h"
#include "Unit1.h"

namespace uitest {

using testsupport::Row;

using testsupport::kDragonCode;
using testsupport::SmallTable;
inline constexpr int kSmallTableLines = 14;

// Lets the query that 查询 started make all its rows: the window makes them
// in slices from the event loop. Returns at once when no query runs or the
// window is gone (a test may destroy it meanwhile).
inline void FinishQuery(TForm1* form) {
    const QPointer<TForm1> window(form);
    const QDeadlineTimer deadline(120'000);
    while (window && window->Querying() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

using testsupport::CurrentDir;
using testsupport::TempDir;

class WindowTest : public ::testing::Test {
protected:
    WindowTest() { NewForm(nullptr); }

    // A new window, `settings` handed down to it as at start-up (none:
    // settings without a file).
    void NewForm(std::shared_ptr<settings::Settings> settings) {
        form = std::make_unique<TForm1>(std::make_shared<stroke::DataSet>(), std::move(settings));
        form->SetErrorReporter([this](const QString& message) { errors << message; });
        form->SetUrlOpener([this](const QUrl& url) { urls << url; });
    }

    // The first tick with BH.dat holding bytes, or with no BH.dat when bytes is null.
    void FirstTick(const std::string* bytes) {
        if (bytes) dir.Write("BH.dat", *bytes);
        CurrentDir cd(dir.path());
        form->Timer1Timer();
    }
    void LoadSmallTable() {
        const std::string table = SmallTable();
        FirstTick(&table);
        ASSERT_TRUE(form->Button_Search->isEnabled()) << errors.join('\n').toStdString();
    }

    QStringList Rows() const {
        const QString text = form->Memo_Info->Text();
        return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    }

    // Runs action once while a query is under way, as soon as `rows` rows are shown.
    void DuringQuery(int rows, std::function<void()> action) {
        auto* watcher = new QTimer(qApp);
        watcher->setInterval(0);
        QObject::connect(watcher, &QTimer::timeout, watcher, [this, watcher, rows, action] {
            if (form && form->Memo_Info->LineCount() < rows) return;
            watcher->stop();
            watcher->deleteLater();
            action();
        });
        watcher->start();
    }

    TempDir dir;
    std::unique_ptr<TForm1> form;
    QStringList errors;
    QList<QUrl> urls;
};

}  // namespace uitest
