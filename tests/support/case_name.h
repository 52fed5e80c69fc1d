#pragma once
// Readable names for the cases of parameterised tests, in place of the numbers and byte
// dumps GoogleTest gives them, so that a failing case names itself.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

/// A description as a test name: its words capitalised and joined, anything but letters
/// and digits dropped ("no label across" gives "NoLabelAcross").
inline std::string case_name(std::string_view words) {
  std::string name;
  bool word_start = true;
  for (unsigned char c : words) {
    if (!std::isalnum(c)) {
      word_start = true;
      continue;
    }
    name += static_cast<char>(word_start ? std::toupper(c) : c);
    word_start = false;
  }
  return name;
}

/// An input as a test name: letters and digits as they are, every other byte by a short
/// word ("  -3;\n" gives "SpSpMinus3SemiLf"), "Empty" for an empty input.
inline std::string spelled(std::string_view text) {
  static constexpr std::pair<char, const char*> kWords[] = {
      {' ', "Sp"},    {'\t', "Tab"}, {'\r', "Cr"},  {'\n', "Lf"},
      {'-', "Minus"}, {'+', "Plus"}, {';', "Semi"}, {'\\', "Bs"}};
  if (text.empty()) return "Empty";
  std::string name;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
      continue;
    }
    auto word = std::find_if(std::begin(kWords), std::end(kWords),
                             [c](const auto& w) { return w.first == static_cast<char>(c); });
    if (word != std::end(kWords)) {
      name += word->second;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "X%02X", c);
      name += hex;
    }
  }
  return name;
}

}  // namespace testsupport
