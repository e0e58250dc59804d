// The System menu's days off, the contractor lookup of the NIP dialog, the
// owners window's set and rights, and the contractors window found by firm.
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "base/app/workmonth.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/nipinput.h"
#include "baseui/ui/testing/uiactions.h"
#include "database/pool/dbpool.h"
#include "firms/calendar.h"
#include "firms/contractors.h"
#include "firms/contractorstore.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/ownerrecord.h"
#include "firms/ownerset.h"
#include "firms/ownerstore.h"
#include "firms/taxoffice.h"
#include "firms/ui/calendardlg.h"
#include "firms/ui/firmsui.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/taxoffices.h"
#include "firms/ui/tests/firmsuitest.h"
#include "firms/ui/wslbro.h"

namespace fs = std::filesystem;
using kalder::testing::ScopedModalDriver;

namespace {

class FirmsWindowsTest : public FirmsUiTest {
 protected:
  std::int32_t NewFirm(const std::string& name) {
    FirmRecord firm;
    firm.SetShortName(name);
    EXPECT_TRUE(CreateFirm(firm)) << answers.lastText();
    return firm.id;
  }
  std::int32_t NewOwner(const std::string& surname, const std::string& nip) {
    OwnerRecord owner;
    owner.SetSurname(surname);
    owner.SetFirstName("Jan");
    owner.SetNip(nip);
    EXPECT_TRUE(CreateOwner(owner));
    return owner.id;
  }
  static Calendar FirmCalendar(std::int32_t firmId, int year) {
    Calendar c;
    c.year = year;
    EXPECT_EQ(ReadCalendarFile(c, firmId), kCalendarFromFile);
    return c;
  }
};

TEST_F(FirmsWindowsTest, CommonDaysOffChangedAndConfirmedReachEveryFirmCalendarOnlyWhereChanged) {
  SetWorkMonth(2025, 3);
  const std::int32_t a = NewFirm("Alfa");
  const std::int32_t b = NewFirm("Beta");
  const std::int32_t c = NewFirm("Gamma");
  // Firm a keeps 2 May off on its own, firm b works on the common calendar of
  // its own copy, firm c has no file (it follows the common one).
  Calendar common = DefaultCalendar(2025);
  Calendar own = common;
  own.masks[4] |= 1u << 1;
  ASSERT_TRUE(own.Save(a));
  ASSERT_TRUE(common.Save(b));
  ASSERT_TRUE(common.Save(0));

  ScopedModalDriver driver({[](QDialog& d) {
    auto& dlg = static_cast<CCalendarDlg&>(d);
    // 1 May becomes a working day and 9 May a day off.
    dlg.DayButton(5, 1)->click();
    dlg.DayButton(5, 9)->click();
    dlg.OnCommand(IDOK);
  }});
  answers.Push(IDYES);
  EditCommonDaysOff(nullptr);

  EXPECT_EQ(answers.lastText(), "Czy tak samo zmienić dni wolne we wszystkich firmach?");
  const std::uint32_t may1 = 1u, may2 = 1u << 1, may9 = 1u << 8;
  Calendar saved = FirmCalendar(0, 2025);
  EXPECT_EQ(saved.masks[4] & (may1 | may9), may9);
  const Calendar firmA = FirmCalendar(a, 2025);
  EXPECT_EQ(firmA.masks[4] & (may1 | may2 | may9), may2 | may9);
  const Calendar firmB = FirmCalendar(b, 2025);
  EXPECT_EQ(firmB.masks, saved.masks);
  EXPECT_FALSE(fs::exists(CalendarFilePath(c, 2025)));
  EXPECT_EQ(firmA.masks[0], common.masks[0]);
}

TEST_F(FirmsWindowsTest, TheNipDialogTakesTheContractorChosenInTheLookup) {
  const std::int32_t firm = NewFirm("Alfa");
  ContractorRecord kt;
  kt.name = "Hurtownia Maj";
  kt.nip = "526-104-08-28";
  kt.address1 = "ul. Długa 5";
  kt.address2 = "90-001 Łódź";
  ASSERT_TRUE(SaveContractor(firm, kt));
  ContractorRecord other;
  other.name = "Zakład Ślusarski";
  other.nip = "DE123456789";
  ASSERT_TRUE(SaveContractor(firm, other));
  {
    // A Polish NIP gets its VAT identifier, the two lines their joined address.
    DbRef ref;
    platform::dao::CdbDatabase* fdb = OpenContractorDatabase(firm, ref);
    platform::dao::CdbRecordset rs =
        fdb->OpenRecordset("SELECT VATN, Address FROM Kontrahent WHERE ID = ?",
                           platform::dao::dbOpenSnapshot, 0, {platform::dao::Variant(kt.id)});
    std::string vatn, address;
    rs.FieldValue("VATN").ToText(vatn);
    rs.FieldValue("Address").ToText(address);
    EXPECT_EQ(vatn, "PL5261040828");
    EXPECT_EQ(address, "ul. Długa 5, 90-001 Łódź");
  }

  SetContractorNipLookup(LookupContractorNip);
  CNipInput dlg(firm);
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    auto& nip = static_cast<CNipInput&>(d);
    nip.NipEdit()->setText(QStringLiteral("5261040828"));
    nip.LookupButton()->click();
    EXPECT_EQ(nip.NipEdit()->text(), QStringLiteral("526-104-08-28"));
    nip.OnCommand(IDOK);
  });
  driver.Push([](QDialog& d) {
    auto& lookup = static_cast<CKtBroDlg&>(d);
    // The typed number placed the lookup on its contractor.
    EXPECT_EQ(static_cast<CKtBro*>(lookup.Browser())->contractor.name, "Hurtownia Maj");
    lookup.OnCommand(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.nip, QStringLiteral("526-104-08-28"));

  // A German contractor's digits come back with the country, the number its
  // invoices are keyed by.
  ContractorRecord german;
  german.name = "Kunde GmbH";
  german.country = "DE";
  german.nip = "811234567";
  ASSERT_TRUE(SaveContractor(firm, german));
  CNipInput again(firm);
  driver.Push([&](QDialog& d) {
    auto& nip = static_cast<CNipInput&>(d);
    nip.NipEdit()->setText(QStringLiteral("Kunde"));
    nip.LookupButton()->click();
    nip.OnCommand(IDOK);
  });
  driver.Push([](QDialog& d) {
    auto& lookup = static_cast<CKtBroDlg&>(d);
    EXPECT_EQ(static_cast<CKtBro*>(lookup.Browser())->contractor.name, "Kunde GmbH");
    lookup.OnCommand(IDOK);
  });
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.nip, QStringLiteral("DE811234567"));
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  SetContractorNipLookup({});
}

// The lookup opened for a buyer's number beside its country starts at the
// contractor of that number keyed so, or keyed before by the number alone
// when it is that party; another country's older row under PL811234567 is
// not it. Both ways: the firm's table seeked, and a lookup given.
TEST_F(FirmsWindowsTest, TheLookupStartsAtTheContractorOfTheNumberBesideItsCountry) {
  const std::int32_t firm = NewFirm("Alfa");
  DbRef ref;
  platform::dao::CdbDatabase* fdb = OpenContractorDatabase(firm, ref);
  ASSERT_NE(fdb, nullptr);
  const auto add = [&](const char* name, const char* country, const char* vatn) {
    fdb->Execute(std::string("INSERT INTO Kontrahent (NAZWA, NIP, VATN, country) VALUES ('") +
                     name + "', '811234567', '" + vatn + "', '" + country + "')",
                 platform::dao::dbFailOnError);
  };
  ContractorRecord first;
  first.name = "Aaa Polska";
  first.nip = "5260250995";
  ASSERT_TRUE(SaveContractor(firm, first));
  const struct {
    const char* what;
    const char* country;  // of the row under the key
    const char* vatn;
    const char* shown;
  } cases[] = {
      {"keyed beside its country", "DE", "DE811234567", "Kunde GmbH"},
      {"keyed before by the number alone", "DE", "PL811234567", "Kunde GmbH"},
      {"another country's older row", "FR", "PL811234567", "Aaa Polska"},
  };
  for (const auto& c : cases) {
    for (const bool withLookup : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (withLookup ? ", with a lookup" : ""));
      fdb->Execute("DELETE FROM Kontrahent WHERE NIP = '811234567'", platform::dao::dbFailOnError);
      add(c.country == std::string("FR") ? "Client SA" : "Kunde GmbH", c.country, c.vatn);
      KtLookup lookup;
      ASSERT_TRUE(lookup.OpenTables(firm));
      CKtBroDlg dlg(firm, nullptr, withLookup ? &lookup : nullptr);
      dlg.SetSearch("811234567", {}, {}, "DE");
      std::string shown;
      ScopedModalDriver driver({[&](QDialog& d) {
        shown = static_cast<CKtBro*>(static_cast<CKtBroDlg&>(d).Browser())->contractor.name;
        static_cast<CKtBroDlg&>(d).OnCommand(IDCANCEL);
      }});
      dlg.DoModal();
      EXPECT_EQ(shown, c.shown);
    }
  }
  // Only among the shared contractors: the firm's row of the same ID is not
  // it, the lookup turns to the shared ones.
  fdb->Execute("DELETE FROM Kontrahent WHERE NIP = '811234567'", platform::dao::dbFailOnError);
  ContractorRecord shared;
  shared.name = "Gemeinsam GmbH";
  shared.country = "DE";
  shared.nip = "811234567";
  ASSERT_TRUE(SaveContractor(0, shared));
  ASSERT_EQ(shared.id, first.id) << "the two tables' first rows";
  KtLookup lookup;
  ASSERT_TRUE(lookup.OpenTables(firm));
  CKtBroDlg dlg(firm, nullptr, &lookup);
  dlg.SetSearch("811234567", {}, {}, "DE");
  std::string shown;
  bool inShared = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    shown = static_cast<CKtBro*>(static_cast<CKtBroDlg&>(d).Browser())->contractor.name;
    inShared = static_cast<CKtBroDlg&>(d).IsShared();
    static_cast<CKtBroDlg&>(d).OnCommand(IDCANCEL);
  }});
  dlg.DoModal();
  EXPECT_EQ(shown, "Gemeinsam GmbH");
  EXPECT_TRUE(inShared);
}

// "Numer VAT:" is the number beside the country as the contractor is keyed,
// following the country and the number as they are typed over; the number is
// checked as the country's and stored under that key.
TEST_F(FirmsWindowsTest, TheContractorsVatNumberFollowsItsCountryAndNumber) {
  ContractorRecord german;
  german.name = "Kunde GmbH";
  german.country = "DE";
  german.nip = "811234567";
  CKtSheet sheet(0, german);
  std::vector<QString> shown;
  ScopedModalDriver driver({[&](QDialog&) {
    CKtPg1* page = sheet.Page();
    shown.push_back(page->VatIdLabel()->text());
    using kalder::testing::Press;
    using kalder::testing::Typed;
    kalder::testing::FocusWidget(page->CountryEdit());
    kalder::testing::PlayKeys(page->CountryEdit(),
                              {Press(Qt::Key_A, Qt::ControlModifier), Typed("fr")});
    shown.push_back(page->VatIdLabel()->text());
    kalder::testing::PlayKeys(page->CountryEdit(),
                              {Press(Qt::Key_A, Qt::ControlModifier), Press(Qt::Key_Backspace)});
    shown.push_back(page->VatIdLabel()->text());
    kalder::testing::PlayKeys(page->CountryEdit(), {Typed("DE")});
    kalder::testing::FocusWidget(page->NipEdit());
    kalder::testing::PlayKeys(page->NipEdit(),
                              {Press(Qt::Key_A, Qt::ControlModifier), Typed("811907980")});
    shown.push_back(page->VatIdLabel()->text());
    sheet.OnCommand(IDOK);
  }});
  // The number is checked as Germany's: no question about a Polish NIP.
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.Record().vatId, "DE811907980");
  EXPECT_EQ(driver.timeouts(), 0);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  EXPECT_EQ(shown,
            (std::vector<QString>{"DE811234567", "FR811234567", "PL811234567", "DE811907980"}));
}

TEST_F(FirmsWindowsTest, OneContractorsWindowPerFirmFoundByItsFirm) {
  const std::int32_t firm = NewFirm("Alfa");
  CKtBroMDI* shared = OpenContractorsWindow(0, {});
  CKtBroMDI* own = OpenContractorsWindow(firm, "Alfa");
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(shared, own);
  EXPECT_EQ(OpenContractorsWindow(0, {}), shared);
  EXPECT_EQ(OpenContractorsWindow(firm, "Alfa"), own);
  EXPECT_EQ(shared->GetTitle(), "Wspólni kontrahenci");
  EXPECT_EQ(own->GetTitle(), "Kontrahenci Alfa");
  EXPECT_EQ(SendFrameMessage(own, kMsgFindContractors, 0, firm), 1);
  EXPECT_EQ(SendFrameMessage(own, kMsgFindContractors, 0, 0), 0);
}

TEST_F(FirmsWindowsTest, TheOwnersWindowAsksAboutAChangedSetAtClosingAndWritesIt) {
  const std::int32_t zenon = NewOwner("Zieliński", "9999999999");
  const std::int32_t adam = NewOwner("Abacki", "1111111111");
  const std::int32_t marek = NewOwner("Małecki", "5555555555");
  struct Case {
    const char* what;
    int answer;
    bool written;
  } cases[] = {{"Yes saves", IDYES, true}, {"No keeps the old file", IDNO, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(BuildUserFilePath("pset", false));
    CWslBroMDI* window = OpenOwnersWindow();
    ASSERT_NE(window, nullptr);
    // Without a set every owner is listed by name.
    ASSERT_EQ(window->Browser()->Rows().size(), 3u);
    EXPECT_EQ(window->Browser()->Rows()[0].id, adam);
    window->OnCommand(kCmdSortByNip);
    window->Browser()->SelectOwner(marek);
    window->OnCommand(kCmdCutRow);
    const std::size_t asked = answers.asked().size();
    answers.Push(c.answer);
    window->close();
    QApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), "Zestaw właścicieli został zmieniony. Czy go zapisać?");
    std::vector<std::int32_t> set;
    EXPECT_EQ(LoadOwnerSet(set), c.written ? OwnerSetStatus::Read : OwnerSetStatus::Missing);
    if (c.written) {
      EXPECT_EQ(set, (std::vector<std::int32_t>{adam, zenon}));
    }
  }
  // An unchanged set asks nothing.
  CWslBroMDI* window = OpenOwnersWindow();
  const std::size_t asked = answers.asked().size();
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(answers.asked().size(), asked);
}

TEST_F(FirmsWindowsTest, WithLoginsOnARefusedRightIsToldAndChangesNothing) {
  const std::int32_t owner = NewOwner("Nowak", "5261040828");
  int handled = 0;
  SetOwnerCommandHandler(kCmdOwnerDraReport, [&](const OwnerCommandArgs&) {
    ++handled;
    return 0;
  });
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  TheAppState().loginSecurity = 1;
  TheAppState().currentUser.userId = 7;
  struct Case {
    int command;
    const char* refusal;
  } cases[] = {
      {ID_LIST_EDIT,
       "Nie masz prawa wykonać operacji\n\"Wprowadzanie danych\"\nna rzecz właściciela"},
      {ID_LIST_DELETE,
       "Nie masz prawa wykonać operacji\n\"Usunięcie danych właściciela\"\nna rzecz właściciela"},
      {kCmdOwnerDraReport,
       "Nie masz prawa wykonać operacji\n\"Rozliczanie ZUS\"\nna rzecz właściciela"},
      {kCmdUploadToPortal,
       "Nie masz prawa wykonać operacji\n\"Ładowanie dokumentów do Witryny\"\nna rzecz "
       "właściciela"},
  };
  ScopedModalDriver driver;  // no dialog may open
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(window->IsCommandEnabled(c.command));
    window->OnCommand(c.command);
    EXPECT_EQ(answers.lastText(), c.refusal);
  }
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(driver.runs().empty());
  OwnerRecord still;
  EXPECT_TRUE(still.Load(owner));
  EXPECT_TRUE(fs::exists(GetOwnerDatabasePath(owner)));
  // With the right granted the command goes on to its handler.
  Run("INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (3, 6, " +
      std::to_string(owner) + ", 7)");
  SetMonthDoNotAsk(true);
  window->OnCommand(kCmdOwnerDraReport);
  SetMonthDoNotAsk(false);
  EXPECT_EQ(handled, 1);
  SetOwnerCommandHandler(kCmdOwnerDraReport, {});
}

TEST_F(FirmsWindowsTest, AnOwnerWithSharesOrAnOpenDatabaseIsNotDeleted) {
  const std::int32_t firm = NewFirm("Alfa");
  const std::int32_t owner = NewOwner("Nowak", "5261040828");
  OwnerRecord record;
  ASSERT_TRUE(record.Load(owner));
  std::vector<OwnerShareRow> shares(1);
  shares[0].sourceId = firm;
  ASSERT_TRUE(SaveOwnerWithShares(record, &shares));
  EXPECT_FALSE(DeleteOwner(owner));
  EXPECT_EQ(answers.lastText(), "Nie można usunąć tego właściciela\nIstnieją zapisy dot. udziałów");

  const std::vector<OwnerShareRow> none;
  ASSERT_TRUE(SaveOwnerWithShares(record, &none));
  {
    DbRef open;
    OpenOwnerDatabase(open, owner);
    EXPECT_FALSE(DeleteOwner(owner));
    EXPECT_EQ(answers.lastText(), "Nie można usunąć bazy danych właściciela, bo jest w użyciu");
  }
  EXPECT_TRUE(DeleteOwner(owner));
  EXPECT_FALSE(record.Load(owner));
  EXPECT_FALSE(fs::exists(GetOwnerDatabasePath(owner)));
  EXPECT_FALSE(fs::exists(GetOwnerFolder(owner)));
}

// The tax-office lookup starts in its search field; what is typed there finds
// an office by a part of its name or its code, key by key.
TEST_F(FirmsWindowsTest, TheTaxOfficeLookupFindsAPartOfTheNameOrTheCode) {
  struct Case {
    const char* typed;
    const char* office;
  } cases[] = {
      {"PRUSZK", "URZĄD SKARBOWY W PRUSZKOWIE"},
      {"pruszk", "URZĄD SKARBOWY W PRUSZKOWIE"},
      {"świętokrz", "ŚWIĘTOKRZYSKI URZĄD SKARBOWY W KIELCACH"},
      {"1009", nullptr},  // a code: the office that has it
  };
  TaxOfficeRecord byCode;
  ASSERT_TRUE(FindTaxOfficeByCode(byCode, "1009"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    bool searchFirst = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& dlg = static_cast<CUrzBroDlg&>(d);
      searchFirst = d.focusWidget() == dlg.SearchEdit();
      kalder::testing::TypeText(dlg.SearchEdit(), QString::fromUtf8(c.typed));
      kalder::testing::SendKey(dlg.SearchEdit(), Qt::Key_Return);
    }});
    CUrzBroDlg dlg("");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(searchFirst);
    EXPECT_EQ(dlg.chosen.name, c.office ? std::string(c.office) : byCode.name);
  }
}

}  // namespace
