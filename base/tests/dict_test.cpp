/*
 * Checks tab-separated code lists: how the lines of a file become entries, what the user is told
 * when the file is absent, and whether the shipped lists hold the expected codes. Each test first
 * points KALDER_PROGRAM_DIR at a folder, because the lists are looked up there by bare name. The
 * first two tests use a temporary folder, and the last reads the bin folder of the build. Lookups
 * go both through a loaded Dict and through LookupCodeText, which takes the list's name with each
 * call.
 */
#include "base/dict/dict.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/msgbox/msgbox_answers.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedEnv;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

TEST(Dict, LineRules) {
  TempDir prog;
  ScopedEnv env("KALDER_PROGRAM_DIR", prog.path());
  WriteFile(prog.file("test.tsv"),
            "A\tpierwszy\n"
            "B\n"                             // no text: no entry
            "\tC\tbez kodu na pocz\xB9tku\n"  // leading TAB: fields shift, C is the code
            "D\t\t\tpo pustych polach\ttrzecie pole\n"
            "\n"
            "A\tdrugie A\r\n"
            "\xA3\xD3\tdu\xBF\x65 \xA3\xF3\x64\x9F\r\n"  // Windows-1250
            "E\t" +
                std::string(1500, 'x') + "\n");
  Dict dict;
  // The name is in capitals and has no extension while the file is test.tsv, so the file must be
  // found whatever the case of its name.
  ASSERT_TRUE(dict.Load("TEST"));
  std::map<std::string, std::string> seen;
  for (const DictEntry& e : dict.Entries()) seen.emplace(e.code, e.text);
  EXPECT_EQ(dict.Lookup("A", true), "pierwszy");
  EXPECT_EQ(dict.Lookup("B", true), "");
  // The second argument decides what an unknown code gives: true an empty text, false the code
  // itself.
  EXPECT_EQ(dict.Lookup("B", false), "B");
  EXPECT_EQ(dict.Lookup("C", true), "bez kodu na początku");
  EXPECT_EQ(dict.Lookup("D", true), "po pustych polach");
  EXPECT_EQ(dict.Lookup("ŁÓ", true), "duże Łódź");
  EXPECT_EQ(dict.Lookup("a", true), "") << "codes compare with case";
  // A long line is read in pieces of 1023 characters, each a line of its own.
  EXPECT_EQ(dict.Lookup("E", true), std::string(1021, 'x'));
  // The six are A twice, C, D, ŁÓ and the first piece of E. The repeated A stays in the list
  // although Lookup answers with the first one. The rest of E, 479 characters without a TAB, has
  // no text and is dropped as B is.
  EXPECT_EQ(dict.Entries().size(), 6u);

  EXPECT_EQ(LookupCodeText("test", "A", true), "pierwszy");
  EXPECT_EQ(LookupCodeText("test", "Z", false), "Z");
  EXPECT_EQ(LookupCodeText("test", "", false), "");
  // The width counts characters, not bytes: ŁÓ is two characters but four bytes in UTF-8.
  EXPECT_EQ(CutCodeToWidth("ŁÓD", 2), "ŁÓ");
}

TEST(Dict, MissingFileIsReported) {
  TempDir prog;
  ScopedEnv env("KALDER_PROGRAM_DIR", prog.path());
  ScopedMsgBoxAnswers answers;
  Dict dict;
  EXPECT_FALSE(dict.Load("brak"));
  EXPECT_EQ(answers.lastText(), "Nie można odczytać pliku\n" + prog.file("brak.TSV"));
  // A list that cannot be read still gives the code back, after a message worded differently from
  // the one Load shows.
  EXPECT_EQ(LookupCodeText("brak", "PL", false), "PL");
  EXPECT_EQ(answers.lastText(), "Problem z plikiem: \"" + prog.file("brak.TSV") +
                                    "\"\nPrzyczyna: nie znaleziono pliku");
  EXPECT_EQ(LookupCodeText("brak", "", false), "");
  EXPECT_EQ(answers.asked().size(), 2u) << "an empty code reads no file";
}

TEST(Dict, ShippedDictionariesHoldTheirLists) {
  ScopedEnv env("KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin");
  struct Expect {
    const char* name;
    std::size_t width;  // codes of exactly this width, or at most it when not exact
    bool exact;
    // A lower bound, so a list may grow without breaking the test.
    std::size_t minEntries;
  } lists[] = {
      {"country", 2, true, 240}, {"UE", 2, true, 27},         {"US", 4, true, 380},
      {"GTU2", 2, true, 13},     {"ProcSprz", 14, false, 13}, {"ProcSprz22", 14, false, 12},
      {"ProcZak", 6, false, 2},  {"ProcZak22", 6, false, 1},  {"PAY", 2, true, 1},
      {"EDUCATIO", 2, true, 1},  {"KINSHIP", 2, true, 1},     {"NFZ", 3, true, 16},
      {"holidays", 4, true, 3},  {"leave2", 3, true, 1},      {"bezsklad", 3, true, 1},
  };
  for (const Expect& list : lists) {
    Dict dict;
    ASSERT_TRUE(dict.Load(list.name)) << list.name;
    EXPECT_GE(dict.Entries().size(), list.minEntries) << list.name;
    std::set<std::string> codes;
    for (const DictEntry& e : dict.Entries()) {
      if (list.exact)
        EXPECT_EQ(e.code.size(), list.width) << list.name << " " << e.code;
      else
        EXPECT_LE(e.code.size(), list.width) << list.name << " " << e.code;
      // insert tells whether the code was new. A repeated code would hide its second text, since
      // Lookup stops at the first.
      EXPECT_TRUE(codes.insert(e.code).second) << list.name << " twice: " << e.code;
      EXPECT_FALSE(e.text.empty());
    }
  }
  Dict country, ue, us, gtu, sales22, purchases22;
  // The loop above has already asserted that these six lists load.
  country.Load("country");
  ue.Load("UE");
  us.Load("US");
  gtu.Load("GTU2");
  sales22.Load("ProcSprz22");
  purchases22.Load("ProcZak22");
  EXPECT_EQ(country.Lookup("PL", true), "POLSKA");
  EXPECT_EQ(country.Lookup("DE", true), "NIEMCY");
  EXPECT_EQ(ue.Lookup("EL", true), "Grecja");
  EXPECT_FALSE(ue.Contains("GB"));
  EXPECT_EQ(us.Lookup("1471", true), "PIERWSZY MAZOWIECKI URZĄD SKARBOWY W WARSZAWIE");
  EXPECT_EQ(gtu.Lookup("10", true), "Dostawa budynków, budowli i gruntów");
  EXPECT_TRUE(sales22.Contains("WSTO_EE"));
  EXPECT_TRUE(sales22.Contains("IED"));
  EXPECT_FALSE(sales22.Contains("MPP"));
  EXPECT_FALSE(sales22.Contains("SW"));
  EXPECT_TRUE(purchases22.Contains("IMP"));
  EXPECT_FALSE(purchases22.Contains("MPP"));
  EXPECT_EQ(LookupCodeText("US", "0202", true), "URZĄD SKARBOWY W BOLESŁAWCU");
}
