// The positions of the advance forms through a recording output, and the
// year's export for the outside forms program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/amount/numberformat_scope.h"
#include "base/settings/machineini.h"
#include "docgen/forms/makesth.h"
#include "ownertax/advances/advanceforms.h"
#include "ownertax/advances/dtaexport.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"

namespace forms_test {

using namespace ownertaxdata;

// Records the fields of each sheet made.
class RecordingOutput : public CMakeSth {
 public:
  bool Open(const std::string&) override {
    ++opened;
    return true;
  }
  bool SetField(const std::string& name, const std::string& value) override {
    current[name] = value;
    return true;
  }
  void Clear() override { current.clear(); }
  bool Make() override {
    sheets.push_back(current);
    return true;
  }
  std::string At(const std::string& name, std::size_t sheet = 0) const {
    if (sheet >= sheets.size()) return "<no sheet>";
    const auto it = sheets[sheet].find(name);
    return it == sheets[sheet].end() ? "" : it->second;
  }

  int opened = 0;
  std::map<std::string, std::string> current;
  std::vector<std::map<std::string, std::string>> sheets;
};

// A Polish amount text: the grouping blank is a no-break space.
std::string Pl(std::string text) {
  for (std::size_t at; (at = text.find(' ')) != std::string::npos;) text.replace(at, 1, "\xC2\xA0");
  return text;
}

class FormsTest : public OwnerTaxTest {
 protected:
  // An owner with n business sources (and r rental ones) of general rules,
  // each with revenue and costs in January to March 2024.
  std::int32_t OwnerWithSources(int n, int r = 0) {
    const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");
    std::vector<OwnerShareRow> shares;
    for (int i = 0; i < n + r; ++i) {
      const bool rental = i >= n;
      const std::int32_t id =
          MakeSource((rental ? "Najem " : "Sklep ") + std::to_string(i + 1), true, rental, 2024,
                     {1000 + i, 2000, 3000}, {100, 200, 300 + i});
      shares.push_back(Share(false, id, 2024, 1, 2024, 12, i == 0 ? ShareRatio{1, 50, 100} : ShareRatio::Whole()));
    }
    SetShares(owner, shares);
    return owner;
  }
  void Lists(std::int32_t owner) {
    ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  }

  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};
  CIncomeSrcList0 lump, general, rental;
};

TEST_F(FormsTest, Pit5PositionsAndItsAttachmentPages) {
  const std::int32_t owner = OwnerWithSources(5, 3);
  Lists(owner);
  answers.Push(IDYES);
  Pit5Computation s(owner, 2024, 3, "J. Nowak");
  s.taxpayer.nip = "5260250274";
  s.taxpayer.surname = "Nowak";
  ASSERT_TRUE(s.Prepare(general, rental, false));
  ASSERT_EQ(s.GetBusinessSources().size(), 5u);
  ASSERT_EQ(s.GetRentalSources()->size(), 3u);
  s.inventoryValue = Zloty(1000);
  s.incomeShare = 2500;
  s.Recalc();
  RecordingOutput main, pit5a, pit5x;
  ASSERT_TRUE(FillAdvanceForms(s, main, pit5a, pit5x, 0, true));
  ASSERT_EQ(main.sheets.size(), 1u);
  EXPECT_EQ(main.At("1"), "526-025-02-74");
  EXPECT_EQ(main.At("4"), "03-2024");
  EXPECT_EQ(main.At("6"), "Nowak");
  // The first business line: its owner's half of 6000.00 less 600.00.
  EXPECT_EQ(main.At("66"), "Sklep 1");
  EXPECT_EQ(main.At("68"), "50,00");
  EXPECT_EQ(main.At("69"), Pl("3 000,00"));
  EXPECT_EQ(main.At("71"), Pl("2 700,00"));
  EXPECT_EQ(main.At("72"), "");  // no loss
  EXPECT_EQ(main.At("132"), "Najem 6");
  EXPECT_EQ(main.At("146"), "1");
  EXPECT_EQ(main.At("147"), "1");
  EXPECT_EQ(main.At("44"), FormatAmountVariant(s.taxBase, 0, 2, false));
  // One PIT-5/A page: the fifth business line and the third rental one.
  ASSERT_EQ(pit5a.sheets.size(), 1u);
  EXPECT_EQ(pit5a.At("4"), "01-01-2024");
  EXPECT_EQ(pit5a.At("5"), "31-03-2024");
  EXPECT_EQ(pit5a.At("11"), "Sklep 5");
  EXPECT_EQ(pit5a.At("63"), Pl("6 004,00"));
  EXPECT_EQ(pit5a.At("67"), "Najem 8");
  EXPECT_EQ(pit5a.At("109"), Pl("6 007,00"));
  EXPECT_EQ(pit5a.At("18"), "");
  EXPECT_EQ(pit5a.At("PrzychDzial1"), "");
  // PIT-5/X.
  ASSERT_EQ(pit5x.sheets.size(), 1u);
  EXPECT_EQ(pit5x.At("8"), Pl("1 000,00"));
  EXPECT_EQ(pit5x.At("9"), "25,00");
  EXPECT_EQ(pit5x.At("11"), "25");

  // The forms program: '.' and no grouping, the whole amounts of a weighted line.
  RecordingOutput main2, pit5a2, pit5x2;
  ASSERT_TRUE(FillAdvanceForms(s, main2, pit5a2, pit5x2, 2, true));
  EXPECT_EQ(main2.At("1"), "5260250274");
  EXPECT_EQ(main2.At("69"), "3000.00");
  EXPECT_EQ(main2.At("PrzychDzial1"), "6000.00");
  EXPECT_EQ(main2.At("KosztyDzial1"), "600.00");
  EXPECT_EQ(main2.At("PrzychDzial2"), "");
  EXPECT_EQ(pit5a2.At("PrzychDzial1"), "6004.00");
}

TEST_F(FormsTest, Pit5LCountsItsAttachmentPagesAndWritesItsZeros) {
  struct Case {
    int sources;
    const char* position79;
    std::size_t pages;
  } cases[] = {{4, "", 0}, {5, "1", 1}, {10, "1", 1}, {11, "2", 2}, {17, "3", 3}};
  for (const Case& c : cases) {
    const std::int32_t owner = OwnerWithSources(c.sources);
    general.RemoveAllItems();
    Lists(owner);
    answers.Push(IDYES);
    Pit5LComputation s(owner, 2024, 3, "J. Nowak");
    ASSERT_TRUE(s.Prepare(general, false));
    s.previousAdvancesDue = Zloty(1000000);  // nothing due this month
    s.Recalc();
    RecordingOutput main, pit5a, pit5x;
    ASSERT_TRUE(FillAdvanceForms(s, main, pit5a, pit5x, 1, true));
    EXPECT_EQ(main.At("79"), c.position79) << c.sources;
    EXPECT_EQ(pit5a.sheets.size(), c.pages) << c.sources;
    EXPECT_EQ(main.At("32"), "0,00") << c.sources;
    EXPECT_EQ(main.At("39"), "0,00") << c.sources;
    EXPECT_EQ(pit5x.sheets.size(), 0u);
    if (c.sources == 17) {
      EXPECT_EQ(pit5a.At("11", 2), "Sklep 17");
      EXPECT_EQ(pit5a.At("11", 1), "Sklep 11");
      EXPECT_EQ(pit5a.At("56", 1), "Sklep 16");
    }
  }
  // A zero tax leaves position 28 empty.
  Pit5LComputation empty(1, 2024, 1, "J. Nowak");
  empty.Recalc();
  RecordingOutput main, pit5a, pit5x;
  ASSERT_TRUE(WriteAdvanceMainForm(empty, main, 0));
  EXPECT_EQ(main.current["28"], "");
  EXPECT_EQ(main.current["27"], "0,00");
  EXPECT_EQ(main.current["41"], "0,00");
}

TEST_F(FormsTest, ReliefsAndHealthOfIncomeAskBeforeAnyForm) {
  Pit5LComputation s(1, 2022, 6, "J. Nowak");
  s.familyRelief = true;
  s.entries[Pit5LComputation::kHealthFromIncome] = Zloty(100);
  s.businessIncome = Zloty(10000);
  s.Recalc();
  answers.Push(IDYES);
  answers.Push(IDNO);
  EXPECT_FALSE(AskAdvanceFormQuestions(s));
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text,
            "Zaznaczono ulgi, dla których nie ma pozycji na formularzu PIT-5L (są na wydruku \"wyliczenie "
            "zaliczki\").\nCzy mimo to wypełnić formularz PIT-5L?");
  EXPECT_EQ(answers.asked()[1].text.rfind("Dla składek zdrowotnych odliczanych od dochodu nie ma pozycji", 0), 0u);
  // An export answered No writes nothing.
  answers.Push(IDNO);
  const std::string target = folder.file("odmowa.dta");
  EXPECT_FALSE(WriteAdvanceExport(s, target));
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FormsTest, TheYearsExportForTheFormsProgram) {
  const std::int32_t owner = OwnerWithSources(7);
  Lists(owner);
  // No PESEL: no DANEIDENT.
  answers.Push(IDYES);
  Pit5Computation s(owner, 2024, 12, "J. Nowak");
  s.taxpayer.surname = "Nowak";
  s.taxpayer.firstName = "Jan";
  s.taxpayer.nip = "526-025-02-74";
  ASSERT_TRUE(s.Prepare(general, rental, true));
  // March was saved with interest.
  s.interest = Zloty(12, 60);
  Pit5Computation march(owner, 2024, 3, "J. Nowak");
  answers.Push(IDYES);
  ASSERT_TRUE(march.Prepare(general, rental, true));
  march.interest = Zloty(12, 60);
  ASSERT_TRUE(march.SaveMonth(true));
  answers.Push(IDYES);
  Pit5Computation december(owner, 2024, 12, "J. Nowak");
  december.taxpayer = s.taxpayer;
  ASSERT_TRUE(december.Prepare(general, rental, true));
  EXPECT_EQ(DefaultExportName(december), "1000" + std::to_string(owner) + ".dta");

  DtaFile file;
  ASSERT_TRUE(BuildAdvanceExport(december, file));
  const std::string bytes = file.Bytes();
  EXPECT_EQ(bytes.find("DANEIDENT"), std::string::npos);
  EXPECT_NE(bytes.find("[ODSETKI]\r\nkwota03=13.00\r\n[form_1]"), std::string::npos);
  EXPECT_NE(bytes.find("ident=WSL000" + std::to_string(owner) + ",526-025-02-74\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("p19="), std::string::npos);
  EXPECT_NE(bytes.find("[formularze]\r\ncount=2\r\napp=Kalder\r\n[delete]\r\nPIT5_15_202412=1\r\n"),
            std::string::npos);
  // The whole file as it was agreed.
  const std::string golden = std::string(KALDER_TEST_DATA_DIR) + "/pit5_2024.dta";
  if (std::getenv("KALDER_UPDATE_GOLDEN")) kalder::testing::WriteFile(golden, bytes);
  EXPECT_EQ(bytes, kalder::testing::ReadFile(golden));

  // Written beside the target and put in place whole; a target that cannot
  // be replaced keeps what it was and the failure is told.
  const std::string target = folder.file("export.dta");
  ASSERT_TRUE(WriteAdvanceExport(december, target));
  EXPECT_EQ(kalder::testing::ReadFile(target), bytes);
  std::filesystem::create_directories(folder.file("katalog.dta"));
  EXPECT_FALSE(WriteAdvanceExport(december, folder.file("katalog.dta")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("katalog.dta")));
  EXPECT_NE(answers.lastText().find("katalog.dta"), std::string::npos);
}

// The year's advances due past the amount's range (922 337 203 685 477,58),
// each month within it, write no file (before, "błąd" was its sum); the
// control's twelve months of 70 000 000 000 000,00 sum to
// 840 000 000 000 000,00.
TEST_F(FormsTest, TheYearsExportRefusesASumPastTheRange) {
  const std::int32_t owner = OwnerWithSources(7);
  Lists(owner);
  for (const char* due : {"70000000000000", "100000000000000"}) {
    SCOPED_TRACE(due);
    Pit5Year months{};
    for (Pit5Data& d : months) {
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kAdvanceDue, A(due));
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, 2024, m, months));
    Pit5Computation december(owner, 2024, 12, "J. Nowak");
    december.taxpayer.nip = "526-025-02-74";
    // The months' dues are no computation of the sources: kept as stored.
    answers.Push(IDNO);
    ASSERT_TRUE(december.Prepare(general, rental, true));
    DtaFile file;
    const std::size_t asked = answers.asked().size();
    const bool built = BuildAdvanceExport(december, file);
    if (std::string(due) == "70000000000000") {
      ASSERT_TRUE(built) << answers.lastText();
      EXPECT_NE(file.Bytes().find("ZaliczkaNalezna=840000000000000.00"), std::string::npos)
          << file.Bytes();
      continue;
    }
    EXPECT_FALSE(built);
    EXPECT_EQ(
        answers.lastText(),
        "Suma zaliczek należnych za 2024 przekracza zakres kwoty.\nPlik nie został utworzony.");
    EXPECT_GT(answers.asked().size(), asked);
  }
}

TEST_F(FormsTest, TheFormsProgramsFolderIsAnAbsoluteExistingOne) {
  EXPECT_EQ(FormsProgramFolder(), "");
  ASSERT_TRUE(SetMachineIniString("Formularze", "katalog", "wzgledny/folder"));
  EXPECT_EQ(FormsProgramFolder(), "");
  ASSERT_TRUE(SetMachineIniString("Formularze", "katalog", folder.file("brak").c_str()));
  EXPECT_EQ(FormsProgramFolder(), "");
  ASSERT_TRUE(SetMachineIniString("Formularze", "katalog", folder.path().c_str()));
  EXPECT_EQ(FormsProgramFolder(), folder.path());
  const std::string data = folder.file("dane");
  std::filesystem::create_directories(data);
  ASSERT_TRUE(SetMachineIniString("Formularze", "kat_danych", data.c_str()));
  EXPECT_EQ(FormsProgramDataFolder(), data + "/KALDER");
  EXPECT_TRUE(std::filesystem::is_directory(data + "/KALDER"));
}

}  // namespace forms_test
