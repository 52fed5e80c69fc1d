// Terminal bytes through the console's decoder and the kit's keyboard into the kit's
// own readers: every decoded key must become BIOS pairs a PC could give, and a line
// query and a menu read fed those keys must stay inside their buffer and window, and
// end when the keys run out.
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

#include "console/keydecoder.h"
#include "fuzz/support.h"
#include "win/kit/desk.h"
#include "win/kit/kit.h"
#include "win/kit/kit_screen.h"

namespace {

constexpr std::size_t kMaxKeys = 48;

class NoDisplay : public Display {
 public:
  void show(const Frame&) override {}
  void beep() override {}
};

void check_pair(const BiosKey& k) {
  if (k.ch < 0 || k.ch > 255 || k.scan < 0 || k.scan > 255) fuzz::fail("a BIOS pair out of range");
  if (k.ch == 0 && k.scan == 0) fuzz::fail("a key with neither character nor scan code");
}

std::deque<BiosKey> bios_keys_of(std::string_view bytes, const console::DecoderSettings& settings) {
  std::deque<BiosKey> keys;
  console::KeyDecoder decoder(settings);
  decoder.feed(bytes, 0);
  while (auto key = decoder.next(console::escape_timeout_ms)) {
    BiosKey out[2];
    int n = bios_keys(*key, out);
    if (n < 0 || n > 2) fuzz::fail("bios_keys gave a count other than 0..2");
    if (n == 0 && key->kind != console::KeyKind::rejected) fuzz::fail("a key gave no BIOS key");
    for (int i = 0; i < n; ++i) {
      check_pair(out[i]);
      keys.push_back(out[i]);
    }
  }
  return keys;
}

void query(int size, std::deque<BiosKey>& keys) {
  WINDOW* w = wncreate(3, 20, 7);
  if (!w || !wndsplay(w, WHERE{1, 0, 5, 5}, BORDER{65, 7, 0, "t"})) fuzz::fail("window");
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  int scan = -1;
  const std::size_t before = keys.size();
  int n = wnquery(buffer, size, &scan);
  if (n < -1 || n >= size) fuzz::fail("wnquery took more than size - 1 characters");
  if (std::memchr(buffer, 0, static_cast<std::size_t>(size)) == nullptr)
    fuzz::fail("wnquery left its text unterminated");
  if (n >= 0 && std::strlen(buffer) != static_cast<std::size_t>(n))
    fuzz::fail("wnquery's count is not its text's length");
  if (n >= 0 && keys.size() == before) fuzz::fail("wnquery ended without reading a key");
  if (buffer[size] != 'x') fuzz::fail("wnquery wrote past its buffer");
  wndstroy(w);
}

void menu(std::deque<BiosKey>& keys) {
  MENU* m = mncreate(3, 12, 7, 112, 7, 7);
  if (!m) fuzz::fail("menu");
  mnitmkey(m, 0, 1, 0, "Alpha", "aA", 0);
  mnitmkey(m, 1, 1, 0, "Beta", "bB", MN_BEEP);
  mnitmkey(m, 2, 1, 0, "Gamma", "ga", 0);
  mnkey(m, 2, 1, 0, 34, MN_SELECT, MN_BIND);  // Alt + G on a French keyboard
  if (!mndsplay(m, WHERE{1, 0, 2, 2}, BORDER{80, 7, 0, "m"})) fuzz::fail("menu shown");
  while (!keys.empty()) {
    int row = -1, col = -1, ch = -1, scan = -1;
    int r = mnread(m, 0, 1, &row, &col, &ch, &scan, MN_KEEP);
    if (r < -1 || r > 1) fuzz::fail("mnread result outside -1..1");
    if (r == 0 && (row < 0 || row > 2 || col != 1)) fuzz::fail("mnread chose no item");
    if (r < 0) break;
  }
  mndstroy(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  console::DecoderSettings settings;
  settings.erase = in.byte() & 1 ? 8 : 127;
  settings.utf8 = in.byte() & 1;
  const int query_size = 1 + in.byte() % 63;
  std::deque<BiosKey> keys = bios_keys_of(in.rest(), settings);
  // Each key read redraws the kit's whole screen: a few dozen keys are enough to reach
  // every state of a query or a menu, and keep the fuzzer fast.
  if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
  static std::deque<BiosKey> feed;
  feed = keys;
  desk_reset(std::make_unique<QueuedKeys>(&feed), std::make_unique<NoDisplay>());
  while (!feed.empty()) query(query_size, feed);
  feed = keys;
  menu(feed);
  desk_reset(nullptr, nullptr);
  return 0;
}
