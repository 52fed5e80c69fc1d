#pragma once
// Helpers shared by the printing run's tests: a message place that records what the run
// says, a scratch folder, and a format slot filled in one call.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/records/input.h"
#include "engine/run/run.h"
#include "tests/support/temp_folder.h"

namespace runtest {

/// Records every message and answers the count question from a list.
class FakePlace : public MessagePlace {
 public:
  std::vector<std::string> shown;
  std::deque<std::optional<int16_t>> answers;
  int questions = 0;
  bool at_keyboard = true;
  std::vector<int> failures;

  void show(std::string_view text) override { shown.emplace_back(text); }
  std::optional<int16_t> ask_count() override {
    ++questions;
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  bool interactive() const override { return at_keyboard; }
  void output_failed(int err) override { failures.push_back(err); }
  /// Everything shown, joined.
  std::string all() const {
    std::string s;
    for (auto& t : shown) s += t;
    return s;
  }
};

/// A folder of its own for one test, removed afterwards.
using Scratch = testsupport::TempFolder;

using testsupport::slurp;

/// An expected output from tests/fixtures/run.
inline std::string fixture(const std::string& name) {
  return slurp(std::string(FIXTURES_DIR) + "/run/" + name);
}

/// The values of a label sheet, in the order of the formats file.
struct Format {
  int16_t N = 1, C = 10, L = 1, M = 0, H = 0, V = 0, R = 0, P = 0;
  std::string before = "", after = "";  ///< page strings as written
};

/// Fills slot 1 with f and makes it the job's format.
inline void use_format(const Format& f) {
  etilar[1] = f.N;
  maxcareti[1] = f.C;
  maxligeti[1] = f.L;
  marge[1] = f.M;
  maxintetihor[1] = f.H;
  maxintetiver[1] = f.V;
  maxetipag[1] = f.R;
  maxpagcad[1] = f.P;
  set_page_strings(1, f.before, f.after);
  libelle[1] = "essai";
  FORMAT = 1;
  FORMATS = 1;
}

/// Makes the job a screen job whose line i shows texts[i-1].
inline void screen_job(const std::vector<std::string>& texts) {
  inputfile = "ECRAN";
  ALECRAN = 1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    champ[i + 1].assign(texts[i]);
    place[i + 1].assign(std::to_string(i + 1));
  }
  FICHIER = PRESENTATION = 1;
}

/// Makes the job a delimited job on data (";" between fields) with the given presentation.
inline void delimited_job(const Scratch& dir, const std::string& data,
                          const std::vector<std::string>& lines) {
  ASSERT_EQ(open_input(dir.write("data.txt", data), std::nullopt), InputKind::delimited);
  delimiteur = ";";
  for (std::size_t i = 0; i < lines.size(); ++i) place[i + 1].assign(lines[i]);
  FICHIER = PRESENTATION = 1;
}

/// Starts every test from a clean terminal-edition program.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(terminal_edition); }
  /// Starts again from a clean program of edition e, with a new message place.
  void fresh(const Edition& e) {
    set_edition(e);
    reset_state();
    outputfile = dir.path("out.prn");
    msg = FakePlace();
  }
  void TearDown() override {
    textfile::clear_faults();
    reset_state();
    set_edition(terminal_edition);
  }
  /// Runs with the fake place and returns the output's bytes.
  std::string run(const RunSteps& steps = {}) {
    EXPECT_EQ(execution(msg, steps), RUN_DONE);
    return slurp(outputfile);
  }
  Scratch dir;
  FakePlace msg;
};

}  // namespace runtest
