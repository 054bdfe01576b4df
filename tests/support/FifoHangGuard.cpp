#include "FifoHangGuard.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

FifoHangGuard::FifoHangGuard(const QString& fifo, int seconds)
{
    const QByteArray path = QFile::encodeName(fifo);
    thread_ = std::thread([this, path, seconds] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; }))
            return;
        fired_ = true;
        // A reader blocked in open() is there: this open does not block, and closing it at
        // once gives the reader its end of file.
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
}

FifoHangGuard::~FifoHangGuard()
{
    finish();
}

bool FifoHangGuard::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    return fired_;
}

} // namespace testsupport
