// The widgets' one kind of worker: jobs one after another in order, none
// beside another; an exception a job or an answer lets out stops neither
// the worker nor the event loop; answers come back on the owner's thread, and are dropped when
// the owner is gone; destruction waits for the job that runs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Worker.h"

namespace {

TEST(Worker, RunsJobsInOrderOneAtATimeThroughTheirExceptions) {
    QObject owner;
    std::vector<int> order;
    std::mutex lock;
    std::atomic<int> running{0}, most{0};
    bool answered = false;
    QThread* answeredOn = nullptr;
    {
        ui::Worker worker;
        for (int i = 0; i < 30; ++i) {
            worker.Run([&, i] {
                const int now = ++running;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                {
                    const std::lock_guard<std::mutex> held(lock);
                    order.push_back(i);
                }
                --running;
                if (i % 3 == 0) throw std::runtime_error("a job's fault");
                if (i % 7 == 0) throw i;  // not even an exception
            });
        }
        worker.Run([&] {
            ui::Worker::Answer(&owner, [] { throw std::runtime_error("an answer's fault"); });
            ui::Worker::Answer(&owner, [&] {
                answered = true;
                answeredOn = QThread::currentThread();
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    }
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(answeredOn, owner.thread());
}

TEST(Worker, DestructionWaitsForTheRunningJobAndDropsAnswersToAGoneOwner) {
    auto owner = std::make_unique<QObject>();
    std::atomic<bool> started{false}, release{false}, finished{false};
    bool answered = false;
    auto worker = std::make_unique<ui::Worker>();
    worker->Run([&, target = owner.get()] {
        started = true;
        while (!release) std::this_thread::yield();
        ui::Worker::Answer(target, [&] { answered = true; });
        finished = true;
    });
    while (!started) std::this_thread::yield();
    // Released from elsewhere, before or after the destructor begins to wait.
    std::thread releaser([&] { release = true; });
    worker.reset();
    EXPECT_TRUE(finished) << "the worker went before its job ended";
    releaser.join();
    owner.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
}

}  // namespace
