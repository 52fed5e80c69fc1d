// Bytes from any terminal, cut into reads at any points and arriving with any pauses:
// the decoder must always make progress, never read past what it was handed, settle
// everything once the terminal falls silent, and give only codes a program can take.
#include <cstdint>
#include <string_view>

#include "console/keydecoder.h"
#include "console/screen_charset.h"
#include "fuzz/support.h"

namespace {

void check_key(const console::Key& key) {
  using console::KeyKind;
  switch (key.kind) {
    case KeyKind::ordinary:
    case KeyKind::alt:
      if (key.code < 0 || key.code > 255) fuzz::fail("a character outside 0..255");
      break;
    case KeyKind::extended:
      if (key.code < 1 || key.code > 255) fuzz::fail("an extended code outside 1..255");
      break;
    case KeyKind::rejected:
      if (key.code < 0) fuzz::fail("a negative rejected character");
      break;
  }
}

// Every step over the whole text, as after a long silence, consumes at least one byte
// and no more than it has.
void check_steps(std::string_view bytes, const console::DecoderSettings& settings) {
  while (!bytes.empty()) {
    const console::Step s = console::decode_step(bytes, true, settings);
    if (s.status == console::Step::incomplete) fuzz::fail("incomplete after the silence");
    if (s.used == 0 || s.used > bytes.size()) fuzz::fail("a step used no byte or too many");
    if (s.status == console::Step::found) check_key(s.key);
    bytes.remove_prefix(s.used);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  console::DecoderSettings settings;
  settings.erase = in.byte();
  const uint8_t kind = in.byte();
  settings.utf8 = kind & 1;
  static const console::ScreenCharset latin1("ISO-8859-1");
  if (kind & 2) settings.narrow = &latin1.typed();  // a one-byte terminal's own table
  check_steps(in.rest(), settings);

  // The same bytes again, now in reads whose sizes and pauses the input chooses.
  console::KeyDecoder decoder(settings);
  long long now = 0;
  std::size_t keys = 0;
  while (!in.rest().empty()) {
    const uint8_t head = in.byte();
    now += (head >> 4) * 150;  // 0..2250 ms, either side of the Escape silence
    decoder.feed(in.take(head & 15), now);
    while (auto key = decoder.next(now)) {
      check_key(*key);
      ++keys;
    }
    const int wait = decoder.wait_ms(now);
    if (wait > console::escape_timeout_ms) fuzz::fail("a wait longer than the Escape silence");
  }
  now += console::escape_timeout_ms;
  while (auto key = decoder.next(now)) {
    check_key(*key);
    if (++keys > size) fuzz::fail("more keys than bytes");
  }
  if (decoder.wait_ms(now) != -1) fuzz::fail("bytes still waiting after the silence");
  return 0;
}
