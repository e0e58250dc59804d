// The sample database a new user makes with the install wizard ("z danymi
// przykładowymi", demo.kdx): its firms carry what the program's own files
// need, so that their JPK_V7M and JPK_PKPIR get past the checks of the
// firm's and its owner's data and validate against their schemas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/folder/archiveservice.h"
#include "database/folder/databaseini.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbpool.h"
#include "database/setup/dbsetup.h"
#include "database/folder/dbsetupstate.h"
#include "exchange/restore/restoreinstall.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "jpk/book/jpkbook.h"
#include "jpk/common/jpkseams.h"
#include "jpk/common/jpktempfile.h"
#include "jpk/sheet/v7rules.h"
#include "jpk/sheet/v7sheetcore.h"
#include "jpk/v7/v7document.h"
#include "platform/testing/tempdir.h"

namespace sample_test {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// xmllint --nonet against a schema of the offline catalog.
void ExpectValid(const std::string& text, const std::string& schema, const std::string& what) {
  kalder::testing::TempDir dir;
  const std::string file = dir.file("jpk.xml");
  std::ofstream(file, std::ios::binary) << text;
  const std::string schemas = std::string(KALDER_SOURCE_DIR) + "/schemas";
  const std::string cmd = "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --nonet --noout --schema '" +
                          schemas + "/jpk/" + schema + "' '" + file + "' 2>'" + dir.file("err") + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << what << "\n" << ReadAll(dir.file("err"));
}

class SampleDatabaseTest : public ::testing::Test {
 protected:
  SampleDatabaseTest() {
    previousArchives_ = SetArchiveService({});
    kdx::InstallTransferImport();
    previousQuestion_ = SetJpkMsgBoxHandler([this](std::string_view text, std::string_view) {
      questions.emplace_back(text);
      JpkMsgBoxAnswer a;
      a.button = IDOK;
      return a;
    });
  }
  ~SampleDatabaseTest() override {
    SetJpkMsgBoxHandler(previousQuestion_);
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
    SetArchiveService(previousArchives_);
  }

  // The wizard's sample mode into a new folder, opened as the program opens it.
  bool MakeSample() {
    const std::string folder = dir.file("Dane");
    auto previous = SetSetupWizardRunner([&](DbSetupState& state) {
      state.mode = DbSetupState::kNewSample;
      state.newFolder = folder;
      return FinishDbSetup(state);
    });
    std::string chosen;
    ScopedMsgBoxAnswers answers({IDYES});  // make the missing folder
    const bool made = UpgradeDatabase(chosen, false);
    SetSetupWizardRunner(previous);
    if (!made || chosen != folder) return false;
    SetDatabaseFolder(folder);
    SetMainDatabase(GetDbEngine().OpenDatabase(folder + "/MAIN.MDB"));
    InitDatabaseId();
    return true;
  }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  std::vector<std::string> questions;

 private:
  ArchiveService previousArchives_;
  JpkMsgBoxHandler previousQuestion_;
};

TEST_F(SampleDatabaseTest, ItsFirmsJpkFilesGetPastTheFirmDataAndValidate) {
  ASSERT_TRUE(MakeSample());
  struct Row {
    std::int32_t firm;
    const char* name;
    bool natural;  // the taxpayer of the JPK_V7 is the firm's owner
    bool book;     // entries in the tax book (without any no file is made: the schema refuses it)
    int year, month;
    const char* readme;  // the month as the README names it
    const char* vat;     // deducted in the month
  };
  // The months of the sample's documents, as the README tells them.
  const Row rows[] = {
      {1, "Hurtownia Przykład", false, false, 2024, 1, "January 2024", "115.00"},
      {2, "Usługi Wzorcowe", true, true, 2024, 3, "March 2024", "23.00"},
  };
  const std::string readme = ReadAll(std::string(KALDER_SOURCE_DIR) + "/README.md");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(readme.find(std::string(row.name) + "\" (" + row.readme), std::string::npos)
        << "the README names the month of " << row.name;
    // A VAT payer in the month: its documents window has the VAT registers
    // and the JPK_V7 command.
    VatPeriods periods;
    ASSERT_TRUE(periods.Load(row.firm));
    EXPECT_EQ(periods.KindForMonth(row.year, row.month), vatkind::kMonthly);
    ScopedMsgBoxAnswers told;
    bool quarterly = false;
    ASSERT_TRUE(CheckNewV7Period(row.firm, row.year, row.month, quarterly)) << told.lastText();
    V7Document doc(row.firm, row.year, row.month, quarterly);
    doc.isNew = doc.rebuilt = true;
    ASSERT_TRUE(doc.BuildFromBooks(false)) << told.lastText();
    EXPECT_EQ(doc.booksTaxpayer.natural, row.natural);
    const V7Check check = CheckV7Taxpayer(V7TaxpayerDataOf(doc.booksTaxpayer, doc.taxOfficeCode));
    EXPECT_TRUE(check.ok()) << check.message;
    doc.fileTaxpayer = doc.booksTaxpayer;
    doc.fileSums.Assign(doc.booksSums);
    JpkTempFile v7;
    ASSERT_TRUE(v7.Create("v7", "xml"));
    ASSERT_TRUE(doc.WriteXml(v7));
    const std::string xml = v7.ReadAll();
    ExpectValid(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd", "JPK_V7M");
    // The month's purchase with its deducted VAT, from the purchase register.
    EXPECT_NE(xml.find("<LiczbaWierszyZakupow>1</LiczbaWierszyZakupow><PodatekNaliczony>" +
                       std::string(row.vat) + "</PodatekNaliczony>"),
              std::string::npos)
        << xml;

    FirmRecord firm;
    ASSERT_TRUE(firm.Load(row.firm));
    // A firm of the tax book is no legal person, which keeps full books.
    PitPeriods pit;
    ASSERT_TRUE(pit.Load(row.firm));
    if (pit.FormForYear(row.year) == 1) {
      EXPECT_FALSE(firm.HasFlag(firmflag::kLegalPerson)) << "a legal person keeping the tax book";
    }
    JpkOutFile pkpir;
    WriteJpkPkpir(row.firm, firm, MakePackedDate(row.year, 1, 1), MakePackedDate(row.year, 12, 31), -1,
                  &pkpir);
    if (!row.book) {
      EXPECT_EQ(pkpir.file, nullptr);
      ASSERT_EQ(told.asked().size(), 1u);
      EXPECT_EQ(told.lastText(),
                "Brak wpisów w księdze za 2024.\nPlik JPK_PKPIR nie został utworzony.");
      continue;
    }
    ASSERT_NE(pkpir.file, nullptr) << told.lastText();
    ExpectValid(pkpir.file->ReadAll(), "Schemat_JPK_PKPIR(2)_v1-0.xsd", "JPK_PKPIR");
    EXPECT_TRUE(told.asked().empty()) << told.lastText();
  }
  // Nothing asked either (a contractor's missing address, say), but the
  // stocktakings the sample does not hold.
  for (const std::string& q : questions) EXPECT_EQ(q.rfind("Brak spisu z natury", 0), 0u) << q;
}

}  // namespace sample_test
