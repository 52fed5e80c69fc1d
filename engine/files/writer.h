#pragma once
// A file or device written as the old programs wrote it: in text mode every line feed
// goes out as CR LF, which a printer needs and the old programs' files hold. A big output
// is written from a second thread (BackgroundWrite) while the next buffer fills.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/files/mode.h"

namespace textfile {

class BackgroundWrite;

/// A file or device open for writing, emptied first, buffered.
class Writer {
 public:
  /// Opens path for writing, creating or emptying it; null on failure, errno set.
  static std::unique_ptr<Writer> create(const std::string& path, Mode mode);
  /// Writes to fd, which the writer then owns. finish, when given, runs once fd is closed
  /// (at close or when the writer goes) and returns 0, or the errno that fails the close.
  /// stop, when given, is what abandon does to whatever reads fd before fd is closed.
  static std::unique_ptr<Writer> adopt(int fd, Mode mode, std::function<int()> finish = {},
                                       std::function<void()> stop = {});
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Writes s (each line feed as CR LF in text mode); false once anything has failed.
  bool write(std::string_view s);
  /// Writes s, then a line end (CR LF in text mode); false once anything has failed.
  bool write_line(std::string_view s);
  /// The same for a line the caller knows holds no line feed: nothing is searched.
  bool write_plain_line(std::string_view s);
  /// Writes s as it is, line ends included, with no line feed turned into anything.
  bool write_bytes(std::string_view s);
  /// What ends a line in this writer's mode.
  std::string_view line_end() const { return mode_ == Mode::text ? "\r\n" : "\n"; }
  /// Flushes and closes; false when anything written was lost. errno tells why.
  bool close();
  /// Ends an output that cannot be finished: a file keeps what was written to it, while
  /// a reader with a stop (the print spooler) is stopped before it sees the end of its
  /// input, what is held for it dropped, so that it takes nothing for a whole job.
  void abandon();
  /// True when the output is a file that no longer has a name (removed while written):
  /// what reached it is lost once it is closed.
  bool unlinked() const;
  /// The errno of the first failure, 0 when none.
  int error() const { return error_; }

 private:
  friend class Replacement;
  Writer(int fd, Mode mode);
  /// Writes everything held so far; true when all of it reached the file.
  bool flush();
  /// Sends the full buffer on its way (in the background once the first kBuffersAlone
  /// have filled) and starts an empty one.
  bool make_room();
  bool fail(int err);
  int finish();

  // Large: the kernel takes big writes into a file at less cost per byte, which shows in
  // the printed output of a big job (a tenth of its time at a million labels). Half a
  // MiB does as well as more, and the second one a big output adds keeps a big job's
  // memory within a MiB of a small one's.
  static constexpr std::size_t kSize = 1 << 19;
  // The first buffers of an output (8 MiB) are written as they fill, as cat writes them:
  // for an output of a few MiB, handing each buffer to another processor costs more than
  // writing it while the next fills saves. A bigger one then starts the second thread.
  static constexpr int kBuffersAlone = 16;
  int buffers_alone_ = 0;
  int fd_;
  Mode mode_;
  std::function<int()> finish_;
  std::function<void()> stop_;
  int error_ = 0;
  std::size_t len_ = 0;
  std::unique_ptr<char[]> filling_, sending_;
  char* buf_;  // filling_'s bytes
  std::unique_ptr<BackgroundWrite> background_;
};

}  // namespace textfile
