// A stored return against the owner's records now: the question in the
// grammar of what changed, the update, and the spouse no longer there.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "ownertax/advances/pit5data.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36/common/uptodate.h"
#include "pit36/tests/ed29test.h"

namespace {

using namespace ownertaxdata;
using PIT36_29::Return;

TEST(Pit36UpToDate29, QuestionFollowsTheGrammarOfTheItems) {
  struct Case {
    std::vector<pit36::ChangedItem> items;
    const char* text;
  } cases[] = {
      {{{"PIT/B podatnika"}}, "Zeznanie jest nieaktualne.\nZmienił się PIT/B podatnika.\nZaktualizować?"},
      {{{"dodatkowa obniżka podatnika", false, true}},
       "Zeznanie jest nieaktualne.\nZmieniła się dodatkowa obniżka podatnika.\nZaktualizować?"},
      {{{"zaliczki wpłacone", true}}, "Zeznanie jest nieaktualne.\nZmieniły się zaliczki wpłacone.\nZaktualizować?"},
      {{{"PIT/B podatnika"}, {"zaliczki wpłacone", true}},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - PIT/B podatnika\n - zaliczki wpłacone\n\nZaktualizować?"},
  };
  for (const Case& c : cases) EXPECT_EQ(pit36::UpToDateQuestion(c.items), c.text);
}

class Pit36UpToDate29Test : public OwnerTaxTest {
 protected:
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  void SetUp() override {
    // A Polish address in full, as the document needs it.
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    record.SetCountryCode("PL");
    record.SetVoivodeship("ŁÓDZKIE");
    record.SetDistrict("Łódź");
    record.SetCommune("Łódź");
    ASSERT_TRUE(record.Save());
    // Rental on general rules, 5 000 zł a month: no other revenue, so the
    // contributions follow the records.
    const std::int32_t rental = MakeSource("Najem", true, true, 2021, std::vector<double>(12, 5000));
    SetShares(owner, {Share(false, rental, 2021, 1, 2021, 12)});
  }

  void WritePit5(const char* social) {
    Pit5Year year{};
    for (int m = 0; m < 12; ++m) {
      Pit5Data& d = year[static_cast<std::size_t>(m)];
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kAdvanceDue, A("1000"));
      d.SetAmount(pit5::kSocialContrib, A(social));
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, 2021, m, year));
  }
  void SaveSpouse(bool present) {
    SpouseRecord spouse;
    if (present) {
      spouse.pesel = "80010112340";
      spouse.firstName = "Anna";
      spouse.lastName = "Nowak";
      spouse.birthDate = MakePackedDate(1980, 1, 1);
      spouse.taxOffice = "US Łódź-Bałuty";
      spouse.countryCode = SpouseRecord::kSameAddress;
    }
    ASSERT_TRUE(SaveSpouseRecord(spouse, owner, 2021));
  }
  // A return filled now, stored and read back as the register opens it.
  std::string Stored(bool joint, int method) {
    // The taxpayer as the hub copies the owner's record in.
    OwnerRecord record;
    EXPECT_TRUE(record.Load(owner));
    const HubOwner o = HubOwner::FromRecord(record, 2021);
    Return r(owner, 2021);
    r.persons[0] = {o.nip, o.pesel, o.firstName, o.lastName, o.birthDate.ToPacked()};
    r.S(0).address = {o.countryCode, o.country, o.voivodeship, o.county, o.commune,
                      o.street,      o.house,   o.flat,        o.town,   o.postalCode};
    r.mainPage.officeName = o.taxOffice;
    TaxOfficeRecord office;
    r.mainPage.officeCode = FindTaxOfficeByName(office, o.taxOffice) ? office.Code() : "1016";
    CIncomeSrcList0 lump, general, rental;
    EXPECT_TRUE(CollectIncomeSources(owner, 2021, lump, general, rental, nullptr));
    EXPECT_TRUE(r.FillFromRecords(general, rental, false, joint));
    EXPECT_EQ(r.S(0).v[7060], A("60000"));
    r.mainPage.method = method;
    r.RecalcAll();
    XmlElemRef doc;
    std::string formName, symbol;
    PIT36_29::Focus focus;
    EXPECT_TRUE(r.WriteXml(doc, formName, filler, symbol, false, focus)) << answers.lastText();
    return doc ? doc.ToXmlText(true) : std::string();
  }
  void Read(Return& r, const std::string& xml) {
    ASSERT_TRUE(r.ReadXml(ParseXml(xml, "Deklaracja", false), filler, true)) << answers.lastText();
  }
  // The register row's columns of the document stored.
  EdekFillerData filler;
};

TEST_F(Pit36UpToDate29Test, ChangedContributionsAreAskedAboutAndTakenOnYes) {
  WritePit5("100");
  SaveSpouse(false);
  const std::string xml = Stored(false, 0);
  {
    // Nothing changed: no question.
    Return r(owner, 0);
    Read(r, xml);
    const std::size_t before = answers.asked().size();
    EXPECT_TRUE(r.CheckUpToDate());
    EXPECT_EQ(answers.asked().size(), before) << answers.lastText();
    EXPECT_FALSE(r.updated);
  }
  WritePit5("150");
  for (int answer : {IDNO, IDYES}) {
    Return r(owner, 0);
    Read(r, xml);
    const std::size_t before = answers.asked().size();
    answers.Push(answer);
    EXPECT_TRUE(r.CheckUpToDate());
    ASSERT_EQ(answers.asked().size(), before + 1);
    EXPECT_EQ(answers.lastText(),
              "Zeznanie jest nieaktualne.\nZmieniły się składki na ubezpieczenia społeczne podatnika.\n"
              "Zaktualizować?");
    EXPECT_EQ(r.updated, answer == IDYES);
    // The bases are refreshed either way; the positions only on Yes.
    EXPECT_EQ(r.S(0).socialBasis, A("1800"));
    EXPECT_EQ(r.S(0).v[7104], answer == IDYES ? A("1800") : A("1200"));
  }
}

TEST_F(Pit36UpToDate29Test, TheSpouseGoneLeavesTheReturnAsStored) {
  WritePit5("100");
  SaveSpouse(true);
  const std::string xml = Stored(true, 1);
  SaveSpouse(false);
  Return r(owner, 0);
  Read(r, xml);
  EXPECT_TRUE(r.CheckUpToDate());
  EXPECT_EQ(answers.lastText(),
            "Zeznanie jest nieaktualne bo wspólne z małżonkiem, którego aktualnie podatnik nie ma.\nTrzeba (w oknie "
            "\"Podatek dochodowy\") ponownie przypisać małżonka lub utworzyć zeznanie na nowo, dla samego "
            "podatnika.");
  EXPECT_FALSE(r.updated);
  EXPECT_TRUE(r.joint);
  EXPECT_EQ(r.persons[1].pesel, "80010112340");
}

TEST_F(Pit36UpToDate29Test, AWidowsReturnUpdatedKeepsItsMethod) {
  WritePit5("100");
  SaveSpouse(true);
  const std::string xml = Stored(true, 2);
  WritePit5("150");
  Return r(owner, 0);
  Read(r, xml);
  EXPECT_EQ(r.mainPage.method, 2);
  answers.Push(IDYES);
  EXPECT_TRUE(r.CheckUpToDate());
  EXPECT_TRUE(r.updated) << answers.lastText();
  EXPECT_EQ(r.mainPage.method, 2);
}

}  // namespace
