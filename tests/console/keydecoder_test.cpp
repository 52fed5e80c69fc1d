/*
 * Checks how terminal bytes become PC key codes, by feeding a KeyDecoder and asking next() for
 * keys. Time is an argument of feed, next and wait_ms, so silences of a second are played without
 * sleeping and the results do not depend on the machine's speed. Most cases go through decode_all,
 * which compares the whole list of keys and so also catches stray extra ones. The cases about
 * split input and timing drive a decoder step by step.
 */
#include "console/keydecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using console::decode_step;
using console::DecoderSettings;
using console::Key;
using console::KeyDecoder;
using console::KeyKind;
using console::Step;
namespace ext = console::ext;

namespace {

Key ordinary(int c) {
  return {KeyKind::ordinary, c};
}
Key extended(int c) {
  return {KeyKind::extended, c};
}

// Every key decoded from bytes that all arrived at once, then after a long silence.
std::vector<Key> decode_all(std::string_view bytes, DecoderSettings s = {}) {
  // The first drain, at the instant of arrival, takes the keys that are already certain and stops
  // where the decoder wants more bytes. The second, 4000 ms later, collects what the silence
  // settles, such as a lone Escape. Order is kept across the two.
  KeyDecoder d(s);
  d.feed(bytes, 1000);
  std::vector<Key> keys;
  while (auto k = d.next(1000)) keys.push_back(*k);
  while (auto k = d.next(5000)) keys.push_back(*k);
  return keys;
}

TEST(KeyDecoder, EveryTableRowDecodesToItsKey) {
  for (const auto& row : console::sequences()) {
    std::string bytes = row.bytes;
    Step s = decode_step(bytes, false, {});
    EXPECT_EQ(s.status, Step::found) << row.terminals;
    EXPECT_EQ(s.key, row.key) << "sequence ESC" << bytes.substr(1) << " from " << row.terminals;
    // The whole sequence must be used up; a byte left over would come out later as a key nobody
    // pressed.
    EXPECT_EQ(s.used, bytes.size()) << "ESC" << bytes.substr(1);
  }
}

// One input and the single key it must give; why names the terminal or key in the failure message.
struct Case {
  const char* bytes;
  Key key;
  const char* why;
};

TEST(KeyDecoder, TerminalsAndModifierForms) {
  const Case cases[] = {
      {"\x1b[A", extended(ext::up), "xterm Up"},
      {"\x1bOB", extended(ext::down), "application Down"},
      {"\x1b[1;5C", extended(ext::right), "Ctrl+Right"},
      {"\x1b[1;3D", extended(ext::left), "Alt+Left"},
      {"\x1b[1;2H", extended(ext::home), "Shift+Home"},
      {"\x1b[1~", extended(ext::home), "linux Home"},
      {"\x1b[7~", extended(ext::home), "rxvt Home"},
      {"\x1b[7^", extended(ext::home), "rxvt Ctrl+Home"},
      {"\x1b[4~", extended(ext::end), "linux End"},
      {"\x1b[8$", extended(ext::end), "rxvt Shift+End"},
      {"\x1b[F", extended(ext::end), "xterm End"},
      {"\x1b[5;5~", extended(ext::pgup), "Ctrl+PgUp"},
      {"\x1b[6~", extended(ext::pgdn), "PgDn"},
      {"\x1b[2~", extended(ext::ins), "Ins"},
      {"\x1b[3~", extended(ext::del), "Del"},
      {"\x1bOP", extended(59), "F1"},
      {"\x1b[1;5P", extended(59), "Ctrl+F1"},
      {"\x1bO5Q", extended(60), "old xterm Ctrl+F2"},
      {"\x1b[[A", extended(59), "linux F1"},
      {"\x1b[[E", extended(63), "linux F5"},
      {"\x1b[11~", extended(59), "rxvt F1"},
      {"\x1b[14~", extended(62), "rxvt F4"},
      {"\x1b[15~", extended(63), "F5"},
      {"\x1b[17~", extended(64), "F6"},
      {"\x1b[20~", extended(67), "F9"},
      {"\x1b[21~", extended(68), "F10"},
      {"\x1b[21;5~", extended(68), "Ctrl+F10"},
      {"\x1b[Z", extended(ext::shift_tab), "Shift-Tab"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), std::vector<Key>{c.key}) << c.why;
}

TEST(KeyDecoder, LoneEscapeWaitsForSilence) {
  KeyDecoder d;
  d.feed("\x1b", 100);
  EXPECT_EQ(d.next(100), std::nullopt);
  // The wait is counted from the arrival of the Escape, not from the last call: 10 ms after it, 10
  // ms less remain. One millisecond before the end there is still no key, and at the end it comes
  // out as 27.
  EXPECT_EQ(d.wait_ms(100), console::escape_timeout_ms);
  EXPECT_EQ(d.next(100 + console::escape_timeout_ms - 1), std::nullopt);
  EXPECT_EQ(d.wait_ms(110), console::escape_timeout_ms - 10);
  EXPECT_EQ(d.next(100 + console::escape_timeout_ms), ordinary(27));
  // With nothing pending, -1 means there is no deadline to wait for.
  EXPECT_EQ(d.wait_ms(200), -1);
}

// What a person types: Escape, then a key a moment later; or a terminal's sequence cut
// in two by a slow link. Each piece arrives at its own time.
TEST(KeyDecoder, EscapeThenAKeyTypedByHandIsOneKey) {
  struct Timed {
    int after_ms;  ///< when the second piece arrives, after the Escape
    const char* rest;
    Key key;
  };
  const Timed cases[] = {
      {150, "0", extended(ext::f10)},     {300, "0", extended(ext::f10)},
      {150, "1", extended(ext::f1)},      {300, "f", Key{KeyKind::alt, 'f'}},
      {900, "q", Key{KeyKind::alt, 'q'}}, {40, "[A", extended(ext::up)},
      {300, "OP", extended(ext::f1)},
  };
  for (const Timed& c : cases) {
    KeyDecoder d;
    d.feed("\x1b", 1000);
    // Asks every 10 ms, as a waiting program might, up to just before the second piece arrives.
    // These calls must neither give up the Escape early nor lose it: in the 900 ms case the last
    // one comes at 890 ms and must still find no key.
    for (int t = 1000; t < 1000 + c.after_ms; t += 10)
      ASSERT_EQ(d.next(t), std::nullopt) << c.rest << " at " << t - 1000 << " ms";
    d.feed(c.rest, 1000 + c.after_ms);
    EXPECT_EQ(d.next(1000 + c.after_ms), c.key) << c.rest << " after " << c.after_ms << " ms";
    // A late look shows that the Escape was used up in the combined key and does not come out
    // again by itself.
    EXPECT_EQ(d.next(5000), std::nullopt) << c.rest;
  }
}

TEST(KeyDecoder, EscapeAloneCountsAfterAboutASecond) {
  KeyDecoder d;
  d.feed("\x1b", 0);
  EXPECT_EQ(d.next(500), std::nullopt);
  // At least 400 ms left at 500 puts the timeout at 900 ms or more, and the key due at 1000 puts
  // it at 1000 or less. Changing escape_timeout_ms outside that range breaks this test.
  EXPECT_GE(d.wait_ms(500), 400);
  EXPECT_EQ(d.next(1000), ordinary(27));
  // A key after that silence is a key of its own.
  d.feed("0", 1200);
  EXPECT_EQ(d.next(1200), ordinary('0'));
}

// The second Escape ends the wait and both together give one key 27. If it stayed pending, the 0
// typed at 300 would turn into F10 instead of a plain 0.
TEST(KeyDecoder, EscapeTwiceIsEscapeAtOnce) {
  KeyDecoder d;
  d.feed("\x1b", 0);
  d.feed("\x1b", 200);
  EXPECT_EQ(d.next(200), ordinary(27));
  EXPECT_EQ(d.next(200), std::nullopt);
  EXPECT_EQ(d.wait_ms(200), -1) << "nothing left waiting";
  d.feed("0", 300);
  EXPECT_EQ(d.next(300), ordinary('0'));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
  KeyDecoder d;
  d.feed("\x1b[", 100);
  EXPECT_EQ(d.next(110), std::nullopt);
  d.feed("2", 120);
  EXPECT_EQ(d.next(130), std::nullopt);
  // Completes ESC [ 2 1 ~, which is F10 (68), and brings the next key in the same read; the x must
  // stay queued for the following call.
  d.feed("1~x", 140);
  EXPECT_EQ(d.next(141), extended(68));
  EXPECT_EQ(d.next(141), ordinary('x'));
}

// A key put back comes out next, before a sequence still waiting for its end, and is
// no reason to wait.
TEST(KeyDecoder, KeyPutBackComesBeforeTheBytesWaiting) {
  KeyDecoder d;
  d.feed("\x1b[", 100);
  d.put_back(ordinary(','));
  // A wait of 0 tells the caller to ask next() at once, although the unfinished sequence alone
  // would call for waiting.
  EXPECT_EQ(d.wait_ms(100), 0);
  EXPECT_EQ(d.next(100), ordinary(','));
  EXPECT_EQ(d.next(100), std::nullopt);
  d.feed("A", 101);
  EXPECT_EQ(d.next(101), extended(ext::up));
}

TEST(KeyDecoder, EscapeThenDigitIsAFunctionKey) {
  // Function key codes run on from 59, so digit 1 gives 58 + 1 = 59 and digit 9 gives 67. Digit 0
  // stands for the tenth key, 68, and is checked apart because it does not fit the sum.
  for (int digit = 1; digit <= 9; ++digit)
    EXPECT_EQ(decode_all(std::string("\x1b") + char('0' + digit)),
              std::vector<Key>{extended(58 + digit)})
        << digit;
  EXPECT_EQ(decode_all("\x1b"
                       "0"),
            std::vector<Key>{extended(68)});
}

TEST(KeyDecoder, EscapeThenOtherKeys) {
  EXPECT_EQ(decode_all("\x1bq"), (std::vector<Key>{Key{KeyKind::alt, 'q'}}));
  // The first Escape counts alone because the second one begins a sequence of its own, here Up. An
  // Escape before Enter likewise stays a separate key, where a letter would have made an Alt key.
  EXPECT_EQ(decode_all("\x1b\x1b[A"), (std::vector<Key>{ordinary(27), extended(ext::up)}));
  EXPECT_EQ(decode_all("\x1b\r"), (std::vector<Key>{ordinary(27), ordinary(13)}));
  // Escape then [ or O typed by hand, then silence.
  EXPECT_EQ(decode_all("\x1b["), (std::vector<Key>{Key{KeyKind::alt, '['}}));
  EXPECT_EQ(decode_all("\x1bO"), (std::vector<Key>{Key{KeyKind::alt, 'O'}}));
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // Well-formed sequences without a key, some close to known ones: ESC [ 1 ; 5 P is Ctrl+F1, but
  // the same with Q is not listed. The a added behind each must be the only key, so no part of the
  // sequence may leak out as typed characters.
  const char* unknown[] = {"\x1b[99~", "\x1b[I",  "\x1b[?1;2c", "\x1b[<0;10;5M",
                           "\x1bOz",   "\x1b[[Z", "\x1b[1;5Q",  "\x1b[23~"};
  for (const char* u : unknown)
    EXPECT_EQ(decode_all(std::string(u) + "a"), std::vector<Key>{ordinary('a')})
        << "ESC" << (u + 1);
}

TEST(KeyDecoder, BrokenAndEndlessSequencesDoNotHang) {
  // A control byte breaks the sequence off; that byte is a key of its own.
  EXPECT_EQ(decode_all("\x1b[12\rz"), (std::vector<Key>{ordinary(13), ordinary('z')}));
  // A cut sequence is dropped after the silence.
  EXPECT_EQ(decode_all("\x1b[15"), std::vector<Key>{});
  // Parameters without end are dropped without waiting for more.
  EXPECT_EQ(decode_all("\x1b[" + std::string(100, '1') + "~b").back(), ordinary('b'));
}

TEST(KeyDecoder, EraseKeyFollowsTermios) {
  EXPECT_EQ(decode_all("\x7f\b"), (std::vector<Key>{ordinary(127), ordinary(8)}));
  // The first setting is the terminal's erase byte. With 8 there, Backspace arriving as 8 is
  // reported as 127, and a real 127 keeps its code, so both give the same key.
  DecoderSettings ctrl_h{8, true};
  EXPECT_EQ(decode_all("\b\x7f", ctrl_h), (std::vector<Key>{ordinary(127), ordinary(127)}));
  DecoderSettings disabled{0, true};
  // An erase byte of 0 means none is set, so a NUL byte must not be taken for Backspace. The
  // length 2 is given because the string would otherwise end at its leading NUL.
  EXPECT_EQ(decode_all(std::string("\0\b", 2), disabled),
            (std::vector<Key>{ordinary(0), ordinary(8)}));
}

TEST(KeyDecoder, ControlKeysAndPrintablesPassAsThemselves) {
  EXPECT_EQ(decode_all("\x03\t\rA~"), (std::vector<Key>{ordinary(3), ordinary(9), ordinary(13),
                                                        ordinary('A'), ordinary('~')}));
}

TEST(KeyDecoder, Utf8BecomesCp437) {
  EXPECT_EQ(decode_all("\xc3\xa9"), std::vector<Key>{ordinary(130)});  // e acute
  // Two characters in one read give two keys, so each takes exactly its own two bytes.
  EXPECT_EQ(decode_all("\xc3\xa0\xc3\xa8"), (std::vector<Key>{ordinary(133), ordinary(138)}));
  EXPECT_EQ(decode_all("\xe2\x96\x91"), std::vector<Key>{ordinary(176)});  // light shade
  EXPECT_EQ(decode_all("\xc2\xa0"), std::vector<Key>{ordinary(255)});      // no-break space
}

TEST(KeyDecoder, CharactersCp437LacksAreRejected) {
  auto k = decode_all(
      "\xe2\x82\xac"
      "b");  // the euro sign
  ASSERT_EQ(k.size(), 2u);
  // A rejected key is still handed out rather than dropped, so the caller can react to it; the b
  // behind it is unharmed.
  EXPECT_EQ(k[0].kind, KeyKind::rejected);
  EXPECT_EQ(k[1], ordinary('b'));
  // Invalid UTF-8: a stray continuation byte, an overlong form, a cut character.
  for (const char* bad : {"\x80", "\xe0\x80\xaf", "\xc3"}) {
    auto r = decode_all(bad);
    // One rejection for the whole faulty form: the three bytes of the overlong one do not count
    // three times. The lone lead byte is settled only by the silence.
    ASSERT_EQ(r.size(), 1u) << bad;
    EXPECT_EQ(r[0].kind, KeyKind::rejected);
  }
  // The z breaks the character off and must survive as a key; only the last key is compared here.
  EXPECT_EQ(decode_all("\xc3z").back(), ordinary('z'));
}

TEST(KeyDecoder, SingleByteTerminalsPassHighBytes) {
  // With UTF-8 off and no table, high bytes are taken as code page 437 codes already and pass
  // unchanged.
  DecoderSettings latin{127, false};
  EXPECT_EQ(decode_all("\x82\xff", latin), (std::vector<Key>{ordinary(130), ordinary(255)}));
}

TEST(KeyDecoder, SingleByteTerminalsTypeThroughTheirTable) {
  std::array<short, 256> table;
  // An entry of -1 marks a byte without a code page 437 character, which is why 0xa4 is rejected
  // below. The entry for a is -1 as well, yet a must come through, so plain ASCII may not depend
  // on the table.
  table.fill(-1);
  table[0xe9] = 130;  // e acute of Latin-1
  DecoderSettings latin{127, false, &table};
  auto k = decode_all(
      "\xe9\xa4"
      "a",
      latin);
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0], ordinary(130));
  EXPECT_EQ(k[1].kind, KeyKind::rejected);
  EXPECT_EQ(k[2], ordinary('a'));
}

TEST(KeyDecoder, SplitUtf8WaitsForTheRest) {
  KeyDecoder d;
  d.feed("\xc3", 10);
  // A lead byte alone is no error yet; rejecting it here would break characters that a slow link
  // delivers in two reads.
  EXPECT_EQ(d.next(11), std::nullopt);
  d.feed("\xa9", 12);
  EXPECT_EQ(d.next(12), ordinary(130));
}

}  // namespace
