// Inputs the fuzzers found wrong, each kept as a small fixture beside the test that
// shows what the programs now do with it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/job/formats.h"
#include "engine/records/input.h"
#include "engine_fixture.h"
#include "run_support.h"

namespace {

const std::string findings = std::string(FIXTURES_DIR) + "/findings/";

class Findings : public EngineTest {};

// Field 4 of each record of one pass from the first record.
std::vector<std::string> fourth_fields() {
  std::vector<std::string> seen;
  EXPECT_TRUE(pinput->rewind());
  for (read_record(true); res; read_record(false)) {
    split_record();
    seen.emplace_back(champ[4].view());
  }
  return seen;
}

// A record with fewer fields than the one before it shows that record's later fields
// (the stores keep their latest value), but a run never starts with fields of the run
// before: the first record of every run sees empty stores, so a job printed twice
// prints the same labels twice.
TEST_F(Findings, SecondRunStartsWithoutTheFieldsOfTheFirst) {
  for (const Edition* e : {&terminal_edition, &windowed_edition}) {
    use(*e);
    delimiteur = ";";
    ASSERT_EQ(open_input(findings + "short_first_record.txt", std::nullopt), InputKind::delimited);
    const std::vector<std::string> expected = {"", "d", "f"};
    EXPECT_EQ(fourth_fields(), expected);
    EXPECT_EQ(fourth_fields(), expected);
  }
}

// The fault loop found that a read error while the formats file was loaded looked like
// its end: the table came out short, and the next rewrite replaced the user's formats by
// that short table. Now the rewrite refuses, before its question, and the file stays.
TEST_F(Findings, FormatsLoadCutShortByAReadErrorIsNeverWrittenBack) {
  const std::string formats = "A;1;2;3;4;5;6;7;8;;;\r\nB;1;2;3;4;5;6;7;8;;;\r\n";
  format_name = write("formats.txt", formats);
  ASSERT_TRUE(open_formats());
  textfile::inject_fault(1);  // the first read
  EXPECT_EQ(read_formats(), 0);
  textfile::clear_faults();
  bool asked = false;
  EXPECT_EQ(write_formats([&] { return asked = true, std::string("O"); }), FormatsSave::failed);
  EXPECT_FALSE(asked);
  EXPECT_EQ(read("formats.txt"), formats);
  // Loaded whole again, the same table rewrites as usual.
  close_formats();
  ASSERT_TRUE(open_formats());
  EXPECT_EQ(read_formats(), 2);
  EXPECT_EQ(write_formats([] { return std::string("N"); }), FormatsSave::written);
  format_name = "formats.txt";
}

class RunFindings : public runtest::RunTest {};

// The fault loop found that a data file whose reading failed ended the labels as if the
// data had ended, and the run reported its count as done. Now it is a failed run: the
// message of the input file, no count, no settings saved.
TEST_F(RunFindings, DataFileThatCannotBeReadFailsTheRun) {
  runtest::use_format({.N = 1, .C = 10, .L = 1});
  runtest::delimited_job(dir, "Marie;\r\nJean;\r\n", {"1"});
  bool saved = false;
  RunSteps steps;
  steps.last = [&saved](long) { return saved = true; };
  textfile::inject_fault(3);  // after opening the output and positioning the data: its first read
  EXPECT_EQ(execution(msg, steps), RUN_FAILED);
  EXPECT_NE(msg.all().find("Err. fichier entree"), std::string::npos);
  EXPECT_EQ(msg.all().find("etiquettes"), std::string::npos);
  EXPECT_FALSE(saved);
}

// Found while writing the fault tests: a rewrite aimed at a node that is no regular file
// (a device such as /dev/full, a socket) renamed its new file over the node, which run as
// root replaced the device for the whole system. Such a node is now written in place; a
// socket, which cannot be opened for writing, makes the rewrite fail and stays a socket.
TEST_F(Findings, RewriteNeverReplacesANodeThatIsNoFile) {
  const std::string node = path("socket");
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(node.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, node.c_str(), node.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string link = path("link");
  ASSERT_EQ(::symlink(node.c_str(), link.c_str()), 0);
  for (const std::string& target : {node, link}) {
    if (auto out = textfile::Replacement::begin(target)) {
      out->write("text\n");
      EXPECT_FALSE(out->commit());
    }
    struct stat st {};
    ASSERT_EQ(::lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << target;
    EXPECT_EQ(files_in_folder(), 2u) << "a temporary file was left";
  }
  ::close(fd);
}

// The run fuzzer found that a line end arriving when the writer's buffer held one byte
// less than its size wrote its carriage return and line feed one byte past the buffer
// (caught by the sanitizers). Every length around the buffer's size now goes out whole.
TEST_F(Findings, LineEndAtTheEndOfTheWriteBufferStaysInside) {
  // Around every buffer size the writer has had or may have.
  std::vector<std::size_t> lengths;
  for (std::size_t size : {std::size_t{1} << 16, std::size_t{1} << 20})
    for (std::size_t n = size - 3; n <= size + 1; ++n) lengths.push_back(n);
  for (std::size_t n : lengths) {
    SCOPED_TRACE(n);
    auto out = textfile::Writer::create(path("out"), textfile::Mode::text);
    ASSERT_TRUE(out);
    const std::string text(n, 'x');
    EXPECT_TRUE(out->write(text + "\n"));
    EXPECT_TRUE(out->write_line(text));
    EXPECT_TRUE(out->close());
    EXPECT_EQ(read("out"), text + "\r\n" + text + "\r\n");
  }
}

}  // namespace
