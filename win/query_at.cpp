/*
 * Reads a typed line through the kit into an Answer; a failed read ends the program.
 */
#include "win/query_at.h"

#include <algorithm>

#include "win/kit/kit.h"
#include "win/kit_failure.h"

Answer query(int length, const char* refused) {
  char reponse[80];
  Answer a;
  // One byte more for the closing null: length 4 gives size 5, and 100 is cut to 80.
  const int size = std::clamp(length, 0, static_cast<int>(sizeof reponse) - 1) + 1;
  const int n = wnquery_except(reponse, size, &a.scan, refused);
  if (n < 0) kit_failure(__LINE__);
  a.text = reponse;
  return a;
}

Answer query_at(int row, int col, int length, const char* refused) {
  wncurmov(row, col);
  return query(length, refused);
}
