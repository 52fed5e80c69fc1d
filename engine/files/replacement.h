#pragma once
// A file the user keeps (formats.txt, a settings file) is rewritten whole or not at all:
// a full disk, an I/O error or a crash on the way never leaves it empty or half written,
// and no new file is left beside it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/files/lock.h"
#include "engine/files/writer.h"

namespace textfile {

/// Rewrites a file whole or not at all: the text goes to a new file beside it, which
/// takes the old file's owner, group and permissions (as far as this program may give
/// them) and is renamed over it by commit. Until then, and whenever anything fails, the
/// old file stays exactly as it was. A device, pipe or socket is not a file that can be
/// replaced: it is written in place.
class Replacement {
 public:
  /// Starts the rewrite of path; null when the new file cannot be made (errno set). With
  /// the Lock of path held, no other rewrite of it can be under way: the new files that
  /// rewrites killed on the way left beside it are removed first.
  static std::unique_ptr<Replacement> begin(const std::string& path, const Lock* held = nullptr);
  /// Abandons the rewrite unless it was committed: the new file is removed.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  /// Writes s in text mode; false once anything has failed.
  bool write(std::string_view s);
  /// Flushes, syncs and closes the new file, renames it over the old one and syncs the
  /// folder; false (and the old file untouched) when any step fails.
  bool commit();

 private:
  Replacement(std::unique_ptr<Writer> out, std::string target, std::string temp)
      : out_(std::move(out)), target_(std::move(target)), temp_(std::move(temp)) {}
  std::unique_ptr<Writer> out_;
  std::string target_, temp_;
  bool committed_ = false;
};

}  // namespace textfile
