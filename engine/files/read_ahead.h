#pragma once
// Reads the next buffers of a big input file from a second thread while the printing run
// takes the records of the one before, and finds the plain lines and the control bytes of
// each on the way (the scans the run would otherwise make of every record itself), or has
// the run's LineTaker take the lines. The thread touches nothing but its buffers, the
// descriptor and the taker; it takes no signal, and it ends with the reader that owns it.
// Nothing it does can end the program: a buffer it had no memory to map comes unmapped,
// and the run scans it itself.
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/files/line_taker.h"
#include "engine/files/plain_line.h"
#include "engine/files/reader.h"

namespace textfile {

class ReadAhead {
 public:
  /// read(fd, bytes, n) reads as the read system call does, errno set when it fails.
  using Read = ssize_t (*)(int, void*, std::size_t);
  struct Buffer {
    /// The bytes read, with one byte before them, free for a carriage return carried over
    /// from the buffer before, and slack after them that may be read.
    unsigned char* data() { return bytes.get() + 1; }
    ssize_t got = 0;          // what the read returned
    int error = 0;            // its errno, when it failed
    plain::FoundLines found;  // its control map, and its lines when a scan was given
    bool mapped = false;      // found holds them: the thread had the memory they took
    std::unique_ptr<unsigned char[]> bytes;
  };

  /// Reads fd from where it stands, size bytes a read, buffers followed by slack bytes;
  /// scans their plain lines when scan is given; has taker take their lines instead when
  /// it is given (it must outlive the read-ahead, and the reading thread alone uses it):
  /// those of a buffer read while the run has enough buffers before it to go on with, so
  /// that neither thread waits for the other (or as tests ask: when).
  ReadAhead(int fd, Read read, std::size_t size, std::size_t slack, std::optional<plain::Scan> scan,
            LineTaker* taker = nullptr, TakeLines when = TakeLines::when_ahead);
  /// Ends the thread once its read under way is done.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  /// The next buffer of the file, waited for; the buffer that the call before returned
  /// goes back to the thread. After one whose read returned 0 or less, none comes.
  Buffer& next();
  /// What the buffers' plain lines were found for.
  const std::optional<plain::Scan>& scan() const { return scan_; }

 private:
  void run();
  void find_lines(Buffer& b, bool take);
  bool map_buffer(Buffer& b, bool take) noexcept;
  void take_lines(Buffer& b, std::size_t n);

  static constexpr std::size_t kBuffers = 4;
  // A taker's work is worth a buffer's wait when the run has this many buffers before it.
  static constexpr std::size_t kTakeAhead = 2;
  const int fd_;
  const Read read_;
  const std::size_t size_;
  const std::optional<plain::Scan> scan_;
  LineTaker* const taker_;
  const TakeLines when_;
  LIGNE line_;  // the taker's line, before it joins the buffer's text
  Buffer buffers_[kBuffers];
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0, taken_ = 0, returned_ = 0;  // buffers so far
  bool quit_ = false;
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace textfile
