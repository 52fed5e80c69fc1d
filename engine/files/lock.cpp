#include "engine/files/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/files/faults.h"
#include "engine/files/paths.h"

namespace textfile {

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

}  // namespace textfile
