// Runs a fuzz target over files instead of under libFuzzer: each argument is a file or a
// folder of files (read in name order), each file one input. ctest runs every target this
// way over its seed corpus and its past findings, so a fixed finding stays fixed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& arg) {
  std::vector<std::filesystem::path> found;
  if (std::filesystem::is_directory(arg)) {
    for (auto& e : std::filesystem::directory_iterator(arg))
      if (e.is_regular_file()) found.push_back(e.path());
    std::sort(found.begin(), found.end());
  } else if (std::filesystem::exists(arg)) {
    found.push_back(arg);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::size_t count = 0;
  for (int a = 1; a < argc; ++a) {
    for (const auto& file : inputs_of(argv[a])) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      std::fprintf(stderr, "replay %s (%zu bytes)\n", file.c_str(), bytes.size());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++count;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", count);
  // A replay that found nothing to run proves nothing: its corpus has gone missing.
  return count > 0 ? 0 : 1;
}
