#include "Worker.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QtGlobal>
#include <exception>
#include <new>

namespace ui {

Worker::Worker() : pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(1);
    pool_->setObjectName(QStringLiteral("Worker"));
}

Worker::~Worker() {
    pool_->clear();
    pool_->waitForDone();
}

namespace {

// Runs f, letting no exception out: what it lets out is logged, and running
// out of memory ends the process with the one line that says so (the
// process's terminate handler, EndOnOutOfMemory, reads the exception).
void Contained(const std::function<void()>& f, const char* what) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        std::terminate();
    } catch (const std::exception& e) {
        qWarning("%s failed: %s", what, e.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}

}  // namespace

void Worker::Run(std::function<void()> job) {
    pool_->start([job = std::move(job)] { Contained(job, "a worker's job"); });
}

void Worker::Answer(QObject* receiver, std::function<void()> answer) {
    QMetaObject::invokeMethod(receiver, [answer = std::move(answer)] { Contained(answer, "a worker's answer"); },
                              Qt::QueuedConnection);
}

}  // namespace ui
