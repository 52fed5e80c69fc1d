#pragma once
// The one way the tests read a whole file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace testsupport {

/// The whole content of the file at path, byte for byte; none when it cannot be opened.
inline std::optional<std::string> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The same, "" when the file cannot be opened.
inline std::string slurp(const std::filesystem::path& path) {
  return file_bytes(path).value_or("");
}

}  // namespace testsupport
