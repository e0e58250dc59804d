#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/settings/machineini.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/label.h"
#include "exchange/tests/transferfixture.h"
#include "platform/testing/childprocess.h"
#include "platform/win/profile.h"
#include "shell/app/exportservice.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

using OwnerExport = TransferFixture;

struct LineCase {
  const char* what;
  void (*fill)(OwnerRecord&);
  int column;  // from 1
  std::string text;
};

// The columns of the owner's line that the block's flags and texts decide.
TEST(OwnerLineColumns, FromTheOwnerRecord) {
  const LineCase cases[] = {
      {"insurances set, others clear",
       [](OwnerRecord& o) { o.SetFlags(0xFFFF, false), o.SetFlags(0x0F00, true); }, 34, "1"},
      {"estate clear", [](OwnerRecord& o) { o.SetFlags(0xFFFF, false); }, 12, ""},
      {"estate", [](OwnerRecord& o) { o.SetFlags(ownerflag::kEstate, true); }, 12, "1"},
      {"payer 0", [](OwnerRecord& o) { o.SetPayerFirm("0"); }, 32, ""},
      {"payer 17", [](OwnerRecord& o) { o.SetPayerFirm("17"); }, 32, "17"},
      {"old e-mail", [](OwnerRecord& o) { o.data.SetText(ownerblock::kOldEmail, 30, "a@b.pl"); },
       27, "a@b.pl"},
      {"sw2022", [](OwnerRecord& o) { o.SetSw2022(3); }, 43, "3"},
      {"insured since", [](OwnerRecord& o) { o.SetInsuranceFrom(MakePackedDate(2020, 2, 29)); },
       39, "2020-02-29"},
  };
  for (const LineCase& c : cases) {
    OwnerRecord o;
    o.Init();
    o.SetZusShortName("Z");  // keeps the line to its 43 columns
    c.fill(o);
    const TsvLine line = OwnerLine(7, o);
    const TsvFields fields(line.bytes(), 43);
    EXPECT_EQ(fields.Raw(c.column - 1), c.text) << c.what;
  }
}

TEST_F(OwnerExport, AnOwnerCarriesItsLineRowsAndSealedPassword) {
  const std::int32_t id = AddOwner("Jan", "Kowalski", "123-456-78-90");
  const std::int32_t other = AddOwner("Anna", "Nowak", "");
  OwnerRecord o;
  ASSERT_TRUE(o.Load(id));
  o.SetPdfPassword("HasloWlasciciela9");
  o.SetCode("JK");
  ASSERT_TRUE(o.Save());
  AddRow(Main(), "W2", {{"WSL_ID", id}, {"PZD_NR", "KR12345"}, {"PZD_MARKA", "Fiat"},
                        {"PZD_RODZAJ", std::int16_t{1}}});
  AddRow(Main(), "W2", {{"WSL_ID", other}, {"PZD_NR", "WA999"}});
  AddRow(Main(), "holidays", {{"wsl_id", id}, {"yr", std::int16_t{2024}},
                              {"mth", std::uint8_t{7}}, {"code", "AB"}, {"no_chorob", true}});
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(id));
    AddRow(db, "W3", {{"PZD_NR", "KR12345"}, {"DATA", DateValue(2024, 5, 6)}, {"NR", "F/1"},
                      {"OPIS", "paliwo"}, {"WARTOSC", Money(1234500)}});
    db.Close();
  }
  ASSERT_TRUE(ExportDatabases({kOneOwner, "", id, "Kowalski", false}));
  const auto files = ArchiveFiles(archive_);
  const std::string p = "p\\" + std::to_string(id) + "\\";
  EXPECT_EQ(files.at(p + "w2.tsv"), "KR12345\tFiat\t1\r\n");
  EXPECT_EQ(files.at(p + "holidays.tsv"), "2024\t7\tAB\t1\r\n");
  EXPECT_EQ(files.at(p + "w3.tsv"), "2024-05-06\tKR12345\tF/1\tpaliwo\t12345\r\n");
  const std::string& wsl = files.at("wsl25.tsv");
  EXPECT_EQ(wsl.rfind(std::to_string(id) + "\tJK\tKowalski\tJan\t", 0), 0u) << wsl;
  for (const auto& [name, content] : files)
    EXPECT_EQ(content.find("HasloWlasciciela9"), std::string::npos) << name;
  const TsvFields fields(wsl.substr(0, wsl.size() - 2), 43);
  EXPECT_EQ(fields.Sealed(39, true).plain, "HasloWlasciciela9");
  const std::string log = ReadFile(ExportLogPath(archive_));
  EXPECT_NE(log.find("\r\nEksport właściciela Jan Kowalski, NIP 123-456-78-90, kod JK\r\n"
                     "eksport przebiegł prawidłowo\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(sandbox_.progress().pos, sandbox_.progress().range);
}

// The whole database unattended (/A), through the shell's export service:
// archive and log beside each other in the remembered folder, every firm's
// and owner's steps, the label, the backup date.
TEST_F(OwnerExport, TheUnattendedExportOfAllDatabases) {
  AddFirm("Alfa", "111-222-33-44");
  AddFirm("Beta", "222-333-44-55");
  AddOwner("Jan", "Kowalski", "123-456-78-90");
  AddOwner("Ewa", "Nowak", "");
  ASSERT_TRUE(SetMachineIniString("Export", "wsl", (out_ + "/stare.kdx").c_str()));
  // Boxes of the set-up aside: the run itself shows none.
  const std::size_t boxes = sandbox_.answers().asked().size();
  auto child = kalder::testing::ChildProcess::Start([&](int toParent) {
    SetExportAllHandler([](bool unattended) {
      if (unattended) SetUnattendedExport();
      return ExportDatabases({kWholeDatabase, "", 0, "", false});
    });
    const bool done = ExportAllDatabases(true);
    const std::string report = (done ? "complete " : "cut ") +
                               std::to_string(sandbox_.progress().pos) + "/" +
                               std::to_string(sandbox_.progress().range) + " " +
                               std::to_string(sandbox_.answers().asked().size() - boxes);
    ::write(toParent, report.data(), report.size());
    return 0;
  });
  const std::string report = child.ReadAll();
  EXPECT_EQ(child.Wait(), 0);
  const int range = ExportProgressRange(2, 2);
  EXPECT_EQ(range, 53 * 2 + 5 * 2 + 24 + PackingShare(53 * 2 + 5 * 2 + 24));
  EXPECT_EQ(report, "complete " + std::to_string(range) + "/" + std::to_string(range) + " 0");
  std::string archive;
  for (const auto& e : fs::directory_iterator(out_))
    if (e.path().extension() == ".kdx") archive = e.path().string();
  ASSERT_FALSE(archive.empty());
  TransferLabel label;
  ASSERT_TRUE(ReadArchiveLabel(label, archive));
  EXPECT_EQ(label.kind, kWholeDatabase);
  EXPECT_EQ(label.version, 33);
  EXPECT_EQ(label.firmCount, 2);
  EXPECT_EQ(label.ownerCount, 2);
  EXPECT_TRUE(label.sealed);  // the tenth line
  EXPECT_TRUE(label.utf8);    // and the eleventh
  const auto files = ArchiveFiles(archive);
  for (const char* name : {"frm.tsv", "wsl25.tsv", "usr.tsv", "user\\0\\profile.tsv"})
    EXPECT_EQ(files.count(name), 1u) << name;
  // The unattended run's log stays beside its archive.
  const std::string log = ReadFile(archive.substr(0, archive.size() - 3) + "log");
  EXPECT_TRUE(log.ends_with("eksport przebiegł prawidłowo\r\n\r\n"
                            "Eksport bazy danych zakończył się pomyślnie\r\n"))
      << log;
  const CDate today = GetToday();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year(), today.month(), today.day());
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "kdx", "", folder_ + "/database.ini"),
            date);
}

}  // namespace
}  // namespace kdx
