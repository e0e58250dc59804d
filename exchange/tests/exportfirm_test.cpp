/*
 * Runs whole exports with the real firm writers and compares the files taken out of the archive
 * with the rows and files put in. MakeAlfa builds one well-filled firm; tests add bare or damaged
 * firms and owners, call ExportDatabases and then check the archive, its label, the log and the
 * progress bar. A damaged database is a text file written over the real path, so opening it fails.
 * Whether that ends the run depends on the kind of export: the whole database goes on without that
 * firm, a one-firm archive is not made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/notes/notesfile.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/label.h"
#include "exchange/tests/transferfixture.h"
#include "platform/win/profile.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

class FirmExport : public TransferFixture {
 protected:
  // Alfa: an alias, a suspension to the open end, a contractor, notes, a
  // logo, a period list and its settings; with the secret it must not carry.
  std::int32_t MakeAlfa() {
    FirmRecord r;
    r.SetShortName("Alfa");
    r.SetNip("111-222-33-44");
    r.SetAlias("AL");
    r.SetPdfPassword("TajneHaslo77");
    // Checks here are EXPECT, not ASSERT, because an ASSERT returns without a value and so does
    // not compile in a method that returns the id.
    EXPECT_TRUE(r.Save());
    MakeFirmDatabase(r.id);
    // The later suspension goes in first, so the sorted output in the test shows that the export
    // orders them by date.
    AddFirmRow(r.id, "suspens",
               {{"from_date", DateValue(2024, 3, 1)}, {"thru_date", DateValue(2200, 12, 31)}});
    AddFirmRow(r.id, "suspens",
               {{"from_date", DateValue(2021, 1, 4)}, {"thru_date", DateValue(2021, 6, 30)}});
    AddFirmRow(r.id, "Kontrahent", {{"NAZWA", "Dostawca"}, {"NIP", "5260000000"}});
    EXPECT_FALSE(WriteNotesFile(GetFirmFolder(r.id), "Notatka o firmie").has_value());
    // The length is passed because the third byte is zero and would end a plain C string after two
    // bytes.
    EXPECT_TRUE(WriteFile(GetFirmFolder(r.id) + "/Prds_VAT", std::string("\x01\x02\x00\x03", 4)));
    platform::win::WritePrivateProfileString("Faktury", "Kopie", "2",
                                             GetFirmFolder(r.id) + "/business.ini");
    dao::CdbRecordset firma = Main().OpenRecordset("Firma", dao::dbOpenTable);
    firma.SetIndex("ID");
    // SetIndex has to come before Seek, which searches the chosen index; Edit and Update then
    // enclose the change to the row found.
    firma.Seek("=", {dao::Variant(r.id)});
    firma.Edit();
    firma.SetField("jpg", dao::Variant::Binary("\xFF\xD8logo", 6));
    firma.Update();
    firma.Close();
    return r.id;
  }

};

TEST_F(FirmExport, AFirmCarriesItsLineAndFolder) {
  const std::int32_t alfa = MakeAlfa();
  ASSERT_TRUE(ExportDatabases({kOneFirm, "111-222-33-44", alfa, "Alfa", false}));
  const auto files = ArchiveFiles(archive_);
  const std::string b = "b\\" + std::to_string(alfa) + "\\";
  ASSERT_EQ(files.count("frm.tsv"), 1u);
  const std::string& frm = files.at("frm.tsv");
  EXPECT_EQ(frm.rfind(std::to_string(alfa) + "\tAL\t", 0), 0u) << frm;
  // The open end date 2200-12-31 is not written and its tab goes too, as empty columns at a line's
  // end are dropped.
  EXPECT_EQ(files.at(b + "suspens.tsv"), "2021-01-04\t2021-06-30\r\n2024-03-01\r\n");
  EXPECT_EQ(files.at(b + "kt.tsv"), "Dostawca\t5260000000\r\n");
  EXPECT_EQ(files.at(b + "notes.txt"), "Notatka o firmie");
  EXPECT_EQ(files.at(b + "logo.jpg"), "\xFF\xD8logo");
  EXPECT_EQ(files.at(b + "Prds_VAT"), std::string("\x01\x02\x00\x03", 4));
  EXPECT_NE(files.at(b + "profile.tsv").find("Kopie\t2"), std::string::npos);
  // The PDF password travels sealed only.
  for (const auto& [name, content] : files)
    EXPECT_EQ(content.find("TajneHaslo77"), std::string::npos) << name;
  const std::string log = ReadFile(ExportLogPath(archive_));
  EXPECT_NE(log.find("\r\nEksport firmy Alfa, NIP 111-222-33-44, alias AL\r\n"
                     "eksport przebiegł prawidłowo\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(sandbox_.progress().pos, sandbox_.progress().range);
  EXPECT_EQ(sandbox_.progress().range, 59);
}

// An empty firm: its line and an empty folder, no table file.
TEST_F(FirmExport, AnEmptyFirmLeavesOnlyItsLine) {
  const std::int32_t id = AddFirm("Pusta", "");
  ASSERT_TRUE(ExportDatabases({kOneFirm, "", id, "Pusta", false}));
  const auto files = ArchiveFiles(archive_);
  std::vector<std::string> names;
  for (const auto& [name, content] : files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"frm.tsv", "label.txt"}));
  const std::string log = ReadFile(ExportLogPath(archive_));
  // With no NIP the line ends after "NIP" and its space, and without an alias the alias part is
  // missing altogether.
  EXPECT_NE(log.find("Eksport firmy Pusta, NIP \r\neksport przebiegł prawidłowo"),
            std::string::npos)
      << log;
}

// A firm whose database cannot be opened is left out and named; the others
// are exported whole and the archive is made.
TEST_F(FirmExport, AFirmWhoseDatabaseFailsIsLeftOutAndTheOthersComplete) {
  const std::int32_t alfa = MakeAlfa();
  const std::int32_t beta = AddFirm("Beta", "222-333-44-55");
  ASSERT_TRUE(WriteFile(GetFirmDatabasePath(beta), "to nie jest baza danych"));
  const std::int32_t gamma = AddFirm("Gamma", "333-444-55-66");
  AddFirmRow(gamma, "suspens", {{"from_date", DateValue(2022, 2, 1)}});
  AddOwner("Jan", "Kowalski", "");
  const std::int32_t broken = AddOwner("Ewa", "Zła", "999");
  ASSERT_TRUE(WriteFile(GetOwnerDatabasePath(broken), "uszkodzona"));
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const auto files = ArchiveFiles(archive_);
  const std::string& frm = files.at("frm.tsv");
  EXPECT_EQ(frm.find("\tBeta\t"), std::string::npos) << frm;
  // One line for each exported firm: three firms less the damaged one.
  EXPECT_EQ(std::count(frm.begin(), frm.end(), '\n'), 2);
  for (const auto& [name, content] : files)
    EXPECT_NE(name.rfind("b\\" + std::to_string(beta) + "\\", 0), 0u) << name;
  EXPECT_EQ(files.count("b\\" + std::to_string(gamma) + "\\suspens.tsv"), 1u);
  EXPECT_EQ(files.count("b\\" + std::to_string(alfa) + "\\kt.tsv"), 1u);
  TransferLabel label;
  ASSERT_TRUE(ReadArchiveLabel(label, archive_));
  // The label counts what was written, not what was asked for: 3 - 1 firms and 2 - 1 owners.
  EXPECT_EQ(label.firmCount, 2);
  EXPECT_EQ(label.ownerCount, 1);
  EXPECT_EQ(files.at("wsl25.tsv").find("Ewa"), std::string::npos);
  for (const auto& [name, content] : files)
    EXPECT_NE(name.rfind("p\\" + std::to_string(broken) + "\\", 0), 0u) << name;
  const std::string log = ReadFile(ExportLogPath(archive_));
  EXPECT_NE(log.find("Nie wyeksportowano firmy Beta (NIP 222-333-44-55): "), std::string::npos)
      << log;
  EXPECT_NE(log.find("Nie wyeksportowano właściciela Ewa Zła (NIP 999): "), std::string::npos)
      << log;
  EXPECT_EQ(JobLogProblemCount(), 2);
  EXPECT_EQ(sandbox_.progress().pos, sandbox_.progress().range);
  // The range is made for 3 firms and 2 owners, the failed ones included, and the bar still
  // reaches its end, so the steps of a skipped one must be made up.
  EXPECT_EQ(sandbox_.progress().range, ExportProgressRange(3, 2));
  // The warning names the log; the archive stays.
  EXPECT_EQ(sandbox_.answers().lastText().rfind("Nie wszystkie dane udało się wyeksportować", 0),
            0u);
}

// Alone in its archive, the failing firm ends the export: no archive.
TEST_F(FirmExport, AOneFirmArchiveOfAFailingFirmIsNotMade) {
  const std::int32_t beta = AddFirm("Beta", "222-333-44-55");
  ASSERT_TRUE(WriteFile(GetFirmDatabasePath(beta), "to nie jest baza danych"));
  EXPECT_FALSE(ExportDatabases({kOneFirm, "", beta, "Beta", false}));
  EXPECT_FALSE(fs::exists(archive_));
}

}  // namespace
}  // namespace kdx
