#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/core/edition.h"

/// A line buffer of fixed capacity. Appends stop at the edition's limit (254 or 299
/// characters) and at the first zero byte of what is appended, as the C strings of the
/// old programs did, so no format value or input can make it overrun.
class LIGNE {
 public:
  static constexpr std::size_t capacity = 299;  ///< the larger edition's limit

  /// Characters this line may hold in the current edition.
  static std::size_t limit() { return static_cast<std::size_t>(edition().ligne_max); }

  void clear() {
    len_ = 0;
    buf_[0] = 0;
  }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  const char* c_str() const { return buf_; }
  std::string_view view() const { return {buf_, len_}; }
  /// The room left before the edition's limit.
  std::size_t room() const { return len_ < limit() ? limit() - len_ : 0; }

  /// Appends s up to its first zero byte and the limit; returns the bytes appended.
  std::size_t append(std::string_view s) {
    std::size_t n = s.size();
    if (const void* z = std::memchr(s.data(), 0, n)) n = static_cast<const char*>(z) - s.data();
    if (n > room()) n = room();
    std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    buf_[len_] = 0;
    return n;
  }
  /// Appends characters pos to pos + n of another line (fewer when it is shorter),
  /// stopping at the limit; returns the bytes appended. A line holds no zero byte, so
  /// nothing needs looking for one.
  std::size_t append(const LIGNE& from, std::size_t pos, std::size_t n) {
    if (pos >= from.len_) return 0;
    n = std::min({n, from.len_ - pos, room()});
    copy_blocks(buf_ + len_, from.buf_ + pos, n);
    len_ += n;
    buf_[len_] = 0;
    return n;
  }
  /// Appends the character c unless it is zero or the line is full; returns the bytes
  /// appended (0 or 1).
  std::size_t push_back(char c) {
    if (c == 0 || len_ >= limit()) return 0;
    buf_[len_++] = c;
    buf_[len_] = 0;
    return 1;
  }
  /// Appends count copies of c (stopping at the limit); returns the bytes appended.
  std::size_t append(char c, std::size_t count) {
    if (c == 0) return 0;
    if (count > room()) count = room();
    // A block at a time, the last one running on into the slack after the limit: for the
    // short runs of blanks that pad every label line this is several times faster than
    // the string instructions a compiler picks for a bounded fill. It goes through a
    // pointer taken once: a char store may alias len_, which would be read again after
    // every block.
    char block[kBlock];
    std::memset(block, c, kBlock);
    char* to = buf_ + len_;
    for (std::size_t i = 0; i < count; i += kBlock) std::memcpy(to + i, block, kBlock);
    len_ += count;
    buf_[len_] = 0;
    return count;
  }
  void assign(std::string_view s) {
    clear();
    append(s);
  }
  /// Becomes s, which the caller knows holds no zero byte and fits the limit.
  void assign_plain(std::string_view s) {
    std::memcpy(buf_, s.data(), s.size());
    len_ = s.size();
    buf_[len_] = 0;
  }
  /// The same for an s that the caller also knows to be followed by kBlock - 1 bytes that
  /// may be read (a read buffer's slack): it is copied a block at a time.
  void assign_padded(std::string_view s) {
    copy_blocks(buf_, s.data(), s.size());
    len_ = s.size();
    buf_[len_] = 0;
  }
  /// Becomes characters pos to pos + n of another line, which the caller knows it holds.
  void assign_plain(const LIGNE& from, std::size_t pos, std::size_t n) {
    copy_blocks(buf_, from.buf_ + pos, n);
    len_ = n;
    buf_[len_] = 0;
  }
  /// Becomes characters pos to pos + n of another line (fewer when it is shorter).
  void assign(const LIGNE& from, std::size_t pos, std::size_t n) {
    clear();
    append(from, pos, n);
  }
  /// Cuts the line to n characters (nothing happens when it is shorter).
  void truncate(std::size_t n) {
    if (n < len_) {
      len_ = n;
      buf_[len_] = 0;
    }
  }
  /// Raw access for in-place cleaners; they must call resync() afterwards.
  char* data() { return buf_; }
  /// Takes the length again from the terminating zero after an in-place edit.
  void resync() {
    buf_[capacity] = 0;
    len_ = std::strlen(buf_);
  }
  /// Takes n for its length after an in-place edit that left n characters (no zero byte
  /// among them, and n no more than the edition's limit).
  void resync(std::size_t n) {
    len_ = n;
    buf_[len_] = 0;
  }

  /// The step of block copies, which read and write up to kBlock - 1 bytes past a text.
  static constexpr std::size_t kBlock = 16;
  /// Bytes that may be read from any character of a line on (its terminator included):
  /// the printing run copies fields a block of this size at a time.
  static constexpr std::size_t kReadAhead = 32;

 private:
  // Copies n bytes between lines a block at a time, the last block running on past the
  // end of both into their slack (which a line always has, its text ending at capacity
  // at most): for the few dozen bytes of a field this costs less than a call to memcpy.
  static void copy_blocks(char* to, const char* from, std::size_t n) {
    for (std::size_t i = 0; i < n; i += kBlock) std::memcpy(to + i, from + i, kBlock);
  }
  // The text, its terminator, and room for the last block of a fill to run on, or for a
  // read ahead.
  char buf_[capacity + 1 + std::max(kBlock - 1, kReadAhead)] = {};
  std::size_t len_ = 0;
};
