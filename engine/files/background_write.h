#pragma once
// Sends a full output buffer to its file from a second thread while the printing run
// fills the next one, so that the kernel's copy of the labels into the file and the
// layout of the labels after them take place at the same time. The thread touches
// nothing but the bytes it is handed and the descriptor; it takes no signal, and it ends
// with the writer that owns it.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace textfile {

class BackgroundWrite {
 public:
  /// write_all(fd, bytes, n) writes every byte or returns false with errno set.
  using WriteAll = bool (*)(int, const char*, std::size_t);
  BackgroundWrite(int fd, WriteAll write_all);
  /// Finishes the write under way, then ends the thread.
  ~BackgroundWrite();
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;

  /// Starts writing n bytes at p, which stay untouched until wait() returns. Only after
  /// wait().
  void start(const char* p, std::size_t n);
  /// Waits for the write under way, if any: 0 when it wrote everything, else its errno.
  int wait();

 private:
  void run();

  int fd_;
  WriteAll write_all_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* bytes_ = nullptr;
  std::size_t count_ = 0;
  bool busy_ = false, quit_ = false;
  int error_ = 0;
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace textfile
