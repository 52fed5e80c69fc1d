#pragma once
// Every operation the files room makes on a file goes through here: the system calls,
// each retried when a signal interrupts it, and the count of operations with which tests
// make the Nth one fail, whichever part of the room (or thread) makes it.
#include <sys/types.h>

#include <cstddef>

namespace textfile {

/// Tests: the nth file operation from now on fails with EIO (and every later one too
/// when sticky). An operation is one open, read, write, sync, close, lock or rename.
void inject_fault(long nth, bool sticky = false);
/// Tests: no more injected failures.
void clear_faults();
/// Tests: whether the failure asked for by inject_fault has happened yet.
bool fault_injected();
/// Whether a test counts file operations now, which must then be made in order, on one
/// thread.
bool counting_faults();

/// True, errno EIO, when the operation about to be made is the one a test makes fail:
/// every wrapper below asks first, and so does any other operation of the room.
bool injected_failure();
/// open(2) that waits for nothing (see faults.cpp), its descriptor closed on exec.
int sys_open(const char* path, int flags, mode_t mode = 0666);
/// read(2).
ssize_t sys_read(int fd, void* buf, std::size_t n);
/// Writes all n bytes at p; false, errno set, when a write fails or writes nothing.
bool sys_write_all(int fd, const char* p, std::size_t n);
/// close(2); the descriptor is closed even when the close is made to fail.
bool sys_close(int fd);
/// fsync(2); a device that cannot be synced loses nothing by it, so that is no failure.
bool sys_fsync(int fd);

}  // namespace textfile
