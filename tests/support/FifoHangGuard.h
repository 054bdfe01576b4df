#pragma once
// A hang guard for code that might open a FIFO and wait for a writer for ever: if finish()
// has not been called after a generous while, the guard opens the FIFO for writing and
// closes it again, so that the blocked open returns (and its read sees the end of file).
// finish() tells whether the guard had to do so, that is whether the code blocked.

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

class FifoHangGuard {
public:
    explicit FifoHangGuard(const QString& fifo, int seconds = 10);
    ~FifoHangGuard();
    FifoHangGuard(const FifoHangGuard&) = delete;
    FifoHangGuard& operator=(const FifoHangGuard&) = delete;

    // Stops the guard; true when it had to unblock a reader.
    bool finish();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    bool fired_ = false;
    std::thread thread_;
};

} // namespace testsupport
