#include "engine/files/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "engine/files/background_write.h"
#include "engine/files/line_taker.h"
#include "engine/files/plain_line.h"
#include "engine/files/read_ahead.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textfile {

namespace {

constexpr int kEndOfData = 26;  // DOS text mode stops reading at Ctrl-Z

// Atomic: the writes of a big output are made from a second thread.
std::atomic<long> fault_countdown = 0;
std::atomic<bool> fault_sticky = false;
std::atomic<bool> fault_fired = false;

bool read_ahead_on = true;
TakeLines take_lines_when = TakeLines::when_ahead;

// Every system call below asks this first, so a test can make any one of them fail.
bool injected_failure() {
  if (fault_fired && fault_sticky) return errno = EIO, true;
  if (fault_countdown > 0 && --fault_countdown == 0) {
    fault_fired = true;
    return errno = EIO, true;
  }
  return false;
}

int sys_open(const char* path, int flags, mode_t mode = 0666) {
  if (injected_failure()) return -1;
  int fd;
  // No open waits for anything: a FIFO with no program at its other end (a print queue
  // not started) fails at once as an output and opens at once as an input, and a line
  // without carrier does not hold the program. Once open, reads and writes wait as usual.
  do fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, mode);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

ssize_t sys_read(int fd, void* buf, std::size_t n) {
  if (injected_failure()) return -1;
  ssize_t got;
  do got = ::read(fd, buf, n);
  while (got < 0 && errno == EINTR);
  return got;
}

bool sys_write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    if (injected_failure()) return false;
    ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool sys_close(int fd) {
  bool injected = injected_failure();
  int saved = errno;
  bool ok = ::close(fd) == 0;  // closed in any case, so no descriptor leaks
  if (injected) errno = saved;
  return ok && !injected;
}

bool sys_fsync(int fd) {
  if (injected_failure()) return false;
  // A device such as a printer or /dev/null cannot be synced; that loses nothing.
  return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// How many of the n bytes at p are taken as they are: in text mode a carriage return
// and the end-of-data byte need a look, and a line read stops at a line feed.
#if defined(__SSE2__)
// One pass of 16 bytes at a time for every byte looked for; the read buffer's slack lets
// the last block be loaded whole.
std::size_t plain_run(const unsigned char* p, std::size_t n, Mode mode, bool line) {
  const bool text = mode == Mode::text;
  if (!text && !line) return n;
  const __m128i cr = _mm_set1_epi8('\r'), end = _mm_set1_epi8(kEndOfData);
  const __m128i lf = line ? _mm_set1_epi8('\n') : cr;
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hit = _mm_cmpeq_epi8(b, lf);
    if (text) hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, end)));
    if (const auto m = static_cast<unsigned>(_mm_movemask_epi8(hit)))
      return std::min(n, i + static_cast<unsigned>(__builtin_ctz(m)));
  }
  return n;
}
#else
std::size_t plain_run(const unsigned char* p, std::size_t n, Mode mode, bool line) {
  // Each search is cut short by the one before, and memchr outruns a loop over bytes.
  auto before = [p, &n](unsigned char c) {
    if (const void* at = std::memchr(p, c, n))
      n = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - p);
  };
  if (line) before('\n');
  if (mode == Mode::text) {
    before('\r');
    before(kEndOfData);
  }
  return n;
}

#endif

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// The file a path names, links followed, so that every program reaching it by another
// spelling rewrites (and locks) the same file; the path itself when it names none yet.
std::string resolved(const std::string& path) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  return target;
}

// A rewrite's new file: the target's name and this, the Xs chosen by mkostemp.
constexpr std::string_view kTempSuffix = ".tmpXXXXXX";

// Removes the new files that rewrites of target left when they were killed on the way.
void remove_leftovers(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string prefix = name_of(target) + std::string(kTempSuffix.substr(0, 4));
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    const std::string path = folder + "/" + std::string(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// Gives the new file the old one's owner and group where this program may: run by root,
// a user's file stays theirs; another user keeps at least the group when they are in it.
void keep_owner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  // Failing the group too, the new file is simply this user's, as any file they make.
  [[maybe_unused]] int group_kept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

std::optional<FileId> regular_id(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{st.st_dev, st.st_ino, ""};
}

}  // namespace

std::optional<FileId> file_id(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return regular_id(st);
  if (errno != ENOENT) return std::nullopt;
  const std::string name = name_of(path);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (::stat(folder_of(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FileId{st.st_dev, st.st_ino, name};
}

void inject_fault(long nth, bool sticky) {
  fault_countdown = nth;
  fault_sticky = sticky;
  fault_fired = false;
}

void clear_faults() {
  inject_fault(0, false);
}

bool fault_injected() {
  return fault_fired;
}

void set_read_ahead(bool on) {
  read_ahead_on = on;
}

void take_lines(TakeLines when) {
  take_lines_when = when;
}

bool writable(const std::string& path) {
  if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
  return ::access(folder_of(path).c_str(), W_OK) == 0;
}

bool make_folders(const std::string& folder) {
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    std::string part = folder.substr(0, at);
    if (injected_failure()) return false;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) return true;
  }
}

// ---- Reader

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
  struct stat st;
  if (::fstat(fd_, &st) != 0) return std::nullopt;
  return regular_id(st);
}

// A regular file opened to be read only, that the last read did not reach the end of:
// the rest is read ahead. Settings files and most layouts fit in one buffer and start no
// thread.
bool Reader::may_read_ahead() const {
  struct stat st;
  // A test counting file operations has them made in order, on one thread.
  const bool counting = fault_countdown > 0 || fault_fired;
  return read_ahead_on && !counting && full_read_ && !writable_ && ::fstat(fd_, &st) == 0 &&
         S_ISREG(st.st_mode);
}

bool Reader::fill() {
  if (ended_) return false;
  if (!ahead_ && may_read_ahead()) {
    try {
      ahead_ = std::make_unique<ReadAhead>(fd_, sys_read, kSize, kSlack, scan_, taker_.get(),
                                           take_lines_when);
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
  found_ = b.mapped ? &b.found : nullptr;
  found_usable_ = found_ && scan_ && ahead_->scan() == scan_;
  found_base_ = carry;
  found_next_ = taken_next_ = 0;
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

// The line at pos_ as the read-ahead found it, when it did, for the same max, sep and
// most.
inline bool Reader::take_found_line(std::size_t max, char sep, const Cuts& cuts,
                                    plain::Line& line) {
  // A carriage return carried in front of the data starts no line found.
  if (!found_usable_ || pos_ < found_base_ || *scan_ != plain::Scan{max, sep, cuts.most})
    return false;
  const auto& lines = found_->lines;
  const std::size_t at = pos_ - found_base_;
  // Lines that went the plain way are passed over.
  while (found_next_ < lines.size() && lines[found_next_].start < at) ++found_next_;
  if (found_next_ == lines.size() || lines[found_next_].start != at) return false;
  const plain::FoundLines::Found& f = lines[found_next_++];
  line = f.line;
  copy_cuts(found_->cuts.data() + f.cut_at, f.line.count, cuts);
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
  plain::Line line;
  if (!scan_) scan_ = plain::Scan{max, sep, cuts.most};
  if (!take_found_line(max, sep, cuts, line) &&
      !plain::scan_line(p, len_ - pos_, max, sep, cuts.at, cuts.most, line))
    return false;
  cuts.count = line.count;
  out.assign_padded(std::string_view(reinterpret_cast<const char*>(p), line.end));
  pos_ += line.taken;
  return true;
}

void Reader::take_lines_with(std::unique_ptr<LineTaker> taker) {
  if (taker_asked_) return;
  taker_asked_ = true;
  if (ahead_ || mode_ != Mode::text || !taker) return;
  taker_scan_ = taker->scan();
  taker_ = std::move(taker);
}

// The line where the reader stands when the taker took it further on than the next line
// taken: the lines before it went the run's own way, or were left to it.
bool Reader::taken_line_further(LIGNE& out, std::size_t max, char sep, Cuts& cuts, long& note) {
  if (!found_ || pos_ < found_base_ || taker_scan_ != plain::Scan{max, sep, cuts.most})
    return false;
  const auto& taken = found_->taken;
  const std::size_t at = pos_ - found_base_;
  while (taken_next_ < taken.size() && taken[taken_next_].start < at) ++taken_next_;
  if (taken_next_ == taken.size() || taken[taken_next_].start != at) return false;
  take_taken(taken[taken_next_], out, cuts, note);
  return true;
}

std::string_view Reader::plain_ahead_scanned(std::size_t n) {
  if (pos_ == len_ && !fill()) return {};
  const unsigned char* p = buf_ + pos_;
  const std::size_t scan = std::min(n, len_ - pos_);
  // A buffer read ahead comes with its control bytes mapped (a carriage return carried
  // in front of it is one).
  if (found_ && pos_ >= found_base_)
    return {reinterpret_cast<const char*>(p),
            std::min(scan, found_->plain_from(pos_ - found_base_))};
  // Two blocks at a time, the last running on into the buffer's slack: a record is a few
  // dozen bytes.
  std::size_t plain = scan;
  for (std::size_t block = 0; block < scan; block += 32)
    if (const uint32_t control = plain::control_bits(p + block)) {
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
    found_ = nullptr;
    found_usable_ = false;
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

// ---- Writer

std::unique_ptr<Writer> Writer::create(const std::string& path, Mode mode) {
  int fd = sys_open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Writer>(new Writer(fd, mode));
}

std::unique_ptr<Writer> Writer::adopt(int fd, Mode mode, std::function<int()> finish,
                                      std::function<void()> stop) {
  std::unique_ptr<Writer> out(new Writer(fd, mode));
  out->finish_ = std::move(finish);
  out->stop_ = std::move(stop);
  return out;
}

Writer::Writer(int fd, Mode mode)
    : fd_(fd), mode_(mode), filling_(new char[kSize]), buf_(filling_.get()) {}

Writer::~Writer() {
  background_.reset();  // its write ends before the descriptor goes
  if (fd_ >= 0) ::close(fd_);
  finish();
}

int Writer::finish() {
  auto f = std::move(finish_);
  finish_ = nullptr;
  return f ? f() : 0;
}

bool Writer::fail(int err) {
  if (error_ == 0) error_ = err ? err : EIO;
  return false;
}

bool Writer::flush() {
  if (error_) return false;
  if (background_)
    if (int err = background_->wait()) return fail(err);
  if (len_ > 0 && !sys_write_all(fd_, buf_, len_)) return fail(errno);
  len_ = 0;
  return true;
}

bool Writer::make_room() {
  if (error_) return false;
  // Most outputs never fill a buffer: only a big job starts the second thread.
  if (!background_ && ++buffers_alone_ < kBuffersAlone) return flush();
  if (!background_) {
    try {
      sending_.reset(new char[kSize]);
      background_ = std::make_unique<BackgroundWrite>(fd_, sys_write_all);
    } catch (const std::exception&) {
      return flush();  // no thread to be had: the writes are made here, as they come
    }
  } else if (int err = background_->wait()) {
    return fail(err);
  }
  background_->start(buf_, len_);
  std::swap(filling_, sending_);
  buf_ = filling_.get();
  len_ = 0;
  return true;
}

bool Writer::write(std::string_view s) {
  if (error_) return false;
  while (!s.empty()) {
    if (len_ + 2 > kSize && !make_room()) return false;
    // The bytes up to the next line feed go into the buffer at once: the printing run
    // sends every label through here.
    std::size_t run = std::min(s.size(), kSize - 1 - len_);
    if (mode_ == Mode::text)
      if (const void* lf = std::memchr(s.data(), '\n', run))
        run = static_cast<std::size_t>(static_cast<const char*>(lf) - s.data());
    std::memcpy(buf_ + len_, s.data(), run);
    len_ += run;
    s.remove_prefix(run);
    if (!s.empty() && s[0] == '\n' && mode_ == Mode::text) {
      // The bytes before it may have filled the buffer to its last byte.
      if (len_ + 2 > kSize && !make_room()) return false;
      buf_[len_++] = '\r';
      buf_[len_++] = '\n';
      s.remove_prefix(1);
    }
  }
  return true;
}

bool Writer::write_line(std::string_view s) {
  if (!write(s)) return false;
  if (len_ + 2 > kSize && !make_room()) return false;
  if (mode_ == Mode::text) buf_[len_++] = '\r';
  buf_[len_++] = '\n';
  return true;
}

bool Writer::write_plain_line(std::string_view s) {
  if (error_) return false;
  // Every row line of the printing run comes here; one that fits is copied whole.
  if (len_ + s.size() + 2 > kSize) return write_line(s);
  std::memcpy(buf_ + len_, s.data(), s.size());
  len_ += s.size();
  if (mode_ == Mode::text) buf_[len_++] = '\r';
  buf_[len_++] = '\n';
  return true;
}

bool Writer::write_bytes(std::string_view s) {
  if (error_) return false;
  if (s.empty()) return true;  // a row of no lines may have no bytes at all
  while (s.size() > kSize - len_) {
    const std::size_t part = kSize - len_;
    std::memcpy(buf_ + len_, s.data(), part);
    len_ += part;
    s.remove_prefix(part);
    if (!make_room()) return false;
  }
  std::memcpy(buf_ + len_, s.data(), s.size());
  len_ += s.size();
  return true;
}

bool Writer::close() {
  if (fd_ < 0) return error_ == 0;
  bool ok = flush();
  int fd = fd_;
  fd_ = -1;
  if (!sys_close(fd)) ok = fail(errno);
  if (int err = finish()) ok = fail(err);
  if (!ok) errno = error_;
  return ok;
}

void Writer::abandon() {
  if (fd_ < 0) return;
  const int saved = errno;
  if (stop_) {
    // Stopped first, its reader leaves any write under way to fail at once.
    stop_();
    background_.reset();
    len_ = 0;
  } else {
    flush();
  }
  sys_close(fd_);
  fd_ = -1;
  finish();
  errno = saved;
}

bool Writer::unlinked() const {
  struct stat st;
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0;
}

// ---- Lock

std::unique_ptr<Lock> Lock::open(const std::string& path) {
  const std::string name = resolved(path) + ".lock";
  // The lock is taken on a descriptor open for reading, so a lock file readable by all
  // lets every user who may rewrite the file take it, whatever the umask of its maker.
  int fd = sys_open(name.c_str(), O_RDONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0)
    ::fchmod(fd, 0644);
  else if (errno == EEXIST)
    fd = sys_open(name.c_str(), O_RDONLY);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Lock>(new Lock(fd));
}

Lock::~Lock() {
  ::close(fd_);
}

bool Lock::acquire() {
  if (injected_failure()) return false;
  int r;
  do r = ::flock(fd_, LOCK_EX);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// ---- Replacement

std::unique_ptr<Replacement> Replacement::begin(const std::string& path, const Lock* held) {
  // Write beside the real file, so the rename stays on one file system; a link is
  // followed, so that the file it points to is the one rewritten.
  const std::string target = resolved(path);
  // A file its owner made read-only is not replaced behind their back, even though
  // the folder would allow the rename.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return nullptr;
  // A device, a pipe or a socket is written where it stands: a file renamed over it
  // would replace the node itself (run as root, /dev/null for the whole system).
  struct stat node;
  if (::stat(target.c_str(), &node) == 0 && !S_ISREG(node.st_mode)) {
    auto out = Writer::create(target, Mode::text);
    if (!out) return nullptr;
    return std::unique_ptr<Replacement>(new Replacement(std::move(out), target, ""));
  }
  if (held) remove_leftovers(target);
  std::string temp = target + std::string(kTempSuffix);
  if (injected_failure()) return nullptr;
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  mode_t perms;
  if (::stat(target.c_str(), &st) == 0) {
    keep_owner(fd, st);  // before the permissions: a change of owner drops set-id bits
    perms = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    perms = 0666 & ~mask;
  }
  if (injected_failure() || ::fchmod(fd, perms) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return nullptr;
  }
  std::unique_ptr<Writer> out(new Writer(fd, Mode::text));
  return std::unique_ptr<Replacement>(new Replacement(std::move(out), target, temp));
}

Replacement::~Replacement() {
  if (!committed_) {
    out_.reset();
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
}

bool Replacement::write(std::string_view s) {
  return out_->write(s);
}

bool Replacement::commit() {
  if (!out_->write("") || !out_->flush()) return false;
  if (!sys_fsync(out_->fd_)) return false;
  if (!out_->close()) return false;
  if (temp_.empty()) return committed_ = true;  // written in place
  if (injected_failure() || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  committed_ = true;
  // The rename is only durable once the folder itself is on disk.
  int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace textfile
