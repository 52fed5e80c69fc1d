#pragma once
// A folder of its own for one test, removed with everything in it afterwards.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_bytes.h"

namespace testsupport {

/// A fresh folder under the system's temporary folder, removed when it goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavu-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    ::chmod(path_.c_str(), 0700);  // a test may have made it read-only
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// The folder itself.
  const std::string& path() const { return path_; }
  /// The path of a file in the folder.
  std::string path(const std::string& name) const { return path_ + "/" + name; }
  /// The same as path(name).
  std::string operator/(const std::string& name) const { return path(name); }
  /// Writes bytes to a file of the folder (emptied first); returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  /// The whole content of a file of the folder, byte for byte ("" when there is none).
  std::string read(const std::string& name) const { return slurp(path(name)); }
  /// Whether the folder holds name.
  bool has(const std::string& name) const { return std::filesystem::exists(path(name)); }

 private:
  std::string path_;
};

}  // namespace testsupport
