#pragma once
// Several programs may rewrite one formats file at the same time: each rewrite holds its
// lock from its reading of the file to its replacement, so that none writes a table that
// another has outdated.
#include <memory>
#include <string>

namespace textfile {

/// An exclusive advisory lock on a file that several programs rewrite, held on a lock file
/// beside it (its name and ".lock"). The lock file is never renamed or removed, so every
/// program locks the same one; the system drops the lock when its holder ends, however it
/// ends, so a crash never leaves the file locked.
class Lock {
 public:
  /// Opens (creating it when needed) the lock file of path; null when it cannot be
  /// opened (errno set). The lock is not taken yet.
  static std::unique_ptr<Lock> open(const std::string& path);
  /// Releases the lock.
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  /// Waits until this program holds the lock; false when it cannot be had (errno set).
  bool acquire();

 private:
  explicit Lock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace textfile
