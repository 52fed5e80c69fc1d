// Printer control strings as typed or stored: any text must decode without reading past
// its end, into no more bytes than it has, with no zero byte inside; and the raw text
// written for the decoded bytes (a delimiter saved with -e) decodes to them again.
#include <cstdint>
#include <string_view>

#include "engine/job/control.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  auto decoded = char_to_spec(raw);
  std::string_view text = raw.substr(0, raw.find('\0'));
  if (text.empty() != !decoded) fuzz::fail("an empty text must give no string, and only it");
  if (!decoded) return 0;
  if (decoded->size() > text.size()) fuzz::fail("decoded string longer than its raw text");
  if (decoded->find('\0') != std::string::npos) fuzz::fail("zero byte inside a decoded string");
  // Without a backslash the text comes back as it is.
  if (text.find('\\') == std::string_view::npos && *decoded != text)
    fuzz::fail("a text without escapes must come back unchanged");
  // (An empty string, from an escape of zero first, has the empty text, which is no string.)
  if (char_to_spec(spec_to_char(*decoded)).value_or("") != *decoded)
    fuzz::fail("the raw text written for bytes must decode to them");
  return 0;
}
