/*
 * Both helpers repeat one round: process events for up to 20 ms, then sleep 2 ms. WaitUntil tests
 * `done` before each round, so a condition already true returns at once.
 */
#include "tests/support/event_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace yz::test {
namespace {

void RunEventsOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Other threads (requests, the service) get the processor between rounds.
    QThread::msleep(2);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The deadline is checked only between rounds, so a wait can overrun it by about one
        // round.
        if (clock.elapsed() > deadlineMs) return false;
        RunEventsOnce();
    }
    return true;
}

void RunEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) RunEventsOnce();
}

}  // namespace yz::test
