#include "win/query_at.h"

#include <algorithm>

#include "win/kit/kit.h"
#include "win/kit_failure.h"

namespace {

// Reads at the cursor after typed (empty for a new line), in a field of columns cells
// (0: as many as the characters it takes).
Answer read_on(int length, const std::string& typed, const char* refused, int columns = 0) {
  char reponse[80];
  Answer a;
  const int size = std::clamp(length, 0, static_cast<int>(sizeof reponse) - 1) + 1;
  const std::size_t kept = std::min(typed.size(), static_cast<std::size_t>(size - 1));
  typed.copy(reponse, kept);
  reponse[kept] = '\0';
  const int n = columns > 0 ? wnquery_scrolled(reponse, size, &a.scan, columns)
                            : wnquery_more(reponse, size, &a.scan, refused);
  if (n < 0) kit_failure(__LINE__);
  a.text = reponse;
  return a;
}

}  // namespace

Answer query(int length, const char* refused) {
  return read_on(length, {}, refused);
}

Answer query_at(int row, int col, int length, const char* refused) {
  wncurmov(row, col);
  return query(length, refused);
}

Answer query_scrolled_at(int row, int col, int length, int columns, const std::string& typed) {
  wncurmov(row, col);
  return read_on(length, typed, "", std::max(columns, 0));
}
