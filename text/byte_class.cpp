/*
 * Asks the processor, once per run, whether it can execute the wide scans.
 */
#include "text/byte_class.h"

namespace byte_class {

bool wide_blocks() {
#if defined(TAVU_WIDE_BLOCKS)
  // All four are required, since TAVU_WIDE_CODE lets the compiler emit any of them.
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return wide;
#else
  return false;
#endif
}

}  // namespace byte_class
