#include "engine/charsets/encoding.h"

#include <cstring>
#include <limits>
#include <memory>

#include "engine/charsets/charset.h"
#include "engine/charsets/letter_case.h"
#include "engine/charsets/line_transcoder.h"
#include "engine/charsets/replacements.h"
#include "engine/charsets/transcode.h"
#include "engine/job/field_rule.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"

std::string codage;
bool encoding_detail::active = false;
long encoding_detail::latest_replaced = 0;

namespace {

// The short names a job may use, and what iconv calls them.
struct Alias {
  std::string_view name, iconv;
};
constexpr Alias kAliases[] = {
    {"utf8", "UTF-8"},        {"cp437", "CP437"},        {"cp850", "CP850"},
    {"latin1", "ISO-8859-1"}, {"latin9", "ISO-8859-15"}, {"cp1252", "CP1252"},
};
constexpr std::string_view kOctets = "octets";

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// No name holds a blank: one around a name, typed in a settings file, is no part of it.
std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string iconv_name(std::string_view name) {
  for (const Alias& a : kAliases)
    if (same_letters(name, a.name)) return std::string(a.iconv);
  return std::string(name);
}

// The job's two sets while it converts; the screen's code page, opened when first needed.
std::unique_ptr<Charset> donnees, imprimante;
std::unique_ptr<Charset> ecran;
// The characters replaced as the data was read, whether or not a label prints them: a
// line that reads more than none is noted (note_latest), for the run to count.
long read_replaced = 0;
// The fast way of reading records between the job's two sets.
std::unique_ptr<LineTranscoder> lines;

// The delimited line being read: its bytes from the data, and how many are taken. A line
// longer than a record stays here, its rest read on as the next record. No character
// takes more than four bytes, so this many bytes hold a whole record and its line end.
constexpr std::size_t kLineBytes = 4 * LIGNE::capacity + 4;
char line_bytes[kLineBytes];
std::size_t line_length = 0, taken = 0;
bool line_open = false;  // the bytes end inside the line: its end is still in the file

LIGNE printable[NCHAMP];

// The records read keep the data's encoding (DataEncodingReading): the set they go into.
bool in_data_encoding = false;
const Charset& records_set() {
  return in_data_encoding ? *donnees : *imprimante;
}

// Opens one of the names for the data or the printer; null with the message in why.
std::unique_ptr<Charset> open_named(std::string_view name, bool printer, std::string& why) {
  std::unique_ptr<Charset> set;
  if (!name.empty() && !same_letters(name, kOctets)) set = Charset::open(iconv_name(name));
  if (!set) {
    why = "Codage inconnu : " + std::string(name);
  } else if (!set->ascii()) {
    why = "Codage inutilisable : " + std::string(name);
    set.reset();
  } else if (printer && set->kind() == Charset::Kind::multi_byte) {
    why = "Codage inutilisable pour l'imprimante : " + std::string(name);
    set.reset();
  }
  return set;
}

const Charset* screen_set() {
  if (!ecran) ecran = Charset::open("CP437");
  return ecran.get();
}

// Text between the screen and the data; as it is when the job takes bytes, or when the
// system has no code page 437.
std::string screen_text(std::string_view text, bool to_data) {
  const Charset* screen = codage_active() ? screen_set() : nullptr;
  if (!screen) return std::string(text);
  std::string out;
  long ignored = 0;
  if (to_data)
    transcode(*screen, *donnees, text, out, std::numeric_limits<std::size_t>::max(), ignored);
  else
    transcode(*donnees, *screen, text, out, std::numeric_limits<std::size_t>::max(), ignored);
  return out;
}

void forget_line() {
  line_length = taken = 0;
  line_open = false;
}

// Reads on into the line, at most max bytes after what is kept; false when the data has
// ended. A zero byte ends the text read, as it ends a line of bytes: what followed it is
// no part of this line.
bool read_piece(textfile::Reader& in, std::size_t max) {
  char* at = line_bytes + line_length;
  const std::size_t got = in.read_line(at, max);
  std::size_t n = got;
  line_open = got == max && at[got - 1] != '\n';
  if (const void* zero = std::memchr(at, 0, got)) {
    n = static_cast<std::size_t>(static_cast<const char*>(zero) - at);
    line_open = false;
  }
  line_length += n;
  return got > 0;
}

// The line read last, when it had characters replaced: how many, and its bytes as the data
// held them (valid until the next read), for finding where they stand once that is asked.
// Only then are the bytes read again: those of a line the reading thread took lie in its
// processor's cache, and fetching them for every such line costs more than the run.
std::string_view latest_raw;

[[gnu::cold]] void note_latest(std::string_view raw, long replaced) {
  encoding_detail::latest_replaced = replaced;
  latest_raw = raw;
}

// raw without the line end that ends it, if it does.
std::string_view without_line_end(std::string_view raw) {
  if (raw.ends_with('\n')) raw.remove_suffix(1);
  if (raw.ends_with('\r')) raw.remove_suffix(1);
  return raw;
}

// The job takes bytes as they come again.
void take_octets() {
  codage.clear();
  encoding_detail::active = false;
  lines.reset();
  donnees.reset();
  imprimante.reset();
  read_replaced = 0;
  forget_line();
}

}  // namespace

bool set_codage(std::string_view named, std::string& why) {
  named = without_blanks(named);
  const std::size_t colon = named.find(':');
  const std::string_view data = without_blanks(named.substr(0, colon));
  const std::string_view printer =
      colon == std::string_view::npos ? data : without_blanks(named.substr(colon + 1));
  const bool octets = named.empty() || same_letters(data, kOctets);
  if (octets && (printer.empty() || same_letters(printer, kOctets))) {
    take_octets();
    return true;
  }
  if (octets || same_letters(printer, kOctets)) {
    why = "Codage inutilisable : " + std::string(named);
    return false;
  }
  auto d = open_named(data, false, why);
  if (!d) return false;
  auto p = open_named(printer, true, why);
  if (!p) return false;
  take_octets();
  donnees = std::move(d);
  imprimante = std::move(p);
  lines = std::make_unique<LineTranscoder>(*donnees, *imprimante);
  codage = std::string(data);
  if (colon != std::string_view::npos) codage += ":" + std::string(printer);
  encoding_detail::active = true;
  return true;
}

bool printer_multibyte() {
  return codage_active() && imprimante->kind() != Charset::Kind::single_byte;
}

void start_encoded_reading(textfile::Reader& in) {
  forget_line();
  if (donnees->kind() == Charset::Kind::utf8) in.skip("\xEF\xBB\xBF");
}

bool read_encoded_line(textfile::Reader& in, LIGNE& out, bool* cut) {
  const std::size_t max_chars = LIGNE::limit();
  const std::size_t want = 4 * max_chars + 4;
  if (taken == line_length) {
    forget_line();
    if (!read_piece(in, want)) return false;
  } else if (line_open && line_length - taken < want) {
    std::memmove(line_bytes, line_bytes + taken, line_length - taken);
    line_length -= taken;
    taken = 0;
    read_piece(in, want - line_length);
  }
  // Lines are read one at a time: a line end can only be the last byte kept.
  const bool line_end = line_length > taken && line_bytes[line_length - 1] == '\n';
  const std::string_view body(line_bytes + taken, line_length - taken - line_end);
  out.clear();
  const long before = read_replaced;
  const std::size_t used = transcode(*donnees, records_set(), body, out, max_chars, read_replaced);
  // A header's characters are no label's.
  note_latest(body.substr(0, used), in_data_encoding ? 0 : read_replaced - before);
  taken += used;
  // The line end belongs to the line it ends, even right after a record's last character.
  if (used == body.size()) taken += line_end;
  if (cut) *cut = used < body.size();
  return true;
}

bool take_plain_encoded_line(textfile::Reader& in, LIGNE& out, char sep,
                             textfile::Reader::Cuts& cuts) {
  // The fast way goes into the printer's encoding only.
  if (in_data_encoding || taken != line_length) return false;
  const long before = read_replaced;
  encoding_detail::latest_replaced = 0;
  if (in.take_taken_line(out, LIGNE::limit(), sep, cuts, read_replaced)) {
    if (read_replaced != before) [[unlikely]]
      note_latest(in.last_taken_line(), read_replaced - before);
    return true;
  }
  // The lines of the buffers read ahead from now on are taken on the reading thread.
  if (!in.asked_for_taker()) lines->take_ahead(in, sep, cuts.most);
  const std::string_view ahead = in.buffered_text();
  if (!lines->take_line(in, out, sep, cuts, read_replaced)) return false;
  // The line's bytes are still where the reader took them from.
  if (read_replaced != before) [[unlikely]]
    note_latest(ahead.substr(0, ahead.size() - in.buffered_text().size()), read_replaced - before);
  return true;
}

std::size_t latest_line_count(char sep) {
  const std::string_view raw = without_line_end(latest_raw);
  std::size_t n = 0;
  for (std::size_t at = raw.find(sep); at != std::string_view::npos; at = raw.find(sep, at + 1))
    ++n;
  return n;
}

bool latest_line_field_empty(char sep, std::size_t k) {
  std::string_view raw = without_line_end(latest_raw);
  for (; k > 1; --k) {
    const std::size_t end = raw.find(sep);
    if (end == std::string_view::npos) return true;
    raw.remove_prefix(end + 1);
  }
  return raw.empty() || raw.front() == sep;
}

void mark_latest_line() {
  if (!encoding_detail::latest_replaced) return;
  uint16_t at[LIGNE::capacity];
  note_line_replacements(at, mark_replaced(*donnees, *imprimante, without_line_end(latest_raw),
                                           LIGNE::limit(), LIGNE::limit(), at, LIGNE::capacity));
  encoding_detail::latest_replaced = 0;
}

void recode_field(std::string_view raw, LIGNE& store) {
  store.clear();
  const long before = read_replaced;
  transcode(*donnees, records_set(), raw.substr(0, raw.find('\0')), store, LIGNE::limit(),
            read_replaced);
  if (!in_data_encoding && &store >= champ && &store < champ + NCHAMP)
    note_store_replacements(static_cast<int>(&store - champ), read_replaced - before);
}

LIGNE* printable_screen_texts(bool windowed) {
  for (int j = 0; j < NCHAMP; ++j) {
    shape_store(champ[j], false, windowed);
    printable[j].clear();
    const long before = read_replaced;
    transcode(*donnees, *imprimante, champ[j].view(), printable[j], LIGNE::limit(), read_replaced);
    note_store_replacements(j, read_replaced - before);
  }
  return printable;
}

void start_codage_run() {
  read_replaced = 0;
  start_replacement_count();
}

long codage_remplaces() {
  return printed_replacements();
}

std::size_t append_columns(LIGNE& line, const LIGNE& text, std::size_t columns) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.c_str());
  const std::size_t n = text.size();
  const std::size_t room = line.room();
  std::size_t at = 0, used = 0;
  while (at < n) {
    std::size_t len = 1;
    while (at + len < n && (s[at + len] & 0xC0) == 0x80) ++len;
    // U+0300..U+036F, accents written after their letter, stand on its column.
    const bool accent = len == 2 && (s[at] == 0xCC || (s[at] == 0xCD && s[at + 1] < 0xB0));
    if ((!accent && used == columns) || at + len > room) break;
    at += len;
    if (!accent) ++used;
  }
  line.append(text, 0, at);
  return at - used;
}

std::string screen_to_data(std::string_view typed) {
  return screen_text(typed, true);
}

std::string data_to_screen(std::string_view text) {
  return screen_text(text, false);
}

std::string printer_to_screen(std::string_view text) {
  const Charset* screen = codage_active() ? screen_set() : nullptr;
  if (!screen) return std::string(text);
  std::string out;
  long ignored = 0;
  transcode(*imprimante, *screen, text, out, std::numeric_limits<std::size_t>::max(), ignored);
  return out;
}

PrinterTakesUtf8::PrinterTakesUtf8() {
  if (!codage_active()) return;
  std::unique_ptr<Charset> utf8 = Charset::open("UTF-8");
  if (!utf8) return;
  named_ = std::move(imprimante);
  imprimante = std::move(utf8);
  lines = std::make_unique<LineTranscoder>(*donnees, *imprimante);
}

PrinterTakesUtf8::~PrinterTakesUtf8() {
  if (!named_ || !donnees) return;
  imprimante = std::move(named_);
  lines = std::make_unique<LineTranscoder>(*donnees, *imprimante);
}

DataEncodingReading::DataEncodingReading() {
  in_data_encoding = true;
}

DataEncodingReading::~DataEncodingReading() {
  in_data_encoding = false;
}

std::u32string folded_name(std::string_view name) {
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const auto* const end = p + name.size();
  // With octets, the bytes of a UTF-8 export are read as UTF-8, any others as the old
  // programs compared them: ASCII letters in either case, every other byte as itself.
  bool as_bytes = false;
  for (const unsigned char* at = p; !codage_active() && !as_bytes && at < end;) {
    char32_t ch;
    at += decode_utf8(at, end, ch);
    as_bytes = ch == NO_CHARACTER;
  }
  std::u32string folded;
  while (p < end) {
    char32_t ch = *p;
    std::size_t n = 1;
    if (codage_active())
      n = donnees->decode(p, end, ch);
    else if (!as_bytes)
      n = decode_utf8(p, end, ch);
    else if (ch >= 0x80)
      ch = NO_CHARACTER;
    // A byte that is no character goes where no character can, among the surrogates.
    if (ch == NO_CHARACTER)
      for (std::size_t i = 0; i < n; ++i) folded += static_cast<char32_t>(0xDC00 + p[i]);
    else
      folded += folded_case(ch);
    p += n;
  }
  return folded;
}

void reset_codage() {
  take_octets();
  codage_option.reset();
}
