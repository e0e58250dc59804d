/*
 * Checks how a list of firms is loaded, sorted, cut, pasted, marked and saved. With true, FirmSet
 * follows a file of raw four-byte IDs, or lists every firm when there is no file; with false it
 * lists all firms that have both a folder and a row. The tests write those bytes, load the set,
 * act on it and compare the resulting IDs, the changed mark and the file. Load has to come before
 * anything else done to a set, and Ids(set) gives the rows in list order.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "firmlist/tests/firmlisttest.h"
#include "firms/firmservices.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "shell/firms/firmcommandids.h"

namespace {

using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// The IDs go in as they lie in memory, with no separators or count: three IDs make 12 bytes. The
// tail can add a piece too short to be an ID.
std::string SetBytes(std::initializer_list<std::int32_t> ids, const std::string& tail = "") {
  std::string out;
  for (std::int32_t id : ids) {
    char b[4];
    std::memcpy(b, &id, 4);
    out.append(b, 4);
  }
  return out + tail;
}

class FirmSetTest : public FirmListTest {
 protected:
  // The firms are made out of name order, so a list left in creation order would not pass for a
  // sorted one.
  void SetUp() override {
    beta = MakeFirm("beta", "5260250274", "B");
    alfa = MakeFirm("Alfa", "1132853869", "z-alias");
    zeta = MakeFirm("Żeta", "PL555", "a-alias");
  }
  std::string SetFile() const { return FirmSet::SetFilePath(); }
  // A failed ASSERT here leaves only this helper: the calling test is marked as failed but runs
  // on.
  void WriteSet(const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(SetFile()).parent_path());
    ASSERT_TRUE(WriteFile(SetFile(), bytes));
  }
  std::int32_t beta = 0, alfa = 0, zeta = 0;
};

TEST_F(FirmSetTest, TheSetFileIsReadAsDesigned) {
  const std::string business = platform::win::JoinPath(folder.path(), "BUSINESS");
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    std::vector<std::string> extraFolders;
    std::vector<std::int32_t> expected;  // null ids filled in below
  };
  // In the second case 16 bytes hold four IDs; 0 and 777 match no firm, which leaves zeta, alfa in
  // file order. In the third, one ID is followed by two bytes, and their length is given because a
  // plain C string would end at the zero.
  std::vector<Case> cases = {
      {"no file: every firm by name", std::nullopt, {}, {alfa, beta, zeta}},
      {"set order, IDs of 0 and unknown firms dropped",
       SetBytes({zeta, 0, 777, alfa}),
       {},
       {zeta, alfa}},
      {"trailing bytes short of an ID ignored",
       SetBytes({beta}, std::string("\x05\x00", 2)),
       {},
       {beta}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the file of the case before, or the "no file" state could not be told from it.
    // Removing a file that is not there is no error.
    std::filesystem::remove(SetFile());
    if (c.file) WriteSet(*c.file);
    FirmSet set(true);
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(Ids(set), c.expected);
    // Dropping IDs while loading does not count as a change, so the second case too must leave the
    // set unmarked.
    EXPECT_FALSE(set.IsSetChanged());
  }
}

TEST_F(FirmSetTest, FirmFoldersAreNamesOfAtMostEightDigitsWithARow) {
  // Firms 12 and 12345678 exist as rows; their folders carry leading zeros
  // or the full eight digits; folders of nine digits or with letters are not
  // firms even when a row has their number.
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (12, 'Dwanaście')");
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (12345678, 'Osiem cyfr')");
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (123456789, 'Dziewięć cyfr')");
  const std::string business = platform::win::JoinPath(folder.path(), "BUSINESS");
  for (const char* name : {"0012", "12345678", "123456789", "12a"})
    std::filesystem::create_directories(platform::win::JoinPath(business, name));
  // A row without a folder is not listed either.
  std::filesystem::remove_all(platform::win::JoinPath(business, std::to_string(beta)));
  FirmSet set(false);
  ASSERT_TRUE(set.Load());
  // Name order: Alfa, Dwanaście, Osiem cyfr, Żeta. Folder "0012" stands for ID 12, so the folder
  // name is compared as a number, not as text.
  EXPECT_EQ(Ids(set), (std::vector<std::int32_t>{alfa, 12, 12345678, zeta}));
}

TEST_F(FirmSetTest, AnUnreadableSetFileIsToldAndNoListIsMade) {
  std::filesystem::create_directories(SetFile());  // a folder where the file should be
  FirmSet set(true);
  // A missing file means "every firm", but one that is there and can't be read must fail, or the
  // user would get the wrong list without being told.
  EXPECT_FALSE(set.Load());
  EXPECT_NE(answers.lastText().find("BSET"), std::string::npos) << answers.lastText();
}

TEST_F(FirmSetTest, SavingWritesTheListOrderAndADeletedFirmLeavesTheFile) {
  WriteSet(SetBytes({zeta, 777, alfa}));
  FirmSet set(true);
  ASSERT_TRUE(set.Load());
  // Loading leaves zeta, alfa, since 777 has no row; by name this turns into alfa, zeta, so the
  // order really changes.
  set.SortBy(FirmSet::kByName);
  EXPECT_TRUE(set.IsSetChanged());
  ASSERT_TRUE(set.SaveFirmSet());
  EXPECT_FALSE(set.IsSetChanged());
  EXPECT_EQ(ReadFile(SetFile()), SetBytes({alfa, zeta}));
}

TEST_F(FirmSetTest, AFailedSaveKeepsTheOldFileAndTheChangedMark) {
  WriteSet(SetBytes({zeta, alfa, beta}));
  FirmSet set(true);
  ASSERT_TRUE(set.Load());
  // The order goes from zeta, alfa, beta to alfa, beta, zeta, which sets the changed mark that the
  // failed save must keep.
  set.SortBy(FirmSet::kByNip);
  // The file system refuses to grow any file past two bytes (even for root).
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Writing past the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
  // the write just returns an error.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  // Only the soft limit is lowered, so the old value can be put back without special rights.
  tiny.rlim_cur = 2;
  setrlimit(RLIMIT_FSIZE, &tiny);
  const bool saved = set.SaveFirmSet();
  // The limit holds for the whole process, so it is lifted before any check that may write output;
  // the result waits in a variable.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(set.IsSetChanged());
  EXPECT_NE(answers.lastText().find("BSET"), std::string::npos) << answers.lastText();
  EXPECT_EQ(ReadFile(SetFile()), SetBytes({zeta, alfa, beta}));
}

TEST_F(FirmSetTest, SortsByNameAndAliasInPolishOrderAndByNipByteWise) {
  // This firm tells Polish order from byte order: by bytes "ala" would follow "Alfa" and "Ą" would
  // follow "z-alias".
  const std::int32_t lower = MakeFirm("ala", "abc", "Ą");
  struct Case {
    int kind;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {FirmSet::kByName, {lower, alfa, beta, zeta}},   // ala, Alfa, beta, Żeta
      {FirmSet::kByAlias, {zeta, lower, beta, alfa}},  // a-alias, Ą, B, z-alias
      {FirmSet::kByNip, {alfa, beta, zeta, lower}},    // digits, then "PL", then "abc"
  };
  FirmSet set(true);
  ASSERT_TRUE(set.Load());
  for (const Case& c : cases) {
    // beta lands at index 2 by name and by alias but at 1 by NIP, so the current position has to
    // follow the firm and not the index.
    set.SetCurrent(set.FindFirm(beta));
    set.SortBy(c.kind);
    EXPECT_EQ(Ids(set), c.expected) << c.kind;
    EXPECT_EQ(set.CurrentRow()->id, beta) << "the current firm stays current";
  }
}

TEST_F(FirmSetTest, ACutRowPastesOnceAndOnlyFromThisDatabase) {
  WriteSet(SetBytes({zeta}));
  FirmSet set(true);
  ASSERT_TRUE(set.Load());
  RunFirmCommand(firmcmd::kCutRow, set, host);
  EXPECT_TRUE(set.Empty());
  EXPECT_TRUE(set.IsSetChanged());
  // The cut emptied the list, so the state has no current row; pasting must depend on the
  // clipboard alone.
  FirmListState state{set.CurrentRow(), 2025, false, host.clipboard.Holds()};
  EXPECT_TRUE(IsFirmCommandEnabled(firmcmd::kPasteRow, state));
  RunFirmCommand(firmcmd::kPasteRow, set, host);
  EXPECT_EQ(Ids(set), std::vector<std::int32_t>{zeta});
  EXPECT_EQ(set.Current(), 0);
  EXPECT_EQ(set.CurrentRow()->shortName, "Żeta");
  // The state is a snapshot, so it is built anew after the paste to see that the clipboard no
  // longer holds a firm.
  state = {set.CurrentRow(), 2025, false, host.clipboard.Holds()};
  EXPECT_FALSE(IsFirmCommandEnabled(firmcmd::kPasteRow, state)) << "the clipboard was emptied";

  struct Case {
    const char* what;
    std::string text;
  };
  // The first text names a firm that does exist here, so its ID alone must not be enough. The last
  // adds ten zeros to a valid ID: 2 would become 20000000000, above the 32-bit limit of
  // 2147483647.
  const Case foreign[] = {
      {"a firm of another database", "kalder-firm:999999:" + std::to_string(alfa)},
      {"text of another kind", "Alfa"},
      {"a firm deleted since", FormatFirmClipboardText(4444)},
      {"digits beyond an ID", FormatFirmClipboardText(alfa) + "0000000000"},
  };
  for (const Case& c : foreign) {
    host.clipboard.content = c.text;
    EXPECT_FALSE(set.PasteRow(host.clipboard)) << c.what;
    EXPECT_EQ(Ids(set), std::vector<std::int32_t>{zeta}) << c.what;
  }
}

TEST_F(FirmSetTest, AChosenFirmIsAddedOnceAndMarkingsClearWhereTheUserMay) {
  WriteSet(SetBytes({alfa}));
  FirmSet set(true);
  ASSERT_TRUE(set.Load());
  FirmSet all(false);
  ASSERT_TRUE(all.Load());
  host.chosen = all.Row(all.FindFirm(alfa));
  RunFirmCommand(firmcmd::kPickFirm, set, host);
  EXPECT_FALSE(set.IsSetChanged()) << "a listed firm only becomes current";
  host.chosen = all.Row(all.FindFirm(beta));
  RunFirmCommand(firmcmd::kPickFirm, set, host);
  EXPECT_EQ(Ids(set), (std::vector<std::int32_t>{alfa, beta}));
  EXPECT_EQ(set.CurrentRow()->id, beta);
  EXPECT_TRUE(set.IsSetChanged());
  // Without this save the Load below would read the old file, which lists alfa only, and beta
  // would be missing.
  ASSERT_TRUE(set.SaveFirmSet());

  // User 7 may enter data of beta only: alfa keeps its marking.
  ASSERT_TRUE(SetFirmMarking(alfa, 3));
  ASSERT_TRUE(SetFirmMarking(beta, 4));
  // The markings were stored by firm ID, past this set, so the rows are loaded again to pick them
  // up.
  ASSERT_TRUE(set.Load());
  Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'Jan', 0)");
  Run("INSERT INTO UsrXRit VALUES (2, 1, " + std::to_string(beta) + ", 7)");
  LogIn(7);
  set.ClearAllMarkings();
  EXPECT_EQ(set.Row(set.FindFirm(alfa)).marking, 3);
  EXPECT_EQ(set.Row(set.FindFirm(beta)).marking, 0);
  // A fresh read shows that the marking was cleared in the database too, not just in the list's
  // row.
  FirmRecord stored;
  ASSERT_TRUE(stored.Load(beta));
  EXPECT_EQ(stored.Marking(), 0);
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
}

}  // namespace
