// One job's working state does not reach the next: after reset_state the engine acts as
// in a program just started, whatever the job before it left half way.
#include <string>

#include "engine/job/formats.h"
#include "engine/records/input.h"
#include "engine_fixture.h"

namespace {

class Reset : public EngineTest {};

// A record that fills the record buffer has its end stand for the closing delimiter;
// the next job's records do not: what follows their last delimiter is no field.
TEST_F(Reset, ARecordThatFilledItsBufferIsForgotten) {
  ASSERT_EQ(open_input(write("full.txt", std::string(250, 'x') + ";yyy\n"), std::nullopt),
            InputKind::delimited);
  delimiteur = ";";
  read_record(true);
  ASSERT_TRUE(res);
  ASSERT_EQ(mes.size(), LIGNE::limit());
  reset_state();
  delimiteur = ";";
  mes.assign("a;b");
  split_record();
  EXPECT_EQ(std::string(champ[1].view()), "a");
  EXPECT_EQ(std::string(champ[2].view()), "") << "taken as if the buffer had been full";
}

// A formats load cut short by a read error refuses the rewrite of that job only.
TEST_F(Reset, AFormatsLoadCutShortIsForgotten) {
  format_name = write("formats.txt", "A;1;2;3;4;5;6;7;8;;;\n");
  ASSERT_TRUE(open_formats());
  textfile::inject_fault(1);
  EXPECT_EQ(read_formats(), 0);
  textfile::clear_faults();
  reset_state();
  format_name = path("formats.txt");
  EXPECT_EQ(write_formats([] { return std::string("N"); }), FormatsSave::written);
  format_name = "formats.txt";
}

}  // namespace
