#include "engine/files/replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "engine/files/faults.h"
#include "engine/files/paths.h"

namespace textfile {

namespace {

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

}  // namespace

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
