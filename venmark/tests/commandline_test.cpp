#include <gtest/gtest.h>

#include <string>

#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "shell/app/version.h"

namespace {

using kalder::testing::RunCommand;

// What a program prints and how it ends when started from a terminal
// without any display: its standard output, then its status and its errors.
struct Started {
  std::string out;
  int status = -1;
  std::string err;
};

Started StartWithoutDisplay(const std::string& program, const std::string& arguments) {
  const kalder::testing::TempDir dir;
  const std::string errors = dir.file("err.txt");
  Started s;
  s.out = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(KALDER_BINARY_DIR) +
                         "/bin/" + program + "' " + arguments + " 2>'" + errors + "'",
                     &s.status);
  s.err = kalder::testing::ReadFile(errors);
  return s;
}

// --help and --version answer and end well without a display; any other
// start says it needs one and ends with 1 instead of the window system's
// abort.
TEST(CommandLine, AnswersWithoutADisplayAndRefusesToStartWithoutOne) {
  struct Case {
    const char* program;
    const char* title;
  } cases[] = {{"venmark", "Kalder VX"}, {"backup", "Archiwizator"}, {"dravel", "Edytor formularzy"}};
  for (const Case& c : cases) {
    const Started help = StartWithoutDisplay(c.program, "--help");
    EXPECT_EQ(help.status, 0) << c.program;
    EXPECT_NE(help.out.find(std::string("Użycie: ") + c.program + " [przełączniki]"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("--version  wersja programu"), std::string::npos) << help.out;

    const Started version = StartWithoutDisplay(c.program, "--version");
    EXPECT_EQ(version.status, 0) << c.program;
    EXPECT_EQ(version.out, std::string(c.program) + " " + kVersionText + " (" + c.title + ")\n");

    const Started start = StartWithoutDisplay(c.program, "/B");
    EXPECT_EQ(start.status, 1) << c.program;
    EXPECT_EQ(start.out, "");
    EXPECT_NE(start.err.find("program potrzebuje ekranu graficznego"), std::string::npos) << start.err;
  }
  const Started venmark = StartWithoutDisplay("venmark", "--help");
  EXPECT_NE(venmark.out.find("/Y<rok>    rok roboczy (od 2010 do 2030)"), std::string::npos) << venmark.out;
}

}  // namespace
