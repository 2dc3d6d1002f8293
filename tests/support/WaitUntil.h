#pragma once
// Waits on a condition, never for a time: runs the event loop (where there is one) until
// `done` holds. The time-out is generous and ends only a test that fails; a passing test never
// waits for it, however busy the machine.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace hltest {

// 30 s: far above anything a passing test waits for on a loaded machine.
constexpr int kConditionTimeoutMs = 30000;

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kConditionTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Inside the handler of a posted event (a box opened on a worker's report), the glib
        // event dispatcher's nested iterations hand on no event posted before the handler
        // began until something new is posted; a real box posts its own, a test's wait
        // sends them here.
        if (QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace hltest
