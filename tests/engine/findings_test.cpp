// Inputs the fuzzers found wrong, each kept as a small fixture beside the test that
// shows what the programs now do with it.
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine_fixture.h"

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

}  // namespace
