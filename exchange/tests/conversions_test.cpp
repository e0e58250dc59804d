#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/folder/archiveservice.h"
#include "exchange/export/ownerexport.h"
#include "exchange/kdx/container.h"
#include "exchange/restore/conversions.h"
#include "exchange/restore/restoreinstall.h"
#include "exchange/tests/importfixture.h"

namespace kdx {
namespace {

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

class Conversions : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    previous_ = SetArchiveService({});
    InstallTransferImport();
  }
  void TearDown() override {
    SetArchiveService(previous_);
    ImportFixture::TearDown();
  }

  void Put(const std::string& name, const std::string& content) {
    fs::create_directories(fs::path(root_ + "/" + name).parent_path());
    ASSERT_TRUE(WriteFile(root_ + "/" + name, content));
  }
  std::string Got(const std::string& name) {
    const std::string path = root_ + "/" + name;
    return fs::exists(path) ? ReadFile(path) : "<none>";
  }

  // The owner's line as version 24 and older wrote it: a flag after column
  // 37 and a date after column 39.
  static std::string OldOwnerLine(const std::string& current, const std::string& flag,
                                  const std::string& date) {
    const TsvFields f(current, 43);
    std::string out;
    for (int i = 0; i < 43; ++i) {
      if (i == 37) out += flag + "\t";
      if (i == 39) out += date + "\t";
      out += std::string(f.Raw(i)) + (i < 42 ? "\t" : "");
    }
    return out;
  }

  static std::string OwnerLineText(std::int32_t id, const std::string& surname) {
    OwnerRecord o;
    o.SetSurname(surname);
    o.SetFirstName("Jan");
    return std::string(TrimTrailingTabs(OwnerLine(id, o).bytes()));
  }

  ArchiveService previous_;
};

// Each conversion's rule on the unpacked files.
TEST_F(Conversions, EachVersionsFilesTakeTheCurrentForm) {
  Put("frm.tsv", FirmLineText("1") + "\r\n");
  // Payout references: June 2008 paid three months later, June and July.
  std::string references(1024, '\0');
  references[5] = '\x83';
  references[6] = '\x80';
  references[7] = '\x01';
  Put("b/1/PrRef", references);
  Put("b/1/ee.tsv", "4" + std::string(47, '\t') + "\t3\r\n5\tx\r\n");
  Put("b/1/wsp_odl.tsv", "1\t9801\t200\r\n2\t9800\t201\r\n");
  Put("b/1/ledger2.tsv", "1\t2009-12-31\t\t\t\t\t\t5\r\n2\t2010-01-04\t\t\t\t\t7\t0\r\n"
                         "3\t2010-01-05\t\t\t\t\t8\t12A\r\n");
  // Owner 5: the flag off, pu rows from 2012 and 2015; zdr_ppe of mask 5.
  Put("wsl.tsv", OldOwnerLine(OwnerLineText(5, "Kowalski"), "", "") + "\r\n");
  Put("p/5/pu.tsv", "5\t2012-03-01\t100\r\n5\t2015-01-01\t200\r\n");
  Put("p/5/zdr_ppe.tsv", "2024\t\t5" + std::string(26, '\t') + "\t10000\t1000\t\t3000\r\n");
  ASSERT_TRUE(ConvertPayrollTablesV2(root_));
  ASSERT_TRUE(ConvertDeductionRatiosV11(root_, ""));
  ASSERT_TRUE(ConvertOwnerHealthV23(root_, ""));
  ASSERT_TRUE(ConvertOwnerListV24(root_, ""));
  ASSERT_TRUE(ConvertLedgerV31(root_, ""));
  EXPECT_EQ(Got("b/1/payref.tsv"),
            "2008\t6\t2008-09-10\t1\n2008\t7\t2008-07-31\t1\n2008\t8\t2008-09-10\n");
  EXPECT_EQ(Got("b/1/PrRef"), "<none>");
  EXPECT_EQ(Got("b/1/ee.tsv"), "4\n5\tx\n");
  const std::string defaults = "\t1\t1\t\t\t\t\t\t\t1\t1\t1\t1\t1\t1\t1\t1\t\t\t\t\t\t\t21\t\t\t21\t\t\t21\t\t\t21";
  EXPECT_EQ(Got("b/1/eeparms.tsv"),
            "4\t2019-08-01\t" + defaults + "\t1\n4\t2019-11-01\t" + defaults + "\n");
  EXPECT_EQ(Got("b/1/wsp_odl2.tsv"), "1\t10000\n2\t9800\t201\n");
  EXPECT_EQ(Got("b/1/wsp_odl.tsv"), "<none>");
  EXPECT_EQ(Got("b/1/pkpir.tsv"), "2010-01-05\t8\t3\t12A\n");
  EXPECT_EQ(Got("b/1/ledger3.tsv"),
            "1\t2009-12-31\n2\t2010-01-04\t\t\t\t\t7\n3\t2010-01-05\t\t\t\t\t8\n");
  EXPECT_EQ(Got("wsl25.tsv"), OwnerLineText(5, "Kowalski") + "\n");
  EXPECT_EQ(Got("p/5/pu.tsv"),
            "5\t2010-01-01\t\t\t\t1\t1\t\t1\n5\t2012-03-01\t100\t\t\t0\t0\t\t1\n"
            "5\t2015-01-01\t200\t\t\t0\t0\t\t1\n");
  EXPECT_NE(Got("p/5/zdr_ppe.tsv").find("\t4000"), std::string::npos) << Got("p/5/zdr_ppe.tsv");
}

// Hand-made archives of older versions import whole; a version-0 label and
// a cut payout-reference file stop with the designed words and change
// nothing.
TEST_F(Conversions, ArchivesOfOlderVersionsImport) {
  struct Case {
    int version;
    bool old;  // the owner list before version 25
    std::string prRef;
    bool imported;
  };
  const Case cases[] = {
      {33, false, "", true},
      {31, false, "", true},
      {24, true, "", true},
      {1, true, std::string(1024, '\0'), true},
      {0, false, "", false},
      {1, true, std::string(1000, '\x01'), false},
  };
  for (const Case& c : cases) {
    const std::string target = temp_.file("v" + std::to_string(c.version) + "-" +
                                          std::to_string(c.prRef.size()));
    fs::create_directories(target);
    fs::copy_file(folder_ + "/MAIN.MDB", target + "/MAIN.MDB");
    fs::remove_all(root_);
    Put("frm.tsv", FirmLineText("3") + "\r\n");
    Put("b/3/BankAcct.tsv", "PLN\t11 2222\tGłówny\t1\r\n");
    if (!c.prRef.empty()) Put("b/3/PrRef", c.prRef);
    const std::string owner = OwnerLineText(8, "Nowak");
    Put(c.old ? "wsl.tsv" : "wsl25.tsv", (c.old ? OldOwnerLine(owner, "1", "2012-05-01") : owner) + "\r\n");
    const std::string archive = temp_.file("old.kdx");
    fs::remove(archive);
    ASSERT_TRUE(ZipFolderToArchive(archive, root_, "KDXA\n" + std::to_string(c.version)));
    const auto before = FolderTree(target);
    ImportRequest request;
    request.archivePath = archive;
    request.databaseFolder = target;
    request.version = static_cast<std::uint16_t>(c.version);
    request.firmCount = 1;
    request.ownerCount = 1;
    request.archiveSealed = true;
    request.archiveUtf8 = true;
    EXPECT_EQ(ImportDatabaseArchive(request), c.imported) << c.version;
    if (!c.imported) {
      EXPECT_EQ(sandbox_.answers().lastText(),
                "Nie dokonano importu, bo nie udało się przekształcić pliku KDX do postaci zgodnej "
                "z aktualną wersją programu")
          << c.version;
      EXPECT_EQ(FolderTree(target), before) << c.version;
      continue;
    }
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(target + "/MAIN.MDB");
    platform::dao::CdbRecordset wsl =
        db.OpenRecordset("SELECT NAZWISKO FROM Wsl WHERE ID = 8", platform::dao::dbOpenSnapshot);
    EXPECT_FALSE(wsl.GetEOF()) << c.version;
    wsl.Close();
    db.Close();
    platform::dao::CdbDatabase firm = GetDbEngine().OpenDatabase(FirmDatabasePathIn(target, 3));
    platform::dao::CdbRecordset accounts =
        firm.OpenRecordset("SELECT account FROM BankAcct", platform::dao::dbOpenSnapshot);
    EXPECT_FALSE(accounts.GetEOF()) << c.version;
    accounts.Close();
    firm.Close();
  }
}

}  // namespace
}  // namespace kdx
