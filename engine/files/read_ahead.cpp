#include "engine/files/read_ahead.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace textfile {

ReadAhead::ReadAhead(int fd, Read read, std::size_t size, std::size_t slack,
                     std::optional<plain::Scan> scan, LineTaker* taker, TakeLines when)
    : fd_(fd), read_(read), size_(size), scan_(scan), taker_(taker), when_(when) {
  // The control map reads whole blocks of 64 bytes.
  for (Buffer& b : buffers_)
    b.bytes.reset(new unsigned char[1 + size + std::max(slack, std::size_t{64})]());
  thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

ReadAhead::Buffer& ReadAhead::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (taken_ > returned_) {
    ++returned_;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return filled_ > taken_; });
  return buffers_[taken_++ % kBuffers];
}

void ReadAhead::run() {
  // Signals stay with the program's own thread, whose handlers put the terminal back.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (;;) {
    std::size_t nth, waiting;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || filled_ - returned_ < kBuffers; });
      if (quit_) return;
      nth = filled_;
      waiting = filled_ - taken_;
    }
    Buffer& b = buffers_[nth % kBuffers];
    b.got = read_(fd_, b.data(), size_);
    b.error = b.got < 0 ? errno : 0;
    // A run about to wait gets its buffer now, and takes its lines itself.
    const bool take = when_ == TakeLines::when_ahead ? waiting >= kTakeAhead
                      : when_ == TakeLines::every    ? true
                                                     : nth % 2 == 1;
    b.mapped = map_buffer(b, take);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++filled_;
    }
    changed_.notify_all();
    if (b.got <= 0) return;  // the end of the file, or of what can be read of it
  }
}

// An exception leaving the thread would end the program: the vectors of a buffer's map
// grow as its lines need, and a process short of memory must still print its labels.
bool ReadAhead::map_buffer(Buffer& b, bool take) noexcept {
  try {
    find_lines(b, take);
    return true;
  } catch (...) {
    b.found.lines.clear();
    b.found.taken.clear();
    return false;
  }
}

void ReadAhead::find_lines(Buffer& b, bool take) {
  plain::FoundLines& found = b.found;
  found.lines.clear();
  found.taken.clear();
  const auto n = static_cast<std::size_t>(b.got > 0 ? b.got : 0);
  plain::map_controls(b.data(), n, found.controls);
  if (taker_ && take) return take_lines(b, n);
  // Each line's cuts are scanned straight into their place: copying a few cuts a line
  // would cost a call each time. The cuts keep the room they grew to from buffer to buffer.
  std::vector<uint16_t>& cuts = found.cuts;
  const std::size_t most = scan_ ? scan_->most : 0, block = plain::FoundLines::kCutBlock;
  std::size_t used = 0;
  plain::Line line;
  for (std::size_t at = 0; scan_ && at < n; at += line.taken) {
    if (cuts.size() < used + most + block) cuts.resize(2 * (used + most + block));
    if (!plain::scan_line(b.data() + at, n - at, scan_->max, scan_->sep, cuts.data() + used, most,
                          line))
      break;
    found.lines.push_back({at, used, line});
    used += line.count;
  }
  if (cuts.size() < used + block) cuts.resize(used + block);
}

// The lines of the n bytes of b's data that the taker takes, each where it starts: after
// a line it leaves, the next is tried after that line's line feed, as the run most
// likely goes on there (a run that goes on elsewhere passes over the lines it missed).
void ReadAhead::take_lines(Buffer& b, std::size_t n) {
  plain::FoundLines& found = b.found;
  found.text.clear();
  std::vector<uint16_t>& cuts = found.cuts;
  const std::size_t most = taker_->scan().most, block = plain::FoundLines::kCutBlock;
  std::size_t used = 0;
  for (std::size_t at = 0; at < n;) {
    if (cuts.size() < used + most + block) cuts.resize(2 * (used + most + block));
    const auto* p = reinterpret_cast<const char*>(b.data()) + at;
    Reader::Cuts line_cuts{cuts.data() + used, most};
    long note = 0;
    if (const std::size_t bytes = taker_->take({p, n - at}, line_, line_cuts, note)) {
      found.taken.push_back(
          {at, used, found.text.size(), line_.size(), bytes, line_cuts.count, note});
      found.text.insert(found.text.end(), line_.c_str(), line_.c_str() + line_.size());
      used += line_cuts.count;
      at += bytes;
      continue;
    }
    const void* lf = std::memchr(p, '\n', n - at);
    if (!lf) break;
    at = static_cast<std::size_t>(static_cast<const char*>(lf) - p) + at + 1;
  }
  found.text.resize(found.text.size() + plain::FoundLines::kTextSlack);
  if (cuts.size() < used + block) cuts.resize(used + block);
}

}  // namespace textfile
