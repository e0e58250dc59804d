// The export wizard's proposed file: the folder of the last package or
// import file, else the common documents folder.
#include <gtest/gtest.h>

#include "docformats/package/exportperiod.h"

namespace {

TEST(ExportPeriod, TheProposedFileTakesTheLastFilesFolder) {
  const struct {
    const char* last;
    const char* proposed;
  } cases[] = {
      {"/home/ala/pakiety/marzec.xml", "/home/ala/pakiety/dokumenty.xml"},
      {"", "/dok/dokumenty.xml"},
      {"marzec.xml", "/dok/dokumenty.xml"},            // no folder part
      {"/marzec.xml", "/dok/dokumenty.xml"},           // a separator only at the start
      {"C:\\Dane\\marzec.xml", "C:\\Dane/dokumenty.xml"},  // kept from the designed program
  };
  for (const auto& c : cases) EXPECT_EQ(ProposedPackagePath(c.last, "/dok", "dokumenty"), c.proposed) << c.last;
}

}  // namespace
