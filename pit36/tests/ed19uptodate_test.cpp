// A return up to 2018 reopened from the register and checked against the
// records on returns of its own edition: unchanged records ask nothing, a
// changed contribution is asked about; then the edition's own items (the
// post office, the estate's address, the spouse, PIT/B of edition 12, the
// housing expenses of PIT/D, the deductions) asked about and taken on Yes.
#include <gtest/gtest.h>

#include "firms/sourcestore.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29records.h"

namespace ed19uptodate_test {

using PIT36_19::Return;

class Pit36UpToDate19Test : public Pit36RecordsTest {
 protected:
  void SetUp() override { SetUpRecords({2014, 2016, 2018}); }
};

TEST_F(Pit36UpToDate19Test, StoredReturnReadBackIsUpToDateUntilTheRecordsChange) {
  struct Case {
    int year, variant;
  } cases[] = {{2014, 1}, {2016, 3}, {2018, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    WritePit5(c.year, "100");
    SaveSpouse(c.year, false);
    Return r(owner, static_cast<std::int16_t>(c.year));
    Fill(r, false);
    ASSERT_EQ(r.formVariant, c.variant);
    formName.clear();
    const std::string xml = Write(r);
    EXPECT_EQ(formName, r.Layout().title);
    for (bool changed : {false, true}) {
      SCOPED_TRACE(changed);
      if (changed) WritePit5(c.year, "300");
      Return back(owner, 0);
      Read(back, xml);
      EXPECT_EQ(back.formVariant, c.variant);
      const std::size_t before = answers.asked().size();
      if (changed) answers.Push(IDNO);
      EXPECT_TRUE(back.CheckUpToDate());
      ASSERT_EQ(answers.asked().size(), before + (changed ? 1 : 0)) << answers.lastText();
      if (changed) {
        EXPECT_EQ(answers.lastText().rfind("Zeznanie jest nieaktualne.\n", 0), 0u) << answers.lastText();
      }
      EXPECT_FALSE(back.updated);
      EXPECT_EQ(back.S(0).v[7104], A("1200"));
    }
  }
}

// One case of the edition's own items: the records when the return was
// stored, what changed since, the boxes the check shows (answered Yes) and
// what the return then holds.
class Pit36Check19Test;
struct Check19Case {
  const char* name;
  int year;
  bool estate = false;
  int spouse = 0;  // 0 none, 1 at the owner's address, 2 at her own
  bool joint = false;
  void (*before)(Pit36Check19Test&) = nullptr;
  void (*typed)(Return&) = nullptr;  // on the filled return before storing
  void (*change)(Pit36Check19Test&) = nullptr;
  void (*opened)(Return&) = nullptr;  // the return as read, before the check
  std::vector<std::string> boxes = {};
  void (*taken)(const Return&) = nullptr;
};

void PrintTo(const Check19Case& c, std::ostream* os) { *os << c.name; }

class Pit36Check19Test : public Pit36RecordsTest, public ::testing::WithParamInterface<Check19Case> {
 public:
  using Pit36RecordsTest::owner;
  using Pit36RecordsTest::shares;
  int year = GetParam().year;
  void SetUp() override { SetUpRecords({year}); }

  void Pit5(const char* social, const char* housing = "0", const char* reduction = "0") {
    WritePit5(year, social, housing, reduction);
  }
  void OwnerAddress(const char* street, const char* postOffice, const char* country = "POLSKA") {
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    o.SetStreet(street);
    o.SetPostOffice(postOffice);
    o.SetCountry(country);
    ASSERT_TRUE(o.Save());
  }
  void Spouse(const char* postOffice) { SaveSpouse(year, true, postOffice); }
  // A business on general rules of the given monthly revenue (whole
  // złoty), the owner's in the share given.
  void Business(const char* kind, std::int64_t monthly, ShareRatio share = ShareRatio::Whole()) {
    ZrdRecord source;
    source.name = std::string("Firma ") + kind;
    source.kind = kind;
    source.place = "Łódź";
    source.nip = "526-025-02-74";
    source.regon = "123456785";
    source.generalRules = true;
    ZrdStatYear figures;
    for (int m = 0; m < 12; ++m) figures.values[kZrdRevenue][m] = Zloty(monthly);
    ASSERT_TRUE(SaveIncomeSource(source, year, figures, {}));
    shares.push_back(ownertaxdata::Share(false, source.id, year, 1, year, 12, share));
    ownertaxdata::SetShares(owner, shares);
  }
  void Share(std::size_t index, ShareRatio share) {
    shares[index].share = share;
    ownertaxdata::SetShares(owner, shares);
  }
};

constexpr ShareRatio kHalf{1, 50, 100}, kTwoFifths{1, 40, 100};

// The question with the verb's ending and the items.
std::string Asked(const char* items) {
  return std::string("Zeznanie jest nieaktualne.\nZmieni") + items + "\nZaktualizować?";
}

// PIT/D attached to this return ("do zeznania:" PIT-36), and the housing
// expenses of January before and after.
void WithPitD(Return& r) { r.mainPage.pitDReturn = 1; }
void HousingThen(Pit36Check19Test& t) { t.Pit5("100", "500"); }
void HousingNow(Pit36Check19Test& t) { t.Pit5("100", "800"); }

const Check19Case kCases[] = {
    {.name = "TaxpayersPostOffice",
     .year = 2016,
     .change = [](Pit36Check19Test& t) { t.OwnerAddress("Piotrkowska", "Łódź 1"); },
     .boxes = {Asked("ły się dane podatnika.")},
     .taken = [](const Return& r) { EXPECT_EQ(r.S(0).postOffice, "Łódź 1"); }},
    {.name = "TaxpayersCountryName",
     .year = 2014,
     .change = [](Pit36Check19Test& t) { t.OwnerAddress("Piotrkowska", "Łódź", "RZECZPOSPOLITA POLSKA"); },
     .boxes = {Asked("ły się dane podatnika.")},
     .taken = [](const Return& r) { EXPECT_EQ(r.S(0).address.countryName, "RZECZPOSPOLITA POLSKA"); }},
    {.name = "EstatesAddressNotCompared",
     .year = 2018,
     .estate = true,
     .spouse = 1,
     .change = [](Pit36Check19Test& t) { t.OwnerAddress("Zielona", "Łódź 1"); },
     // The rental the fill drops, told again by the fresh estate's fill.
     .boxes = {"W PIT-36S nie wykazuje się kosztów, przychodów ani strat z najmu - zostaną pominięte"},
     .taken = [](const Return& r) { EXPECT_TRUE(IsNipPeselEmpty(r.persons[1])); }},
    {.name = "SpouseAtHerOwnAddressUnchanged", .year = 2016, .spouse = 2, .joint = true},
    {.name = "SpousesPostOffice",
     .year = 2018,
     .spouse = 2,
     .joint = true,
     .change = [](Pit36Check19Test& t) { t.Spouse("Zgierz 1"); },
     .boxes = {Asked("ły się dane małżonka.")},
     .taken =
         [](const Return& r) {
           EXPECT_FALSE(r.sameAddress);
           EXPECT_EQ(r.S(1).postOffice, "Zgierz 1");
           EXPECT_EQ(r.S(1).address.street, "Długa");
         }},
    // Not joint: the spouse is compared only where the return names her;
    // in (20) also when PIT/UZ takes the reliefs above the tax.
    {.name = "SpouseOfASeparateReturnTakenSilently",
     .year = 2014,
     .spouse = 1,
     .taken = [](const Return& r) { EXPECT_EQ(r.persons[1].pesel, "80010112340"); }},
    {.name = "SpouseOfASeparateReturnWithPitUz",
     .year = 2014,
     .spouse = 1,
     .opened = [](Return& r) { r.pitO.childReliefFull[0] = A("100000"); },
     .boxes = {Asked("ły się dane małżonka.")},
     .taken = [](const Return& r) { EXPECT_EQ(r.persons[1].pesel, "80010112340"); }},
    {.name = "ActivityAdded",
     .year = 2017,
     .before = [](Pit36Check19Test& t) { t.Business("handel", 1000); },
     .change = [](Pit36Check19Test& t) { t.Business("usługi", 500); },
     .boxes = {Asked("ł się PIT/B podatnika.")},
     .taken =
         [](const Return& r) {
           ASSERT_EQ(r.pitB12[0].activities.size(), 2u);
           EXPECT_EQ(r.pitB12[0].activities[1].kind, "usługi");
           EXPECT_EQ(r.pitB12[0].totalRevenue, A("18000"));
           EXPECT_EQ(r.S(0).v.Get(7040), A("18000"));
           EXPECT_EQ(r.S(0).v.Get(7042), A("18000"));
         }},
    {.name = "PartnershipUnchanged",
     .year = 2016,
     .before = [](Pit36Check19Test& t) { t.Business("handel", 1000, kHalf); }},
    {.name = "PartnershipsShare",
     .year = 2016,
     .before = [](Pit36Check19Test& t) { t.Business("handel", 1000, kHalf); },
     .change = [](Pit36Check19Test& t) { t.Share(1, kTwoFifths); },
     .boxes = {Asked("ł się PIT/B podatnika.")},
     .taken =
         [](const Return& r) {
           ASSERT_EQ(r.pitB12[0].partnerships.size(), 1u);
           EXPECT_EQ(r.pitB12[0].partnerships[0].share.FormatPercent(6), "40");
           EXPECT_EQ(r.pitB12[0].partnerships[0].ownerRevenue, A("4800"));
           EXPECT_TRUE(r.pitB12[0].activities.empty());
           EXPECT_EQ(r.pitB12[0].totalRevenue, A("4800"));
           EXPECT_EQ(r.S(0).v.Get(7040), A("4800"));
         }},
    // The fresh return never asks about shares that change within the year.
    {.name = "PartnershipSharesOfTheYearNotAsked",
     .year = 2016,
     .before =
         [](Pit36Check19Test& t) {
           t.Business("handel", 1000, kHalf);
           t.shares[1].toMonth = 6;
           t.shares.push_back(t.shares[1]);
           t.shares[2].fromMonth = 7;
           t.shares[2].toMonth = 12;
           t.Share(2, kTwoFifths);
         },
     .taken = [](const Return& r) { EXPECT_EQ(r.pitB12[0].partnerships.size(), 2u); }},
    // The housing expenses are compared as PIT/D keeps them.
    {.name = "HousingUnchanged",
     .year = 2016,
     .before = &HousingThen,
     .typed = &WithPitD},
    {.name = "HousingOfOne",
     .year = 2016,
     .before = &HousingThen,
     .typed = &WithPitD,
     .change = &HousingNow,
     .boxes = {Asked("ły się wydatki mieszkaniowe.")},
     .taken =
         [](const Return& r) {
           EXPECT_EQ(r.pitD.Get(22), A("800"));
           EXPECT_EQ(r.pitD.Get(20), A("800"));
           EXPECT_EQ(r.pitD.Get(19), A("800"));
           EXPECT_EQ(r.M(7112), A("800"));
         }},
    {.name = "HousingOfASpouseFilingApart",
     .year = 2018,
     .spouse = 1,
     .before = &HousingThen,
     .typed = &WithPitD,
     .change = &HousingNow,
     .boxes = {Asked("ły się wydatki mieszkaniowe.")},
     .taken =
         [](const Return& r) {
           EXPECT_EQ(r.pitD.splitMode, 2);
           EXPECT_EQ(r.pitD.Get(25), A("800"));
           EXPECT_EQ(r.pitD.Get(22), A("800"));
           EXPECT_EQ(r.M(7112), A("800"));
         }},
    {.name = "AdditionalReduction",
     .year = 2016,
     .change = [](Pit36Check19Test& t) { t.Pit5("100", "0", "100"); },
     .boxes = {Asked("ła się dodatkowa obniżka podatnika.")},
     .taken = [](const Return& r) { EXPECT_EQ(r.M(7110), A("1200")); }},
    // The qualified costs are on the forms from (23) only.
    {.name = "QualifiedCostsOf23",
     .year = 2016,
     .change = [](Pit36Check19Test& t) { t.Pit5("300"); },
     .opened =
         [](Return& r) {
           r.S(0).v[7200] = A("100000");
           r.RecalcAll();
         },
     .boxes = {Asked("ły się:\n - składki na ubezpieczenia społeczne podatnika\n - koszty kwalifikowane w roku "
                     "podatkowym\n")},
     .taken = [](const Return& r) { EXPECT_EQ(r.S(0).v.Get(7201), A("60000") - A("3600")); }},
    {.name = "NoQualifiedCostsIn20",
     .year = 2014,
     .change = [](Pit36Check19Test& t) { t.Pit5("300"); },
     .opened =
         [](Return& r) {
           r.S(0).v[7200] = A("100000");
           r.RecalcAll();
         },
     .boxes = {Asked("ły się składki na ubezpieczenia społeczne podatnika.")}},
    // What B computes from keeps the amounts typed before the compared ones.
    {.name = "ExemptionOf63bAsTyped",
     .year = 2018,
     .typed =
         [](Return& r) {
           r.S(0).v[7100] = A("59000");
           r.RecalcAll();
         },
     .taken = [](const Return& r) { EXPECT_EQ(r.S(0).v.Get(7104), A("1000")); }},
    {.name = "DeceasedsLossAsTyped",
     .year = 2018,
     .estate = true,
     .before =
         [](Pit36Check19Test& t) {
           t.Business("handel", 1000);
           t.Pit5("100", "0", "500");
         },
     .typed =
         [](Return& r) {
           r.S(0).v[7103] = A("11000");
           r.RecalcAll();
         },
     .boxes = {"W PIT-36S nie wykazuje się kosztów, przychodów ani strat z najmu - zostaną pominięte"},
     .taken = [](const Return& r) { EXPECT_EQ(r.M(7110), A("1000")); }},
    // These forms have no marks of the advances' way.
    {.name = "QuarterlyAdvances", .year = 2016, .before = [](Pit36Check19Test& t) {
       ownertaxdata::SetPitParams(t.owner, 2016, 0, 2);
     }},
};

TEST_P(Pit36Check19Test, TheEditionsItemsAskedAndTakenOnYes) {
  const Check19Case& c = GetParam();
  Pit5("100");
  SaveSpouse(year, c.spouse != 0, c.spouse == 2 ? "Zgierz" : nullptr);
  if (c.before) c.before(*this);
  Return r(owner, static_cast<std::int16_t>(year), c.estate);
  Fill(r, c.joint, c.estate ? "0" : "60000");
  ASSERT_EQ(r.joint, c.joint);
  if (c.typed) c.typed(r);
  const std::string xml = Write(r);
  ASSERT_FALSE(xml.empty());
  if (c.change) c.change(*this);
  Return back(owner, 0, c.estate);
  Read(back, xml);
  if (c.opened) c.opened(back);
  const std::size_t before = answers.asked().size();
  EXPECT_TRUE(back.CheckUpToDate());
  std::vector<std::string> boxes;
  for (std::size_t i = before; i < answers.asked().size(); ++i) boxes.push_back(answers.asked()[i].text);
  EXPECT_EQ(boxes, c.boxes);
  const bool question = !c.boxes.empty() && c.boxes.back().rfind("Zeznanie jest nieaktualne.", 0) == 0;
  EXPECT_EQ(back.updated, question);
  if (c.taken) c.taken(back);
}

INSTANTIATE_TEST_SUITE_P(Items, Pit36Check19Test, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Check19Case>& info) { return info.param.name; });

}  // namespace ed19uptodate_test
