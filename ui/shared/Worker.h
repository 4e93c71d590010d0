#pragma once
// The one kind of worker thread of the widgets: the 查字 window's
// recognitions, the finders' build and the sheet's writing each run on a
// Worker owned by the object they work for.
//
// A Worker is a QThreadPool of one thread, and that is its only kind, for
// these reasons: it queues jobs and runs them one after another (the
// recognition after a stroke waits for the one before, never runs beside
// it, and a later sheet waits for an earlier one); it starts its thread when
// there is work and lets it go when idle; and it waits for what runs without
// an event loop of its own (waitForDone). A std::thread would need a queue
// and a condition written here, and a QThread a thread of its own for every
// job, or an event loop.
//
// Rules for the jobs: a job never touches a widget; it hands its answer back
// with Answer, which runs it on the owner's thread if the owner is still
// there. No exception leaves a job or an answer: what they do not catch
// themselves is caught here and logged (qWarning), never passed to the event
// loop; running out of memory ends the process with its message, as
// anywhere (EndOnOutOfMemory). The owner's destructor tells a long job to stop (its
// own flag) before its Worker goes; the Worker, destroyed, drops the jobs
// not started and waits for the running one: declare it last among the
// owner's members, so that it goes first.

#include <QObject>
#include <functional>
#include <memory>

class QThreadPool;

namespace ui {

class Worker {
public:
    Worker();
    ~Worker();  // drops the jobs not started, waits for the running one
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs job on the worker thread after the jobs before it.
    void Run(std::function<void()> job);

    // Runs answer on receiver's thread from its event loop, unless receiver
    // is gone by then (a job's way back to its owner).
    static void Answer(QObject* receiver, std::function<void()> answer);

private:
    std::unique_ptr<QThreadPool> pool_;
};

}  // namespace ui
