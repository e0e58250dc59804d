#include <gtest/gtest.h>

#include "shell/app/cmdline.h"

namespace {

struct SwitchCase {
  const char* line;
  bool ask, repair, compact, exportAll, hasYear;
  unsigned short year;
  bool yearInRange;
};

TEST(CommandLineTest, SwitchesAreFoundAnywhereInTheUpperCasedLine) {
  const SwitchCase cases[] = {
      {"", false, false, false, false, false, 0, false},
      {"/b", true, false, false, false, false, 0, false},
      {"\"/home/ola/b/x\"", true, false, false, false, false, 0, false},  // "/b" inside a path
      {"C:/apps", false, false, false, true, false, 0, false},            // "/A" after upper-casing
      {"/r /c", false, true, true, false, false, 0, false},
      {"/Y2010", false, false, false, false, true, 2010, true},
      {"/y2030", false, false, false, false, true, 2030, true},
      {"/y2031", false, false, false, false, true, 2031, false},
      {"/Y", false, false, false, false, true, 0, false},
      {"/Yx2024", false, false, false, false, true, 0, false},
      {"/Y67546", false, false, false, false, true, 2010, true},  // truncated to 16 bits
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLineSwitches s = ParseCommandLine(c.line);
    EXPECT_EQ(c.ask, s.askFolder);
    EXPECT_EQ(c.repair, s.repair);
    EXPECT_EQ(c.compact, s.compact);
    EXPECT_EQ(c.exportAll, s.exportAll);
    EXPECT_EQ(c.hasYear, s.hasYear);
    EXPECT_EQ(c.year, s.year);
    EXPECT_EQ(c.yearInRange, s.YearInRange());
  }
}

TEST(CommandLineTest, ArgumentsWithBlanksAreQuotedWhenJoined) {
  EXPECT_EQ("/Y2024 \"/home/ala/moje dane\"", JoinArguments({"/Y2024", "/home/ala/moje dane"}));
}

}  // namespace
