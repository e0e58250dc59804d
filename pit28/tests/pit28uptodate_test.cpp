// The up-to-date check of a stored return: its question in each grammar,
// and a stored return checked against changed records and updated.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "ledger/datafile/pit28file.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/taxoffice.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit28/edition25/pit28uptodate.h"
#include "pit28/tests/pit28test.h"

namespace {

using namespace ownertaxdata;
using PIT28_25::PIT28Return;
using PIT28_25::UpToDateFindings;
using PIT28_25::UpToDateQuestion;

TEST(Pit28UpToDate, TheQuestionFollowsTheItemsAndTheirNouns) {
  struct Case {
    const char* what;
    UpToDateFindings f;
    const char* text;
  } cases[] = {
      {"nothing changed", {{}, false, 0, false}, ""},
      {"one singular item",
       {{"ryczałt obliczony"}, false, 0, false},
       "Zeznanie jest nieaktualne.\nZmienił się ryczałt obliczony.\nZaktualizować?"},
      {"one plural item",
       {{"dane podatnika"}, true, 0, false},
       "Zeznanie jest nieaktualne.\nZmieniły się dane podatnika.\nZaktualizować?"},
      {"several items",
       {{"dane podatnika", "PIT-28/B"}, true, 0, true},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - dane podatnika\n - PIT-28/B\n\nZaktualizować?"
       "\n\nUwaga: edycja ulg nie będzie możliwa bez aktualizacji przychodów."},
      {"only the exempt revenue",
       {{}, false, 1, false},
       "Nie sposób stwierdzić czy przychody z działalności na własne nazwisko w zeznaniu są aktualne.\n"
       "Edycja ulg nie będzie możliwa bez aktualizacji ww. przychodów. Zaktualizować je?"},
      {"a singular item with the exempt revenue",
       {{"ryczałt obliczony"}, false, 1, false},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - ryczałt obliczony\n - być może przychody z działalności "
       "na własne nazwisko (nie sposób stwierdzić)\n\nZaktualizować?"
       "\n\nUwaga: edycja ulg nie będzie możliwa bez aktualizacji przychodów."},
  };
  for (const Case& c : cases) EXPECT_EQ(UpToDateQuestion(c.f), c.text) << c.what;
}

class Pit28UpToDateTest : public OwnerTaxTest {
 protected:
  Pit28UpToDateTest() {
    OwnerRecord o;
    EXPECT_TRUE(o.Load(owner));
    o.SetCountryCode("PL");
    o.SetCountry("Polska");
    o.SetVoivodeship("ŁÓDZKIE");
    o.SetDistrict("Łódź");
    o.SetCommune("Łódź");
    EXPECT_TRUE(SaveOwnerWithShares(o, nullptr));
  }
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "");

  // A return of 2024 filled from the records, written and read back as the
  // register keeps it.
  void Stored(PIT28Return& back) {
    // As the tax hub hands the owner over.
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    const HubOwner o = HubOwner::FromRecord(record, 2024);
    PIT28Return r(owner, 2024);
    r.Persons[0] = {o.nip, o.pesel, o.firstName, o.lastName, o.birthDate.ToPacked()};
    r.Address = {o.countryCode, o.voivodeship, o.county, o.commune, o.street, o.house, o.flat, o.town,
                 o.postalCode,  {}};
    r.CountryName = o.country;
    r.TaxOfficeName = o.taxOffice;
    TaxOfficeRecord office;
    ASSERT_TRUE(FindTaxOfficeByCode(office, o.taxOffice));
    r.TaxOfficeCode = office.Code();
    r.RentalRateThreshold = A("100000");
    CIncomeSrcList0 lump, general, rental;
    ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
    ASSERT_TRUE(r.FillFromRecords(lump)) << answers.lastText();
    XmlElemRef doc, wz;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT28_25::Pit28Focus focus;
    ASSERT_TRUE(r.WriteXml(doc, wz, formName, filler, symbol, false, focus)) << answers.lastText();
    back.RentalRateThreshold = A("100000");
    ASSERT_TRUE(back.ReadXml(ParseXml(doc.ToXmlText(true), "Deklaracja", false), filler, true));
  }
};

TEST_F(Pit28UpToDateTest, AChangedMonthIsAskedAboutAndTakenOver) {
  const std::int32_t shop = MakeSource("Sklep", false, false, 2024, {10000, 10000});
  SetShares(owner, {Share(false, shop, 2024, 1, 2024, 12)});
  Pit28Data data;
  data.month(1).SetByte(pit28::kStatus, 2);
  data.month(1).SetAmount(pit28::kDue, A("1700"));
  ASSERT_TRUE(WritePit28DataFile(owner, 2024, data, Pit28Fields::Whole));
  {
    PIT28Return same(owner, 0);
    Stored(same);
    EXPECT_FALSE(same.CheckUpToDate());
    EXPECT_EQ(answers.asked().size(), 0u) << answers.lastText();  // up to date: nothing asked
    EXPECT_EQ(same.Page.ExemptRevenueEditable, 1);
    EXPECT_EQ(same.Page.OwnRevenueByRate[0], A("20000"));  // restored from the positions
  }
  PIT28Return stored(owner, 0);
  Stored(stored);
  data.month(2).SetByte(pit28::kStatus, 2);
  data.month(2).SetAmount(pit28::kDue, A("1700"));
  ASSERT_TRUE(WritePit28DataFile(owner, 2024, data, Pit28Fields::Whole));
  answers.Push(IDYES);
  EXPECT_TRUE(stored.CheckUpToDate());
  EXPECT_EQ(answers.lastText(), "Zeznanie jest nieaktualne.\nZmienił się ryczałt obliczony.\nZaktualizować?");
  EXPECT_EQ(stored.Page.P(239), A("1700"));
}

}  // namespace
