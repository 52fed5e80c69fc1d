#include "engine/files/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/files/faults.h"
#include "engine/files/line_taker.h"
#include "engine/files/plain_line.h"
#include "engine/files/read_ahead.h"
#include "text/byte_class.h"

namespace textfile {

namespace {

constexpr int kEndOfData = 26;  // DOS text mode stops reading at Ctrl-Z

bool read_ahead_on = true;
TakeLines take_lines_when = TakeLines::when_ahead;

// How many of the n bytes at p are taken as they are: in text mode a carriage return
// and the end-of-data byte need a look, and a line read stops at a line feed. A block at
// a time; the read buffer's slack lets the last one be loaded whole.
std::size_t plain_run(const unsigned char* p, std::size_t n, Mode mode, bool line) {
  const bool text = mode == Mode::text;
  if (!text && !line) return n;
  for (std::size_t i = 0; i < n; i += 16) {
    const byte_class::Block<byte_class::Vec16> b(p + i);
    const uint32_t hit =
        text ? (line ? b.text_stops() : b.any_of<'\r', kEndOfData>()) : b.equal('\n');
    if (hit) return std::min(n, i + static_cast<std::size_t>(std::countr_zero(hit)));
  }
  return n;
}

}  // namespace

void set_read_ahead(bool on) {
  read_ahead_on = on;
}

void take_lines(TakeLines when) {
  take_lines_when = when;
}

std::unique_ptr<Reader> Reader::open(const std::string& path, Mode mode, bool writable) {
  int fd = sys_open(path.c_str(), writable ? O_RDWR : O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return std::unique_ptr<Reader>(new Reader(fd, mode, writable));
}

Reader::Reader(int fd, Mode mode, bool writable) : fd_(fd), mode_(mode), writable_(writable) {}

Reader::~Reader() {
  ahead_.reset();  // its read ends before the descriptor goes
  ::close(fd_);
}

std::optional<FileId> Reader::id() const {
  return open_file_id(fd_);
}

// A regular file opened to be read only, that the last read did not reach the end of:
// the rest is read ahead. Settings files and most layouts fit in one buffer and start no
// thread.
bool Reader::may_read_ahead() const {
  struct stat st;
  // A test counting file operations has them made in order, on one thread.
  return read_ahead_on && !counting_faults() && full_read_ && !writable_ &&
         ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

bool Reader::fill() {
  if (ended_) return false;
  if (!ahead_ && may_read_ahead()) {
    try {
      ahead_ = std::make_unique<ReadAhead>(fd_, sys_read, kSize, kSlack, index_.scan(),
                                           index_.taker(), take_lines_when);
    } catch (const std::exception&) {
      full_read_ = false;  // no thread to be had: the reads are made here, as they come
    }
  }
  if (ahead_) return fill_ahead(false);
  ++refills_;
  ssize_t got = sys_read(fd_, own_, kSize);
  if (got <= 0) {
    ended_ = true;
    failed_ = got < 0;
    return false;
  }
  full_read_ = static_cast<std::size_t>(got) == kSize;
  pos_ = 0;
  len_ = static_cast<std::size_t>(got);
  std::memset(own_ + len_, 0, kSlack);
  return true;
}

// The next buffer read ahead; carry_cr keeps the carriage return that ends the buffer
// before it in front of its data.
bool Reader::fill_ahead(bool carry_cr) {
  ReadAhead::Buffer& b = ahead_->next();
  ++refills_;
  const std::size_t carry = carry_cr ? 1 : 0;
  buf_ = b.data() - carry;
  if (carry_cr) buf_[0] = '\r';
  index_.enter(b.mapped ? &b.found : nullptr, carry, ahead_->scan());
  pos_ = 0;
  len_ = carry + static_cast<std::size_t>(b.got > 0 ? b.got : 0);
  if (b.got <= 0) {
    ended_ = true;
    failed_ = b.got < 0;
    if (failed_) errno = b.error;
    return false;
  }
  return true;
}

int Reader::get() {
  if (pos_ == len_ && !fill()) return -1;
  int c = buf_[pos_++];
  if (mode_ == Mode::binary) return c;
  if (c == kEndOfData) {
    ended_ = true;
    pos_ = len_ = 0;
    return -1;
  }
  if (c == '\r') {
    // CR LF is one line end; a CR on its own is data.
    if (pos_ == len_ && !fill()) return c;
    if (buf_[pos_] == '\n') {
      ++pos_;
      return '\n';
    }
  }
  return c;
}

bool Reader::read_line(std::string& out, std::size_t max) {
  out.clear();
  while (out.size() < max) {
    int c = get();
    if (c < 0) break;
    out.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (out.empty()) return false;
  if (auto z = out.find('\0'); z != std::string::npos) out.resize(z);
  return true;
}

// The one loop of every line read; in line in each, as it runs once per record.
[[gnu::always_inline]] inline std::size_t Reader::line_into(char* line, std::size_t max) {
  std::size_t n = 0;
  while (n < max) {
    if (pos_ == len_ && !fill()) break;
    // Whole runs of ordinary bytes are copied at once.
    std::size_t run = plain_run(buf_ + pos_, std::min(len_ - pos_, max - n), mode_, true);
    std::memcpy(line + n, buf_ + pos_, run);
    n += run;
    pos_ += run;
    if (n == max || pos_ == len_) continue;
    int c = get();
    if (c < 0) break;
    line[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return n;
}

std::size_t Reader::read_line(LIGNE& out, std::size_t max) {
  // Read straight into the line, never more than it can hold (or the rest of the line
  // would be lost); resync then ends it at its first zero byte.
  std::size_t n = line_into(out.data(), std::min(max, LIGNE::limit()));
  out.data()[n] = 0;
  out.resync();
  return n;
}

std::size_t Reader::read_line(char* line, std::size_t max) {
  return line_into(line, max);
}

bool Reader::take_line_scanned(LIGNE& out, std::size_t max, char sep, Cuts& cuts) {
  if (mode_ != Mode::text || sep == '\n' || sep == '\r' || sep == kEndOfData || sep == 0)
    return false;
  // An empty buffer is filled as the plain way would fill it.
  if (pos_ == len_ && !fill()) return false;
  const unsigned char* p = buf_ + pos_;
  const plain::Scan scan{max, sep, cuts.most};
  index_.ask(scan);
  plain::Line line;
  if (const plain::Line* found = index_.take_found(pos_, scan, cuts))
    line = *found;
  else if (plain::scan_line(p, len_ - pos_, max, sep, cuts.at, cuts.most, line))
    cuts.count = line.count;
  else
    return false;
  out.assign_padded(std::string_view(reinterpret_cast<const char*>(p), line.end));
  pos_ += line.taken;
  return true;
}

void Reader::take_lines_with(std::unique_ptr<LineTaker> taker) {
  index_.take_lines_with(std::move(taker), !ahead_ && mode_ == Mode::text);
}

// The line where the reader stands when the taker took it further on than the next line
// taken: the lines before it went the run's own way, or were left to it.
bool Reader::taken_line_further(LIGNE& out, std::size_t max, char sep, Cuts& cuts, long& note) {
  const std::size_t bytes = index_.take_taken(pos_, {max, sep, cuts.most}, out, cuts, note);
  pos_ += bytes;
  return bytes > 0;
}

std::string_view Reader::plain_ahead_scanned(std::size_t n) {
  if (pos_ == len_ && !fill()) return {};
  const unsigned char* p = buf_ + pos_;
  const std::size_t scan = std::min(n, len_ - pos_);
  // A buffer read ahead comes with its control bytes mapped (a carriage return carried
  // in front of it is one).
  if (index_.maps(pos_))
    return {reinterpret_cast<const char*>(p), std::min(scan, index_.plain_from(pos_))};
  // Two blocks at a time, the last running on into the buffer's slack: a record is a few
  // dozen bytes.
  std::size_t plain = scan;
  for (std::size_t block = 0; block < scan; block += 32)
    if (const uint32_t control = byte_class::Block<byte_class::Vec32>(p + block).controls()) {
      plain = std::min(scan, block + static_cast<unsigned>(__builtin_ctz(control)));
      break;
    }
  return {reinterpret_cast<const char*>(p), plain};
}

bool Reader::skip(std::string_view prefix) {
  if (pos_ == len_ && !fill()) return false;
  if (len_ - pos_ < prefix.size() || std::memcmp(buf_ + pos_, prefix.data(), prefix.size()) != 0)
    return false;
  pos_ += prefix.size();
  return true;
}

bool Reader::take_line_end_at_edge() {
  if (pos_ == len_ && !fill()) return false;
  if (buf_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  if (mode_ == Mode::binary || buf_[pos_] != '\r') return false;
  // A carriage return is a line end only with the line feed after it, which may still
  // be in the file: keep the CR at the front and read on behind it.
  if (pos_ + 1 == len_ && !ended_ && ahead_) {
    fill_ahead(true);
  } else if (pos_ + 1 == len_ && !ended_) {
    ++refills_;
    buf_[0] = '\r';
    ssize_t got = sys_read(fd_, buf_ + 1, kSize - 1);
    pos_ = 0;
    len_ = 1 + static_cast<std::size_t>(got > 0 ? got : 0);
    std::memset(buf_ + len_, 0, kSlack);
    if (got <= 0) {
      ended_ = true;
      failed_ = got < 0;
    }
  }
  if (pos_ + 1 < len_ && buf_[pos_ + 1] == '\n') {
    pos_ += 2;
    return true;
  }
  return false;
}

std::size_t Reader::read(char* buf, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    if (pos_ == len_ && !fill()) break;
    std::size_t run = plain_run(buf_ + pos_, std::min(len_ - pos_, n - got), mode_, false);
    if (run > 0) {
      std::memcpy(buf + got, buf_ + pos_, run);
      got += run;
      pos_ += run;
      if (got == n || pos_ == len_) continue;
    }
    // A line end within the buffer, as most records of text end, is taken here.
    if (mode_ == Mode::text && buf_[pos_] == '\r' && pos_ + 1 < len_ && buf_[pos_ + 1] == '\n') {
      buf[got++] = '\n';
      pos_ += 2;
      continue;
    }
    int c = get();
    if (c < 0) break;
    buf[got++] = static_cast<char>(c);
  }
  return got;
}

bool Reader::rewind() {
  if (injected_failure()) return false;
  ++refills_;
  const bool read_ahead_stopped = ahead_ != nullptr;
  if (ahead_) {
    // Its reads moved the file on, and what it read ahead goes with it.
    ahead_.reset();
    index_.leave();
    buf_ = own_;
    pos_ = len_ = 0;
    full_read_ = false;
  }
  if (::lseek(fd_, 0, SEEK_SET) != 0) {
    // What was read ahead is gone: the data cannot go on from where it stood.
    if (read_ahead_stopped) ended_ = failed_ = true;
    return false;
  }
  ended_ = failed_ = false;
  pos_ = len_ = 0;
  return true;
}

}  // namespace textfile
