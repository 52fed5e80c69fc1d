#pragma once
// A PDF read back as its reader reads it, with poppler's pdftotext -bbox and pdfinfo.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/shell_run.h"

namespace testsupport {

/// One word as pdftotext -bbox gives it: its box in points from the page's top-left corner.
struct Word {
  double x, y;
  std::string text;
  int page;
};

/// Every word of the PDF at pdf, page by page.
inline std::vector<Word> pdf_words(const std::string& pdf) {
  const std::string xml = shell_run("pdftotext -bbox \"" + pdf + "\" -").out;
  std::vector<Word> found;
  int page = 0;
  // The number in line after name=", as pdftotext writes it.
  const auto number = [](const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + name.size() + 2));
  };
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t end = std::min(xml.find('\n', at), xml.size());
    const std::string line = xml.substr(at, end - at);
    at = end + 1;
    if (line.find("<page ") != std::string::npos) ++page;
    const std::size_t open = line.find("\">"), close = line.find("</word>");
    if (line.find("<word ") == std::string::npos || open == std::string::npos ||
        close == std::string::npos)
      continue;
    found.push_back({number(line, "xMin"), number(line, "yMin"),
                     line.substr(open + 2, close - open - 2), page});
  }
  return found;
}

/// The field of pdfinfo's answer for the PDF at pdf ("Pages", "Page size"); "" when none.
inline std::string pdf_info(const std::string& pdf, const std::string& field) {
  const std::string all = shell_run("pdfinfo \"" + pdf + "\"").out;
  const std::size_t at = all.find(field + ":");
  if (at == std::string::npos) return "";
  const std::size_t from = all.find_first_not_of(' ', at + field.size() + 1);
  return all.substr(from, all.find('\n', from) - from);
}

}  // namespace testsupport
