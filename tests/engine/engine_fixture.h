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

#include "engine/edition.h"
#include "engine/job.h"
#include "engine/textfile.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_edition(terminal_edition);
    reset_state();
    char tmpl[] = "/tmp/engine_test_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  void TearDown() override {
    textfile::clear_faults();
    reset_state();
    set_edition(terminal_edition);
    ::chmod(dir_.c_str(), 0700);
    std::filesystem::remove_all(dir_);
  }
  /// Chooses the edition and starts from its own start values.
  void use(const Edition& e) {
    set_edition(e);
    reset_state();
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// Names of the files in the test's folder.
  std::size_t files_in_folder() const {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }

  std::string dir_;
};
