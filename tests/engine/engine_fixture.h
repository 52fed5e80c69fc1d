#pragma once
// A clean program for each engine test: start values, the terminal edition unless the
// test picks the other, a folder of its own for the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/edition.h"
#include "engine/files/textfile.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "tests/support/temp_folder.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_edition(terminal_edition);
    reset_state();
  }
  void TearDown() override {
    textfile::clear_faults();
    reset_state();
    set_edition(terminal_edition);
  }
  /// Chooses the edition and starts from its own start values.
  void use(const Edition& e) {
    set_edition(e);
    reset_state();
  }
  std::string path(const std::string& name) const { return folder_.path(name); }
  std::string write(const std::string& name, const std::string& bytes) const {
    return folder_.write(name, bytes);
  }
  std::string read(const std::string& name) const { return folder_.read(name); }
  /// How many files the test's folder holds, the lock file that rewrites of the formats
  /// file keep beside it aside.
  std::size_t files_in_folder() const {
    std::size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_))
      n += e.path().filename() != "formats.txt.lock";
    return n;
  }

  testsupport::TempFolder folder_;
  const std::string& dir_ = folder_.path();  ///< the test's folder
};

/// An engine test whose formats file is formats.txt in the test's own folder.
class FormatsFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    format_name = path("formats.txt");
  }
  void TearDown() override {
    format_name = "formats.txt";
    EngineTest::TearDown();
  }
};
