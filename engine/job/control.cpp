#include "engine/job/control.h"

#include <cstdio>
#include <new>

#include "engine/core/edition.h"

namespace {

bool storage_fails_next = false;

// Storage for a decoded string; throws std::bad_alloc when there is none (or when a
// test asked for that).
void obtain_storage(std::string& out, std::size_t bytes) {
  if (storage_fails_next) {
    storage_fails_next = false;
    throw std::bad_alloc();
  }
  out.reserve(bytes);
}

// The three characters after a backslash give one byte, whatever they are: their codes
// are taken as they stand, without any check that they are digits.
char escape_value(unsigned char d1, unsigned char d2, unsigned char d3) {
  int value = (d1 - 48) * 100 + (d2 - 48) * 10 + (d3 - 48);
  return static_cast<char>(static_cast<unsigned char>(value & 0xFF));
}

std::string decode(std::string_view raw) {
  std::string out;
  obtain_storage(out, raw.size() + 1);
  for (std::size_t i = 0; i < raw.size();) {
    char c = raw[i];
    // A backslash too near the end for its three characters stands for itself, and
    // so do the characters after it: nothing past the end of the text is ever read.
    if (c == '\\' && raw.size() - i > 3) {
      c = escape_value(static_cast<unsigned char>(raw[i + 1]),
                       static_cast<unsigned char>(raw[i + 2]),
                       static_cast<unsigned char>(raw[i + 3]));
      i += 4;
    } else {
      ++i;
    }
    // Decoded strings are sent as zero-terminated text: a zero byte ends the string.
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

}  // namespace

void fail_next_control_storage() {
  storage_fails_next = true;
}

std::optional<std::string> char_to_spec(std::string_view raw) {
  // The raw text is a C text too: it ends at its first zero byte.
  if (auto z = raw.find('\0'); z != std::string_view::npos) raw = raw.substr(0, z);
  if (raw.empty()) return std::nullopt;
  try {
    return decode(raw);
  } catch (const std::bad_alloc&) {
    // Every user of a decoded string already handles "no string".
    if (const char* text = edition().alloc_failure) {
      std::fputs(text, stdout);
      std::fflush(stdout);
    }
    return std::nullopt;
  }
}

std::string spec_to_char(std::string_view bytes) {
  // Written from the end, so that each backslash knows whether three characters follow it
  // in the text: only then would the decoder take it for an escape. A lone one stays as it
  // is, as it was always read.
  std::string reversed;
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    const auto b = static_cast<unsigned char>(*it);
    if (b >= 32 && (b != '\\' || reversed.size() < 3)) {
      reversed += static_cast<char>(b);
      continue;
    }
    // Its escape, backwards: the code's three digits from the last, then the backslash.
    for (int d = 0, v = b; d < 3; ++d, v /= 10) reversed += static_cast<char>('0' + v % 10);
    reversed += '\\';
  }
  return std::string(reversed.rbegin(), reversed.rend());
}
