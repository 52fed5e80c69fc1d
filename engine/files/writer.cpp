#include "engine/files/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/files/background_write.h"
#include "engine/files/faults.h"

namespace textfile {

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

}  // namespace textfile
