/*
 * Gives a fuzz target scratch files and cuts its input into values. Paths lie in one folder, made
 * on the first request and removed when the process exits normally. The reader moves one position
 * forward over bytes it does not own, so the views it returns are valid only while the input is.
 */
#include "fuzz/support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

const std::string& work_dir() {
  // Never destroyed, so that the clean-up at exit can still name it.
  static const std::string* dir = [] {
    // scripts/fuzz names a folder of its own, which it removes however the targets end:
    // a finding aborts them before any clean-up at exit.
    std::string base = "/tmp";
    if (const char* given = std::getenv("TAVU_FUZZ_DIR"); given && *given)
      base = given;
    else if (::access("/dev/shm", W_OK) == 0)
      base = "/dev/shm";  // no disk I/O per input
    auto* made = new std::string(base + "/tavu_fuzz_XXXXXX");
    // mkdtemp writes the final name over the X's in the string's own buffer.
    if (!::mkdtemp(made->data())) fail("cannot make a work folder");
    // The handler reads dir only at exit, once the initialiser has stored it; the error code keeps
    // a failed removal from throwing there.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return made;
  }();
  return *dir;
}

std::string work_path(const std::string& name) {
  return work_dir() + "/" + name;
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  // Opening at the end makes tellg give the size, hence the seek back before reading.
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

uint8_t Bytes::byte() {
  return at_ < text_.size() ? static_cast<uint8_t>(text_[at_++]) : 0;
}

int16_t Bytes::int16() {
  // Separate statements fix the order: 0x34 then 0x12 gives 0x1234, and a lone last 0x34 gives
  // 0x0034.
  unsigned lo = byte();
  unsigned hi = byte();
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

std::string_view Bytes::take(std::size_t n) {
  // rest() does not advance, so the position moves by what was really taken and cannot pass the
  // end.
  std::string_view part = rest().substr(0, n);
  at_ += part.size();
  return part;
}

std::string_view Bytes::until(char end) {
  std::string_view left = rest();
  std::size_t n = left.find(end);
  if (n == std::string_view::npos) {
    at_ = text_.size();
    return left;
  }
  at_ += n + 1;
  return left.substr(0, n);
}

std::string_view Bytes::rest() {
  return text_.substr(at_ < text_.size() ? at_ : text_.size());
}

}  // namespace fuzz
