#include "term/batch.h"

#include "term/run_place.h"
#include "term/settings.h"

int batch_run() {
  switch (load_settings()) {
    case Loaded::failed:
      return 1;
    case Loaded::too_wide:
      return 0;
    case Loaded::ready:
      break;
  }
  return run_terminal(true) == RUN_DONE ? 0 : 1;
}
