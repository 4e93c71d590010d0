/*
 * Runs jobs one at a time on a background thread and queues their answers to the receiver's
 * thread.
 */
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
    // Drops jobs not yet started, so only the running one is waited for.
    pool_->clear();
    pool_->waitForDone();
}

void Worker::Run(std::function<void()> job) {
    pool_->start([job = std::move(job)] {
        // Any exception leaving the pool's thread would end the program.
        try {
            job();
        } catch (const std::bad_alloc&) {
            throw;  // the process ends with the one line that says so
        } catch (const std::exception& e) {
            qWarning("a worker's job failed: %s", e.what());
        } catch (...) {
            qWarning("a worker's job failed");
        }
    });
}

void Worker::Answer(QObject* receiver, std::function<void()> answer) {
    // The answer never runs if the receiver is destroyed first.
    QMetaObject::invokeMethod(receiver, std::move(answer), Qt::QueuedConnection);
}

}  // namespace ui
