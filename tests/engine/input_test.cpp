/*
 * Checks how data files are opened, read record by record and cut into fields, for both editions.
 * open_input chooses the kind of input and, from a layout, fills lc and nbrechamp; a run then
 * rewinds the data, calls read_record(true) once and read_record(false) until res is false. Fixed
 * records arrive already cut into champ, while delimited ones wait in mes for split_record. The
 * delimiter, the displacement and the edition are globals: the edition must be chosen before the
 * opening, the other two before the records are read.
 */
#include "engine/records/input.h"

#include "engine/job/options.h"
#include "engine_fixture.h"
#include "tests/support/case_name.h"

namespace {

// Helpers that put data and layout into small files, open them and collect the fields. An ASSERT
// that fails inside a void helper leaves only that helper, and the test goes on.
class Input : public EngineTest {
 protected:
  /// Opens data as a delimited data file with delimiter d.
  void delimited(const std::string& data, std::optional<std::string> d = ";") {
    // The delimiter may be set after the opening because only the splitting of records needs it.
    ASSERT_EQ(open_input(write("data.txt", data), std::nullopt), InputKind::delimited);
    delimiteur = std::move(d);
  }
  /// Opens data as fixed records cut by the layout line.
  void fixed(const std::string& data, const std::string& layout) {
    ASSERT_EQ(open_input(write("data.dat", data), write("format.def", layout)), InputKind::fixed);
  }
  /// The fields 1..n of the records read, one vector per record used.
  std::vector<std::vector<std::string>> records(int n) {
    // Rewinds first, so calling it twice on the same input gives two complete runs. The values are
    // copied out, as the next record overwrites the stores.
    std::vector<std::vector<std::string>> out;
    EXPECT_TRUE(pinput->rewind());
    for (read_record(true); res; read_record(false)) {
      // read_record has already cut a fixed record; splitting it at a delimiter would spoil the
      // fields.
      if (!FIXED) split_record();
      std::vector<std::string> r;
      for (int k = 1; k <= n; ++k) r.emplace_back(champ[k].view());
      out.push_back(r);
      if (out.size() > 1000) break;  // never loop for ever
    }
    return out;
  }
  using Records = std::vector<std::vector<std::string>>;
};

// The fields a fixed-length record took where they lie are its stores' bytes, also for
// the record whose line end comes only with the next buffer (records of 18 bytes put one
// at 65520), read ahead or a buffer at a time on the run's thread.
TEST_F(Input, FixedFieldsWhereTheyLieAreTheStoresBytes) {
  std::string data;
  for (int i = 0; i < 8000; ++i) {
    std::string text = "record " + std::to_string(i);
    // Sixteen characters and CR LF make the 18 bytes. The layout gives the line end a width of 1,
    // because text mode delivers the pair as one byte.
    data += text.append(16 - text.size(), '.') + "\r\n";
  }
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "one thread");
    textfile::set_read_ahead(ahead);
    fixed(data, "16;1;\n");
    int records = 0, where_they_lie = 0;
    for (read_record(true); res; read_record(false), ++records) {
      const FixedFields f = job_records.fixed_in_buffer();
      // A count of 0 means the fields of this record are not lying in the buffer and have to be
      // taken from the stores. The loop below then compares nothing, which is why such records are
      // counted.
      where_they_lie += f.count > 0;
      for (std::size_t k = 1; k <= f.count; ++k)
        ASSERT_EQ(f.field(k), champ[k].view()) << "record " << records;
    }
    EXPECT_EQ(records, 8000);
    // Without this floor the test would also pass if no record were ever offered from the buffer.
    EXPECT_GT(where_they_lie, 7900);
  }
  // Reading ahead is a setting of the whole process, so it is put back for the tests that follow.
  textfile::set_read_ahead(true);
}

// An empty name means the screen too, and inputfile then receives ECRAN. The layout given with it
// is not looked at: FIXED keeps the 1 set just before.
TEST_F(Input, ScreenByNameOrEmptyName) {
  delimiteur = "#";
  EXPECT_EQ(open_input("ECRAN", std::nullopt), InputKind::screen);
  EXPECT_EQ(inputfile, "ECRAN");
  EXPECT_EQ(ALECRAN, 1);
  FIXED = 1;
  EXPECT_EQ(open_input("", write("format.def", "10;\n")), InputKind::screen);
  EXPECT_EQ(inputfile, "ECRAN");
  EXPECT_EQ(FIXED, 1);  // untouched, like the delimiter and the data file
  EXPECT_EQ(delimiteur, "#");
  EXPECT_FALSE(pinput);
}

// Every run reads the data again from its start: a device (which may never end) or a
// FIFO is no data file, and says so.
TEST_F(Input, DataThatIsNoRegularFileIsNotOpened) {
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the opening
  // must not wait.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  for (const std::string& name : {std::string("/dev/zero"), path("fifo")}) {
    EXPECT_EQ(open_input(name, std::nullopt), InputKind::not_opened) << name;
    EXPECT_FALSE(pinput) << name;
    // The reason is taken from errno as open_input left it, so no call that may change errno can
    // come between the two.
    EXPECT_EQ(input_failure_reason(errno), "pas un fichier ordinaire") << name;
  }
  EXPECT_EQ(open_input(path("missing"), std::nullopt), InputKind::not_opened);
  EXPECT_EQ(input_failure_reason(ENOENT), "No such file or directory");
}

// Only capitals name the screen. The same path is tried before and after the file exists, to show
// that it goes to the file system.
TEST_F(Input, LowerCaseEcranIsAFileName) {
  EXPECT_EQ(open_input(path("ecran"), std::nullopt), InputKind::not_opened);
  EXPECT_EQ(ALECRAN, 0);
  EXPECT_FALSE(pinput);
  write("ecran", "a;b\n");
  EXPECT_EQ(open_input(path("ecran"), std::nullopt), InputKind::delimited);
  EXPECT_TRUE(pinput);
}

// A layout that cannot be opened is not a failure: the data is still read, as delimited, and the
// FIXED of an earlier input is reset.
TEST_F(Input, MissingLayoutFileMakesTheInputDelimited) {
  FIXED = 1;
  EXPECT_EQ(open_input(write("data.txt", "x\n"), path("no-such.def")), InputKind::delimited);
  EXPECT_EQ(FIXED, 0);
}

TEST_F(Input, LayoutFileThatCannotBeReadMakesTheInputDelimited) {
  // The operations: open the data file, open the layout, read the layout.
  const std::string data = write("data.txt", "x;y\n"), def = write("format.def", "300;2;\n");
  FIXED = 1;
  // The third operation is the reading of the layout, so both files are already open when it
  // fails.
  textfile::inject_fault(3);
  EXPECT_EQ(open_input(data, def), InputKind::delimited);
  textfile::clear_faults();
  EXPECT_EQ(FIXED, 0);
  delimiteur = ";";
  // The data file itself is intact and is read from its start; only the layout was lost.
  EXPECT_EQ(records(2), (Records{{"x", "y"}}));
}

// When the data does not open, the state stays as it was, unlike a missing layout, which resets
// FIXED.
TEST_F(Input, NotOpenedKeepsFixed) {
  FIXED = 1;
  EXPECT_EQ(open_input(path("missing"), std::nullopt), InputKind::not_opened);
  EXPECT_EQ(FIXED, 1);
}

// One layout line with what it must give. The widths leave out the token made by the line end, so
// there may be one fewer of them than nbrechamp.
struct LayoutCase {
  const char* line;
  int nbrechamp;
  std::vector<int> widths;
};

class Layouts : public Input, public ::testing::WithParamInterface<LayoutCase> {};

// Field k has its width in lc[k]; lc[0] is kept for the displacement, hence the shift by one.
TEST_P(Layouts, CutAtSemicolons) {
  open_input(write("data.dat", ""), write("format.def", GetParam().line));
  EXPECT_EQ(nbrechamp, GetParam().nbrechamp);
  for (std::size_t k = 0; k < GetParam().widths.size(); ++k)
    EXPECT_EQ(lc[k + 1], GetParam().widths[k]);
}

// Empty tokens are skipped, wherever they stand, and only the first line counts. A line end after
// the last semicolon is a token of its own: "10;17;8;20;" gives 4 with no line end and 5 with one.
// Widths are read like the numbers of atol, so " 5x" is 5 and "abc" is 0.
INSTANTIATE_TEST_SUITE_P(Lines, Layouts,
                         ::testing::Values(LayoutCase{"10;17;8;20;\n", 5, {10, 17, 8, 20}},
                                           LayoutCase{"10;17;8;20;\r\nrest;\n", 5, {10, 17, 8, 20}},
                                           LayoutCase{"10;;17;8;;;20;\n", 5, {10, 17, 8, 20}},
                                           LayoutCase{";;10;17;8;20;\n", 5, {10, 17, 8, 20}},
                                           LayoutCase{"10;17;8;20;", 4, {10, 17, 8, 20}},
                                           LayoutCase{"10;17;8;20", 4, {10, 17, 8, 20}},
                                           LayoutCase{" 5x;-3;abc;\n", 4, {5, -3, 0}},
                                           LayoutCase{"", 0, {}}),
                         [](const auto& info) { return testsupport::spelled(info.param.line); });

// The helper expects InputKind::fixed, so calling it with 253 already shows that this width is
// accepted; one more gives too_wide.
TEST_F(Input, TerminalAcceptsWidth253AndStopsAt254) {
  fixed("", "253;\n");
  EXPECT_EQ(lc[1], 253);
  testing::internal::CaptureStdout();
  InputKind kind = open_input(write("data.dat", ""), write("format.def", "10;254;\n"));
  // The message is the caller's: a batch run puts it elsewhere than the screen.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(kind, InputKind::too_wide);
  // The last token is the line end, not a field: a large one is not tested.
  fixed("", "10;999");
}

// The same opening that the terminal edition refuses from 254 on is accepted here with 1000, and
// prints nothing.
TEST_F(Input, WindowedDoesNotTestWidths) {
  use(windowed_edition);
  testing::internal::CaptureStdout();
  fixed("", "1000;\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(lc[1], 1000);
}

// Neither byte of the CR LF stays in the last field, and a last line without a line end is still a
// record.
TEST_F(Input, DelimitedRecordsWithAndWithoutFinalLineEnd) {
  delimited("a;b;c\r\nd;e;f");
  EXPECT_EQ(records(3), (Records{{"a", "b", "c"}, {"d", "e", "f"}}));
}

// The line ends in a delimiter, so a fifth, empty field follows Paris.
TEST_F(Input, EmptyFieldsBetweenDelimitersAndBeforeTheLineEnd) {
  delimited(" Dupont ;;12 rue;Paris;\n");
  EXPECT_EQ(records(5), (Records{{" Dupont ", "", "12 rue", "Paris", ""}}));
  ASSERT_TRUE(pinput->rewind());
  read_record(true);
  // Before splitting, the line end has become a delimiter. That is where the second semicolon
  // comes from, and it closes the last field like the others.
  EXPECT_EQ(std::string(mes.view()), " Dupont ;;12 rue;Paris;;");
}

// The first record fills all the stores, so a field left over from it would show in the shorter
// ones. This is tried with a delimiter, without one, and with fixed widths, where "fg" ends the
// data before the second field.
TEST_F(Input, FieldsARecordLacksAreEmpty) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    delimited("a;b;c\nd\ne;f\n");
    EXPECT_EQ(records(3), (Records{{"a", "b", "c"}, {"d", "", ""}, {"e", "f", ""}}));
    delimited("a;b;c\nd\n", "");
    EXPECT_EQ(records(2), (Records{{"a;b;c", ""}, {"d", ""}}));
    fixed("abcdefg", "2;3;\n");
    EXPECT_EQ(records(3), (Records{{"ab", "cde", ""}, {"fg", "", ""}}));
  }
}

// The terminal edition takes 254 characters of a line at once and the windowed one 299; what is
// left starts a new record. There the remainder begins with the delimiter, so its first field is
// empty and v is the second.
TEST_F(Input, OverlongLineIsReadAsTwoRecords) {
  std::string line(254, 'x');
  delimited(line + "yz\n");
  EXPECT_EQ(records(1), (Records{{line}, {"yz"}}));
  use(windowed_edition);
  std::string wline(299, 'w');
  delimited(wline + ";v\n");
  EXPECT_EQ(records(2), (Records{{wline, ""}, {"", "v"}}));
}

// A line of exactly a record's length is one record, also when a zero byte ends its text
// early: the line's bytes are counted, not its text's.
TEST_F(Input, FullLineHoldingAZeroByteIsOneRecord) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    // The limit follows the edition in use, so it is asked for after use. Five bytes up to and
    // including the zero byte, then max - 5 more, fill the record exactly.
    const std::size_t max = LIGNE::limit();
    for (const char* end : {"\n", "\r\n"})
      for (bool csv : {false, true}) {
        job_options.csv = csv;
        std::string line = "ab;c" + std::string(1, '\0') + std::string(max - 5, 'x');
        delimited(line + end + "next;\n");
        // The second field ends at the zero byte, so none of the x is seen. No empty record may
        // appear between the two, which would happen if the line end were left over for the next
        // reading.
        EXPECT_EQ(records(2), (Records{{"ab", "c"}, {"next", ""}}))
            << e->ligne_max << (csv ? " csv" : "") << (end[0] == '\r' ? " CR LF" : " LF");
      }
    // The option is a global and would otherwise change how later tests split their records.
    job_options.csv = false;
  }
}

// The delimiter is byte 254, the last that fits, so it still closes the long field and the rest of
// the line becomes the next record.
TEST_F(Input, FullLineEndingInADelimiterGivesAnEmptyLastField) {
  std::string line(253, 'x');
  delimited(line + ";" + "tail\n");
  EXPECT_EQ(records(2), (Records{{line, ""}, {"tail", ""}}));
}

// An empty delimiter and no delimiter behave alike: the line end goes, and semicolons and blanks
// are ordinary text.
TEST_F(Input, EmptyDelimiterLeavesTheLineWhole) {
  for (std::optional<std::string> d :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    delimited("a;b c\r\nlast", d);
    EXPECT_EQ(records(2), (Records{{"a;b c", ""}, {"last", ""}}));
  }
}

// The terminal edition fills the stores 1 to 29 and the windowed one up to 39. The vector counts
// from 0, so r[0][28] is field 29 and r[0][29] is field 30.
TEST_F(Input, MoreFieldsThanStoresAreIgnored) {
  std::string line;
  for (int k = 1; k <= 45; ++k) line += std::to_string(k) + ",";
  delimited(line + "\n", ",");
  auto r = records(39);
  EXPECT_EQ(r[0][28], "29");
  EXPECT_EQ(r[0][29], "");  // store 30 is not the terminal program's
  use(windowed_edition);
  delimited(line + "\n", ",");
  r = records(39);
  EXPECT_EQ(r[0][38], "39");
}

// Opened directly, because the helper would replace the edition's own delimiter by a semicolon.
TEST_F(Input, WindowedStartsWithABlankDelimiter) {
  use(windowed_edition);
  EXPECT_EQ(delimiteur, " ");
  ASSERT_EQ(open_input(write("data.txt", "a b\n"), std::nullopt), InputKind::delimited);
  EXPECT_EQ(records(2), (Records{{"a", "b"}}));
}

TEST_F(Input, FixedRecordsWithTheirLineEnd) {
  fixed("Dupont    12 rue\nMartin    3 place\n", "10;6;\n");
  // The layout names the line end as its last field; nothing else skips it.
  EXPECT_EQ(nbrechamp, 3);
  // Records are 16 bytes here, so the line feed of the first line opens the second record and
  // shifts it by one. The last three bytes cannot fill the first field and make no record.
  EXPECT_EQ(records(2), (Records{{"Dupont    ", "12 rue"}, {"\nMartin   ", " 3 pla"}}));
}

// Data that stops before the last field with a width still makes a record, with that field short
// or empty. If it stops earlier the record is dropped: "ccc" alone lacks the second of three
// fields, while "cccdd" lacks only the third.
TEST_F(Input, ShortLastFieldIsUsedShortEarlierFieldIsNot) {
  fixed("aaabb\nccc", "3;2;1;\n");  // records of six bytes: 3, 2, then the line end
  EXPECT_EQ(records(3), (Records{{"aaa", "bb", "\n"}}));
  fixed("aaabb\ncccdd", "3;2;1;\n");
  EXPECT_EQ(records(3), (Records{{"aaa", "bb", "\n"}, {"ccc", "dd", ""}}));
}

TEST_F(Input, DisplacementAppliedInEveryRun) {
  std::string head(120, 'h');
  fixed(head + "abcdefgh", "4;\n");
  // Set after the opening, since it is applied when the first record of a run is read, not when
  // the file is opened.
  deplacement = 120;
  EXPECT_EQ(records(1), (Records{{"abcd"}, {"efgh"}}));
  EXPECT_EQ(lc[0], 120);
  EXPECT_EQ(std::string(champ[0].view()), head);  // the terminal program keeps them
  // The second run must skip the 120 bytes again; otherwise it would start inside the skipped
  // text.
  EXPECT_EQ(records(1), (Records{{"abcd"}, {"efgh"}}));
}

// The skipped bytes do not fit in a store, so champ[0] stays empty instead of holding a part of
// them, but all 1000 are still passed over.
TEST_F(Input, DisplacementLongerThanAStoreIsSkippedWhole) {
  std::string head(1000, 'h');
  fixed(head + "abcd", "4;\n");
  deplacement = 1000;
  EXPECT_EQ(records(1), (Records{{"abcd"}}));
  EXPECT_EQ(lc[0], 1000);
  EXPECT_TRUE(champ[0].empty());
}

// Counting them as zero keeps reading from going backwards. Each record takes 2 + 0 + 2 bytes:
// "abcd" first, then "ef" with its last field empty.
TEST_F(Input, NegativeDisplacementAndWidthsCountAsZero) {
  fixed("abcdef", "2;-5;2;\n");
  deplacement = -7;
  EXPECT_EQ(records(3), (Records{{"ab", "", "cd"}, {"ef", "", ""}}));
}

// Two bytes would fit easily, so the empty champ[0] comes from the edition and not from the
// length.
TEST_F(Input, WindowedKeepsDisplacementOutOfFieldZero) {
  use(windowed_edition);
  fixed("hhabcd", "4;\n");
  deplacement = 2;
  EXPECT_EQ(records(1), (Records{{"abcd"}}));
  EXPECT_EQ(lc[0], 2);
  EXPECT_TRUE(champ[0].empty());
}

// The same file needs a line end of width 1 in the terminal edition and 2 in the windowed one.
// With the wrong width each record would start further out of step than the one before.
TEST_F(Input, CrLfIsOneByteInTextModeAndTwoInBinary) {
  fixed("ab\r\ncd\r\n", "2;1;\n");
  EXPECT_EQ(records(2), (Records{{"ab", "\n"}, {"cd", "\n"}}));
  use(windowed_edition);
  fixed("ab\r\ncd\r\n", "2;2;\n");
  EXPECT_EQ(records(2), (Records{{"ab", "\r\n"}, {"cd", "\r\n"}}));
}

// In text mode the byte 0x1a ends the data, so "efgh" is never read. In binary it is a byte like
// the others, and the nine bytes make three records of three. The literals are split there because
// e is a hexadecimal digit and would join the escape.
TEST_F(Input, EndOfDataByteEndsTextModeOnly) {
  fixed(
      "abcd\x1a"
      "efgh",
      "2;\n");
  EXPECT_EQ(records(1), (Records{{"ab"}, {"cd"}}));
  use(windowed_edition);
  fixed(
      "abcd\x1a"
      "efgh",
      "3;\n");
  EXPECT_EQ(records(1), (Records{{"abc"},
                                 {"d\x1a"
                                  "e"},
                                 {"fgh"}}));
}

// The field shows "ab", but all four of its bytes are used up, so the next record still starts at
// e. The length is given to the string because the zero byte would otherwise end it.
TEST_F(Input, FieldTextEndsAtAZeroByte) {
  fixed(std::string("ab\0d", 4) + "efgh", "4;\n");
  EXPECT_EQ(records(1), (Records{{"ab"}, {"efgh"}}));
}

// The only field is also the last, so the single byte left over is used as a short one.
TEST_F(Input, SingleFieldLayoutEndsAtTheEndOfTheFile) {
  fixed("abcdefg", "3;\n");
  EXPECT_EQ(records(1), (Records{{"abc"}, {"def"}, {"g"}}));
}

// A record of no bytes would never move forward through the data. That covers zero and negative
// widths, and also "10;", whose only token stands in the place of the line end. The caller learns
// of it through empty_layout, and the data is still readable as delimited.
TEST_F(Input, LayoutsWithoutBytesAreTakenAsDelimited) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    for (const char* layout : {"", "\n", ";\n", "0;0;\n", "-4;\n", "10;"}) {
      SCOPED_TRACE(layout);
      FIXED = 1;
      EXPECT_EQ(open_input(write("data.txt", "ab;c\nd\n"), write("format.def", layout)),
                InputKind::empty_layout);
      EXPECT_EQ(FIXED, 0);
      delimiteur = ";";
      EXPECT_EQ(records(2), (Records{{"ab", "c"}, {"d", ""}}));
    }
  }
}

// A store holds 299 of the 400 characters. The other 101 must still be read past, or "12" would
// not be found in the second field.
TEST_F(Input, WindowedWideFieldKeepsWhatFitsAndStaysInStep) {
  use(windowed_edition);
  std::string a(400, 'a'), b(400, 'b');
  fixed(a + "12" + b + "34", "400;2;\n");
  EXPECT_EQ(records(2), (Records{{std::string(299, 'a'), "12"}, {std::string(299, 'b'), "34"}}));
}

TEST_F(Input, FieldsBeyondTheStoresAreSkipped) {
  std::string layout, data;
  for (int k = 1; k <= 31; ++k) {
    layout += "1;";
    // The letters differ from one field to the next, so a shift shows: if the bytes of fields 30
    // and 31 were not skipped, the second record would begin with E instead of B.
    data += static_cast<char>('A' + k % 26);
  }
  fixed(data + data, layout + "\n");  // 31 fields of one byte
  auto r = records(29);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1][0], data.substr(0, 1));
  EXPECT_EQ(r[1][28], data.substr(28, 1));
}

// There are 80 widths and the line end, 81 tokens. The windowed edition has room for all of them,
// the terminal one stops at the end of its table.
TEST_F(Input, LayoutTokensBeyondLcAreIgnored) {
  std::string layout;
  for (int k = 1; k <= 80; ++k) layout += "2;";
  fixed("", layout + "\n");
  EXPECT_EQ(nbrechamp, 49);  // lc[1] to lc[49]
  use(windowed_edition);
  fixed("", layout + "\n");
  EXPECT_EQ(nbrechamp, 81);
}

// Reading with nothing open must end the run at once instead of using an empty pinput.
TEST_F(Input, NoDataFileGivesNoRecord) {
  read_record(true);
  EXPECT_FALSE(res);
}

}  // namespace

namespace {

// Uses data and layouts kept with the tests, so unlike Input it writes no files of its own.
class InputFixtures : public EngineTest {
 protected:
  static std::string fixture(const char* name) {
    return std::string(FIXTURES_DIR) + "/engine/" + name;
  }
};

// The fields of 10, 17, 8 and 20 bytes make the 55, and the line end is the fifth field. Both
// editions must cut the same two records and then stop.
TEST_F(InputFixtures, HelpPagesLayoutCutsRecordsOf55Bytes) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    ASSERT_EQ(open_input(fixture("adresses.dat"), fixture("format.def")), InputKind::fixed);
    EXPECT_EQ(nbrechamp, 5);
    ASSERT_TRUE(pinput->rewind());
    read_record(true);
    ASSERT_TRUE(res);
    EXPECT_EQ(std::string(champ[1].view()), "Dupont    ");
    EXPECT_EQ(std::string(champ[4].view()), "Paris               ");
    // The third field keeps its padding: a fixed field is the bytes of its columns, trailing
    // blanks included.
    read_record(false);
    ASSERT_TRUE(res);
    EXPECT_EQ(std::string(champ[2].view()), "3 place du Marche");
    EXPECT_EQ(std::string(champ[3].view()), "69002   ");
    read_record(false);
    EXPECT_FALSE(res);
  }
}

TEST_F(InputFixtures, HelpPagesModelRecordGivesAnEmptyFifthField) {
  ASSERT_EQ(open_input(fixture("adresses.txt"), std::nullopt), InputKind::delimited);
  delimiteur = ";";
  ASSERT_TRUE(pinput->rewind());
  read_record(true);
  ASSERT_TRUE(res);
  // Put in after the reading and before the splitting, so that split_record itself has to replace
  // the old value with the empty one.
  champ[5].assign("stale");
  split_record();
  EXPECT_EQ(std::string(champ[1].view()), "Dupont");
  EXPECT_EQ(std::string(champ[4].view()), "Paris");
  EXPECT_EQ(std::string(champ[5].view()), "");
}

}  // namespace
