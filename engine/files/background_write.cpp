#include "engine/files/background_write.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>

namespace textfile {

BackgroundWrite::BackgroundWrite(int fd, WriteAll write_all)
    : fd_(fd), write_all_(write_all), thread_([this] { run(); }) {}

BackgroundWrite::~BackgroundWrite() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWrite::start(const char* p, std::size_t n) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bytes_ = p;
    count_ = n;
    busy_ = true;
  }
  changed_.notify_all();
}

int BackgroundWrite::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  const int err = error_;
  error_ = 0;
  return err;
}

void BackgroundWrite::run() {
  // Signals stay with the program's own thread, whose handlers put the terminal back.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || quit_; });
    if (!busy_) return;
    lock.unlock();
    int err = 0;
    // Nothing may leave the thread, or the program would end with the labels half written.
    try {
      err = write_all_(fd_, bytes_, count_) ? 0 : (errno ? errno : EIO);
    } catch (...) {
      err = ENOMEM;
    }
    lock.lock();
    error_ = err;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace textfile
