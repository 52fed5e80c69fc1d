#include "engine/files/faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace textfile {

namespace {

// Atomic: the writes of a big output are made from a second thread.
std::atomic<long> fault_countdown = 0;
std::atomic<bool> fault_sticky = false;
std::atomic<bool> fault_fired = false;

}  // namespace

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

bool counting_faults() {
  return fault_countdown > 0 || fault_fired;
}

bool injected_failure() {
  if (fault_fired && fault_sticky) return errno = EIO, true;
  if (fault_countdown > 0 && --fault_countdown == 0) {
    fault_fired = true;
    return errno = EIO, true;
  }
  return false;
}

int sys_open(const char* path, int flags, mode_t mode) {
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

}  // namespace textfile
