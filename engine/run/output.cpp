#include "engine/run/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/run/spooler.h"

namespace {

// The program's own standard output, set aside for the labels; -1 when it was not.
int labels_fd = -1;
// Why "-" was refused; empty when the latest failure was not a refusal of a name.
std::string refusal;
// The latest output went to the print spooler.
bool spooled = false;

}  // namespace

bool standard_output_name(const std::string& name) {
  return name == "-";
}

bool keep_standard_output_for_labels() {
  if (labels_fd >= 0) return true;
  std::fflush(stdout);
  int kept = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) return false;
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    ::close(kept);
    return false;
  }
  labels_fd = kept;
  return true;
}

void set_output_refusal(std::string why) {
  refusal = std::move(why);
}

std::unique_ptr<textfile::Writer> open_output(const std::string& name, bool pages) {
  refusal.clear();
  spooled = printer_name(name);
  const textfile::Mode mode = pages ? textfile::Mode::binary : textfile::Mode::text;
  if (spooled) return open_spooler(name, !pages);
  if (!standard_output_name(name)) return textfile::Writer::create(name, mode);
  // At the screens standard output is the screen itself: the labels cannot go there.
  if (labels_fd < 0) {
    refusal = "la sortie standard est l'ecran";
    errno = EBUSY;
    return nullptr;
  }
  int fd = ::fcntl(labels_fd, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return nullptr;
  return textfile::Writer::adopt(fd, mode);
}

std::string output_failure_reason(int err) {
  if (!refusal.empty()) return refusal;
  if (spooled && !spooler_failure().empty()) return spooler_failure();
  return std::strerror(err);
}
