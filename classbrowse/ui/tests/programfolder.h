#pragma once

#include <filesystem>
#include <string>

#include "classbrowse/layout.h"
#include "classbrowse/testing/samplelists.h"
#include "platform/testing/tempdir.h"

namespace classbrowse_test {

// A program folder of a test: both browser libraries as built, and their
// list files made from the sample lists when wanted. The program takes it as
// its own folder for the scope.
class ProgramFolder {
 public:
  explicit ProgramFolder(bool withLists = true) {
    for (const char* lib : {"libnomexa.so", "libklasora.so"})
      std::filesystem::copy_file(std::string(KALDER_BINARY_DIR "/bin/") + lib, dir_.file(lib));
    if (withLists) WriteLists();
  }
  void WriteLists() {
    for (classbrowse::Layout layout : {classbrowse::Layout::kCn2020, classbrowse::Layout::kPkwiu2008})
      kalder::testing::WriteFile(List(layout), classbrowse::testing::SampleListFile(layout));
  }
  std::string List(classbrowse::Layout layout) const { return dir_.file(classbrowse::ListFileName(layout)); }
  std::string Library(const char* name) const { return dir_.file(name); }
  const std::string& path() const { return dir_.path(); }

 private:
  kalder::testing::TempDir dir_;
  kalder::testing::ScopedEnv env_{"KALDER_PROGRAM_DIR", dir_.path()};
};

}  // namespace classbrowse_test
