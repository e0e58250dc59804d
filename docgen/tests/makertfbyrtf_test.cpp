#include "docgen/rtf/makertfbyrtf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "docgen_testing.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

TEST(CMakeRtfByRtf, FillsMarkersEvenWhenFormattingSplitsThem) {
  docgen_testing::ScopedLibraryHooks hooks;
  TempDir dir;
  kalder::testing::ScopedEnv tmp("TMPDIR", dir.path());
  const std::string templ =
      "{\\rtf1\\ansi\\ansicpg1250 {\\fonttbl{\\f0 Arial;}}\n"
      "\\pard Firma: <<NAZWA_FIRMY>>\\par\n"
      "Adres: <<AD{\\b\\rsid123 RES}_FIRMY>>\\par\n"
      "Kwota: \\{<<KWOTA>>\\} <<BRAK>> << nie pole >> <<>>\\par\n"
      "}";
  WriteFile(dir.file("szablon.rtf"), templ);

  CMakeRtfByRtf rtf("RoznicaKursowa");
  EXPECT_FALSE(rtf.Open(dir.file("brak.rtf")));
  EXPECT_FALSE(rtf.Make());
  ASSERT_TRUE(rtf.Open(dir.file("szablon.rtf")));
  rtf.SetField("NAZWA_FIRMY", "Usługi {Łąka} \\ Sp. z o.o.");
  rtf.SetField("ADRES_FIRMY", "ul. Długa 1\n00-001 Łódź");
  rtf.SetField("KWOTA", "1 234,56");
  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1250 {\\fonttbl{\\f0 Arial;}}\n"
      "\\pard Firma: Us\\u322?ugi \\{\\u321?\\u261?ka\\} \\\\ Sp. z o.o.\\par\n"
      "Adres: ul. D\\u322?uga 1\\line 00-001 \\u321?\\u243?d\\u378?{\\b\\rsid123 }\\par\n"
      "Kwota: \\{1 234,56\\} <<BRAK>> << nie pole >> <<>>\\par\n"
      "}";
  EXPECT_EQ(rtf.Fill(), expected);

  ASSERT_TRUE(rtf.Make());
  EXPECT_EQ(rtf.GetPath().rfind(platform::win::ProgramTempDir() + "/RoznicaKursowa_", 0), 0u);
  EXPECT_EQ(ReadFile(rtf.GetPath()), expected);
  // Documents hold personal data: readable by the user alone.
  struct stat st {};
  ASSERT_EQ(::stat(rtf.GetPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(hooks.opened.size(), 1u);
  EXPECT_EQ(hooks.opened[0], rtf.GetPath());
}
