// The printing run's fast way against its plain way: the same job, printed from scratch
// each way, taking bytes as they come and then with an encoding, must end the same way,
// count the same labels and print the same bytes.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz/run_job.h"
#include "fuzz/support.h"

namespace {

constexpr const char* kCodages[] = {"octets", "utf8:cp850", "latin1:utf8", "cp1252"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view job(reinterpret_cast<const char*>(data), size);
  const std::string octets = fuzzrun::fast_and_plain_differ(job, "octets");
  if (!octets.empty()) fuzz::fail(octets.c_str());
  const std::string coded =
      fuzzrun::fast_and_plain_differ(job, kCodages[size % std::size(kCodages)]);
  if (!coded.empty()) fuzz::fail(coded.c_str());
  return 0;
}
