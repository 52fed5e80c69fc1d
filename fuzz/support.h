#pragma once
// What every fuzz target shares: a folder of its own for the files it writes, and a
// small reader that cuts the fuzzer's bytes into the values a target needs. (The
// programs' own chatter on standard output and error is kept off the fuzzer's log by
// scripts/fuzz, with libFuzzer's -close_fd_mask.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

/// A folder private to this process (made on first use), so that parallel fuzzing
/// jobs never share files.
const std::string& work_dir();

/// The path of name inside work_dir().
std::string work_path(const std::string& name);

/// Writes bytes to path as they are, replacing the file.
void write_file(const std::string& path, std::string_view bytes);

/// The bytes of path; empty when it cannot be read.
std::string read_file(const std::string& path);

/// Stops the process with a message when a property of the code under test fails, so
/// the fuzzer keeps the input as a finding.
[[noreturn]] void fail(const char* what);

/// Cuts the fuzzer's bytes into values, front to back; past the end it gives zeros and
/// empty texts.
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
  /// The next byte.
  uint8_t byte();
  /// The next two bytes as a little-endian 16-bit number.
  int16_t int16();
  /// The next n bytes (fewer at the end).
  std::string_view take(std::size_t n);
  /// The text up to the next byte `end` (which is consumed), or the rest.
  std::string_view until(char end);
  /// Whatever has not been taken yet.
  std::string_view rest();

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
