// The NFZ report: who was charged less than the rate, one line per person
// across the lists of the ZUS month, the pages and the document as written.
#include "payroll/print/nfzreport.h"

#include <gtest/gtest.h>

#include "base/dates/monthnames.h"
#include "base/settings/profiles.h"
#include "docgen/callbacks.h"
#include "firms/firmrecord.h"
#include "ledger/print/printout.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/tests/payrolltest.h"
#include "payroll/tests/printedfile.h"
#include "shell/web/producedfiles.h"

namespace {

namespace dao = platform::dao;

constexpr int kFeb = 2024 * 12 + 1, kMar = 2024 * 12 + 2;

class NfzReportTest : public PayrollDatabaseTest {
 protected:
  NfzReportTest() {
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    printout::SetPageCapture(&pages);
    SetUserSettingsPath(folder.file("settings.ini"));
    FirmRecord firm;
    firm.SetShortName("Piekarnia");
    firm.fullName = "Piekarnia Żytnia Jan Kowalski";
    firm.postalCode = "90-001";
    firm.SetTown("Łódź");
    firm.SetRegon("012345678");
    EXPECT_TRUE(firm.Save());
    SetRate(900);
    // The February list is paid in March and counts for ZUS in March, as
    // does the March list itself.
    EXPECT_TRUE(StorePayrollRef(kFirm, kFeb, MakePackedDate(2024, 3, 10), kMar, kMar));
  }
  ~NfzReportTest() override {
    printout::SetPageCapture(nullptr);
    quorin::SetOpenFileHandler(oldOpen_);
    SetUserSettingsPath({});
  }
  static void SetRate(std::int16_t rate) {
    ParmsRec parms;
    parms.rt_zdrow = CRatio(rate);
    EXPECT_TRUE(parms.SaveForMonth(CMonth(2024, 3)));
  }
  std::int32_t Person(const std::string& surname, const std::string& pesel,
                      const std::string& nip = {}, const std::string& card = {}) {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = "Jan";
    r.PESEL = pesel;
    r.NIP = nip;
    r.dow_osob_nr = card;
    r.kod_poczt = "90-002";
    r.miejscowosc = "Łódź";
    r.ulica = "Długa";
    r.nr_domu = "5";
    return AddEmployee(r);
  }
  // A row of the list month; the key is the PESEL or "*" and the ID.
  void Row(int month, std::int32_t id, const std::string& key, const char* surname, bool additional,
           const char* base, const char* charged) {
    PayrollEntry e;
    e.nazwisko = surname;
    e.imie = "Jan";
    e.PESEL = key;
    e.ee_id = id;
    e.additional = additional;
    e.podst_zdrow = Amt(base);
    e.zdrow = Amt(charged);
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(month));
    rs.Update();
  }
  std::vector<printout::CapturedPage> pages;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace

TEST_F(NfzReportTest, PersonsChargedLessThanTheRateOneLineEach) {
  // Nowak: only his additional row is reduced, both rows count. Kowal: once
  // under his PESEL (March), once under "*" and his ID (February's list).
  // Zając: 9 % of 1000.55 is 90.0495, charged 90.05: not listed.
  // Bielska: no PESEL at all, reduced.
  const std::int32_t nowak = Person("Nowak", "80010112345", "", "ABC123456");
  const std::int32_t kowal = Person("Kowal", "70010112345", "123-456-32-18");
  const std::int32_t zajac = Person("Zając", "60010112345");
  const std::int32_t bielska = Person("Bielska", "");
  Row(kMar, nowak, "80010112345", "Nowak", false, "4000,00", "360,00");
  Row(kMar, nowak, "80010112345", "Nowak", true, "1000,00", "50,00");
  Row(kMar, kowal, "70010112345", "Kowal", false, "3000,00", "200,00");
  Row(kFeb, kowal, NoPeselKey(kowal), "Kowal", false, "1000,00", "80,00");
  Row(kMar, zajac, "60010112345", "Zając", false, "1000,55", "90,05");
  Row(kFeb, bielska, NoPeselKey(bielska), "Bielska", false, "2000,00", "100,00");
  Row(kMar - 2, nowak, "80010112345", "Nowak", false, "4000,00",
      "1,00");  // January: another ZUS month

  std::vector<NfzPerson> people;
  ASSERT_TRUE(CollectNfzReport(kFirm, kMar, CRatio(900), people));
  struct Want {
    const char* surname;
    std::string key;
    const char *charged, *byRate;
  } const want[] = {
      {"Bielska", NoPeselKey(bielska), "100,00", "180,00"},
      {"Kowal", "70010112345", "280,00", "360,00"},
      {"Nowak", "80010112345", "410,00", "450,00"},
  };
  ASSERT_EQ(people.size(), std::size(want));
  for (std::size_t i = 0; i < people.size(); ++i) {
    EXPECT_EQ(people[i].surname, want[i].surname);
    EXPECT_EQ(people[i].pesel, want[i].key) << want[i].surname;
    EXPECT_EQ(people[i].charged, Amt(want[i].charged)) << want[i].surname;
    EXPECT_EQ(people[i].byRate, Amt(want[i].byRate)) << want[i].surname;
  }

  SetUserIniInt("PDF", "AlternateItems", 0);
  ASSERT_TRUE(PrintNfzReport(kFirm, 2024, 3));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title,
            "Raport dla NFZ za " + FormatMonthYear(2024, 3));
  const std::string text = PrintedFileText(kFirm, 1);
  // The page as a picture for a look (build/gallery).
  const std::string gallery = std::string(KALDER_BINARY_DIR) + "/gallery";
  kalder::testing::RunCommand("mkdir -p '" + gallery + "' && pdftoppm -r 60 -png -singlefile '" +
                              ProducedFilesOf(0, kFirm).front().path + "' '" + gallery +
                              "/payroll-nfz' 2>/dev/null");
  for (const char* part :
       {"Raport dla NFZ za", "Piekarnia Żytnia Jan Kowalski", "90-001 Łódź", "012345678",
        "wg stawki 9,00%", "Składki faktyczne", "Nowak Jan", "ABC123456", "123-456-32-18",
        "90-002 Łódź, Długa 5", "razem:", "790,00", "990,00"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("strona"), std::string::npos);
  EXPECT_EQ(text.find("Zając"), std::string::npos);

  // The heading follows the month's rate; at 5 % nobody was reduced.
  SetRate(500);
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  EXPECT_FALSE(PrintNfzReport(kFirm, 2024, 3));
  EXPECT_EQ(answers.lastText(),
            "Wszystkie składki wyliczono według odpowiedniej stopy - nie ma co raportować.");
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}

TEST_F(NfzReportTest, FortyOnePersonsTakeTwoNumberedPagesTheTotalsOnTheLast) {
  for (int i = 0; i < 41; ++i) {
    const std::string pesel = std::to_string(80010100000LL + i);
    const std::string surname = "Osoba" + std::to_string(100 + i);
    Row(kMar, Person(surname, pesel), pesel, surname.c_str(), false, "100,00", "1,00");
  }
  ASSERT_TRUE(PrintNfzReport(kFirm, 2024, 3));
  ASSERT_EQ(pages.size(), 2u);
  const std::string text = PrintedFileText(kFirm, 2);
  EXPECT_NE(text.find("strona 1 z 2"), std::string::npos) << text;
  EXPECT_NE(text.find("strona 2 z 2"), std::string::npos);
  EXPECT_EQ(pages[0].content.find("razem:"), std::string::npos);
  EXPECT_NE(pages[1].content.find("razem:"), std::string::npos);
  EXPECT_NE(text.find("41,00"), std::string::npos);   // 41 x 1.00 charged
  EXPECT_NE(text.find("369,00"), std::string::npos);  // 41 x 9.00 by the rate
  EXPECT_NE(pages[1].content.find("Osoba140"), std::string::npos);

  // The lists cannot be read: shown, and no report of part of them.
  Run("ALTER TABLE payroll RENAME TO payroll_moved");
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  EXPECT_FALSE(PrintNfzReport(kFirm, 2024, 3));
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}
