// Loaded into an installed velkorin with LD_PRELOAD: once the window's status
// line shows the table's version line (or an error box appears), prints it to
// standard output and ends the program. Lets a test look at the installed
// program from outside without any hook in the program itself.

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QString StatusText() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QStatusBar* bar : top->findChildren<QStatusBar*>()) {
            QString text = bar->currentMessage();
            for (QLabel* label : bar->findChildren<QLabel*>()) text += label->text();
            if (!text.isEmpty()) return text;
        }
    }
    return {};
}

QString ErrorBoxText() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            return box->windowTitle() + ": " + box->text();
        }
    }
    return {};
}

void Probe() {
    static int polls = 0;
    const QString status = StatusText();
    const QString error = ErrorBoxText();
    if (!status.isEmpty() || !error.isEmpty() || ++polls > 550) {
        std::printf("status: %s\nerror: %s\n", status.toUtf8().constData(), error.toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(0);
    }
    QTimer::singleShot(100, Probe);
}

void StartProbe() { QTimer::singleShot(100, Probe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
