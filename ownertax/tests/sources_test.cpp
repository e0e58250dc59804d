// The owner's income sources of a year, the hub's rules over them, the 2022
// options and the spouse.
#include <gtest/gtest.h>

#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/periods.h"
#include "firms/suspensions.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/ownertaxtest.h"

namespace {

using namespace ownertaxdata;

class SourcesTest : public OwnerTaxTest {
 protected:
  std::int32_t MakeFirm(const std::string& name, std::uint8_t pitForm = 0xFF, bool rental = false) {
    FirmRecord firm;
    firm.SetShortName(name);
    firm.fullName = name + " pełna";
    if (rental) firm.SetFlags(firm.Flags() | 1);
    EXPECT_TRUE(CreateFirm(firm));
    if (pitForm != 0xFF) {
      PitPeriodEntry entry;
      entry.yearCode = 0;
      entry.form = pitForm;
      EXPECT_TRUE(WritePitPeriods(firm.id, &entry, 1));
    }
    return firm.id;
  }
  void SetDates(std::int32_t sourceId, PackedDate start, PackedDate end) {
    ZrdRecord source;
    ZrdStatYear figures;
    std::vector<SuspensionList::Period> suspensions;
    ASSERT_TRUE(LoadIncomeSource(sourceId, 2024, source, figures, suspensions));
    source.startDate = CDate(start);
    source.endDate = CDate(end);
    ASSERT_TRUE(SaveIncomeSource(source, 2024, figures, suspensions));
  }
  struct Lists {
    CIncomeSrcList0 lump, general, rental;
    bool continues = false;
  };
  Lists Collect(std::int32_t owner, int year) {
    Lists l;
    EXPECT_TRUE(CollectIncomeSources(owner, year, l.lump, l.general, l.rental, &l.continues));
    return l;
  }
};

TEST_F(SourcesTest, SourcesGoToTheirListsInTheTablesOrder) {
  const std::int32_t owner = MakeOwner("Nowak", "Jan");
  const std::int32_t shop = MakeSource("Sklep", true, false, 2024, {});
  const std::int32_t flat = MakeSource("Mieszkanie", true, true, 2024, {});
  const std::int32_t kiosk = MakeSource("Kiosk", false, true, 2024, {});
  const std::int32_t later = MakeSource("Dawny warsztat", true, false, 2024, {});
  const std::int32_t book = MakeFirm("Biuro");         // no period list: the tax book
  const std::int32_t lump = MakeFirm("Usługi", 0x02);  // the lump sum
  SetShares(owner, {Share(false, shop, 2024, 1, 2024, 12), Share(false, flat, 2024, 1, 2024, 12),
                    Share(false, kiosk, 2024, 1, 2024, 12), Share(false, later, 2023, 1, 2023, 12),
                    Share(true, book, 2024, 4, 2050, 12, {0, 1, 3}), Share(true, lump, 2024, 1, 2024, 6)});
  Lists l = Collect(owner, 2024);
  ASSERT_EQ(l.general.size(), 2u);
  EXPECT_EQ(l.general[0].name, "Sklep");
  EXPECT_EQ(l.general[1].name, "Biuro pełna");
  EXPECT_EQ(l.general[1].isFirm, 1);
  EXPECT_TRUE(l.general[1].HasPartialShare());
  EXPECT_FALSE(l.general[0].HasPartialShare());
  EXPECT_EQ(l.general[1].shares[2].numerator, 0);
  EXPECT_DOUBLE_EQ(l.general[1].shares[3].ToDouble(), 1.0 / 3);
  ASSERT_EQ(l.rental.size(), 1u);
  EXPECT_EQ(l.rental[0].name, "Mieszkanie");
  ASSERT_EQ(l.lump.size(), 2u);
  EXPECT_EQ(l.lump[0].name, "Kiosk");
  EXPECT_EQ(l.lump[1].name, "Usługi pełna");
  // The firm's share goes on into 2025 on general rules.
  EXPECT_TRUE(l.continues);
  // April to December of the firm; the shop all year.
  EXPECT_EQ(InactiveMonthsMask(2024, l.general), 0);
  CIncomeSrcList0 firmOnly;
  firmOnly.Append(std::make_unique<IncomeSrcItem>(l.general[1]));
  EXPECT_EQ(InactiveMonthsMask(2024, firmOnly), 0x0007);
  EXPECT_EQ(InactiveMonthsMask(2024, CIncomeSrcList0()), 0xFFFF);
}

TEST_F(SourcesTest, WhetherASourceGoesOnIntoTheNextYear) {
  struct Case {
    const char* what;
    PackedDate start, end;
    bool continues;
  } cases[] = {
      {"ends with the year", 0, MakePackedDate(2024, 12, 31), false},
      {"starts in February", MakePackedDate(2025, 2, 1), 0, false},
      {"starts on 31 January", MakePackedDate(2025, 1, 31), 0, true},
      {"open", 0, 0, true},
  };
  for (const Case& c : cases) {
    const std::int32_t owner = MakeOwner("Kowalski", c.what);
    // Its only share is in the next year: no item, but the test is made.
    const std::int32_t source = MakeSource(c.what, true, false, 2024, {});
    SetDates(source, c.start, c.end);
    SetShares(owner, {Share(false, source, 2025, 1, 2025, 3)});
    Lists l = Collect(owner, 2024);
    EXPECT_TRUE(l.general.empty()) << c.what;
    EXPECT_EQ(l.continues, c.continues) << c.what;
  }
}

TEST_F(SourcesTest, ClosingTheHubOf2022WritesTheOptionThatWasChosen) {
  const std::int32_t owner = MakeOwner("Wiśniewska", "Anna");
  const std::int32_t shop = MakeSource("Sklep", true, false, 2022, {});
  SetShares(owner, {Share(false, shop, 2022, 1, 2022, 12)});
  SetPitParams(owner, 2022, 1, 0);
  OwnerRecord record;
  ASSERT_TRUE(record.Load(owner));
  TaxHub hub(HubOwner::FromRecord(record, 2022), 2022);
  ASSERT_TRUE(hub.LoadData());
  RegisterHubOpener(hubctl::kPit36, [](TaxHub&) {});
  HubLayout layout = hub.Layout();
  EXPECT_EQ(layout.templateId, 982u);
  EXPECT_FALSE(layout[hubctl::kPit36].enabled);
  EXPECT_TRUE(layout[hubctl::kPit36L].enabled || !HasHubOpener(hubctl::kPit36L));
  EXPECT_TRUE(hub.Pit36BusinessList().empty());
  hub.sw2022 = ClickOption2022(hubctl::kOption2022General, hub.sw2022);
  EXPECT_EQ(hub.sw2022, 1);
  EXPECT_TRUE(Pit36EnabledAfterClick(hubctl::kOption2022General, hub.sw2022, hub.Params()));
  EXPECT_EQ(hub.Pit36BusinessList().size(), 1u);
  ASSERT_TRUE(hub.SaveSw2022());
  ASSERT_TRUE(record.Load(owner));
  EXPECT_EQ(record.Sw2022(), 1);
  EXPECT_TRUE(hub.Layout()[hubctl::kPit36].enabled);
}

TEST(HubLayout, WhatAppliesToTheOwner) {
  auto params = [](int year) {
    HubParams p;
    p.year = year;
    p.formsFolderSet = true;
    p.registered = [](int) { return true; };
    return p;
  };
  // Only firms taxed by lump sum.
  HubParams lump = params(2024);
  lump.hasLumpSum = true;
  HubLayout l = ComputeHubLayout(lump);
  for (int id : {hubctl::kPit5, hubctl::kPit5L, hubctl::kPit5Summary, hubctl::kPit5LSummary,
                 hubctl::kPit5Export, hubctl::kPit5LExport, hubctl::kPit36, hubctl::kPit36L})
    EXPECT_FALSE(l[id].enabled) << id;
  for (int id : {hubctl::kLumpDeductions, hubctl::kLumpComputation, hubctl::kLumpHealth, hubctl::kPit28})
    EXPECT_TRUE(l[id].enabled) << id;
  // A private rental on general rules at the flat rate.
  HubParams rental = params(2024);
  rental.flatRate = true;
  rental.hasRental = true;
  l = ComputeHubLayout(rental);
  EXPECT_TRUE(l[hubctl::kPit36].enabled);
  EXPECT_TRUE(l[hubctl::kPit5].enabled);
  EXPECT_FALSE(l[hubctl::kPit36L].enabled);
  // The same owner as an enterprise in an estate from 2019.
  rental.estate = true;
  l = ComputeHubLayout(rental);
  EXPECT_FALSE(l[hubctl::kPit36].enabled);
  EXPECT_EQ(l[hubctl::kPit36].text, "PIT-36S...");
  EXPECT_EQ(l[hubctl::kPit36L].text, "PIT-36LS...");
  // 2022, flat-rate business: the option of the whole year enables PIT-36.
  HubParams flat = params(2022);
  flat.flatRate = true;
  flat.hasGeneral = true;
  l = ComputeHubLayout(flat);
  EXPECT_FALSE(l[hubctl::kPit36].enabled);
  EXPECT_TRUE(l[hubctl::kOption2022General].enabled);
  EXPECT_FALSE(l[hubctl::kOption2022LumpYear].enabled);
  flat.sw2022 = 1;
  EXPECT_TRUE(ComputeHubLayout(flat)[hubctl::kPit36].enabled);
  // 2022, lump sum: from July alone does not enable PIT-36.
  HubParams lump2022 = params(2022);
  lump2022.hasLumpSum = true;
  const std::uint8_t july = ClickOption2022(hubctl::kOption2022LumpJuly, 0);
  EXPECT_EQ(july, 4);
  EXPECT_FALSE(Pit36EnabledAfterClick(hubctl::kOption2022LumpJuly, july, lump2022));
  EXPECT_TRUE(Pit36EnabledAfterClick(hubctl::kOption2022LumpYear, 2, lump2022));
  EXPECT_EQ(ClickOption2022(hubctl::kOption2022LumpYear, 2), 0);
  // 2021: the other template, no options.
  l = ComputeHubLayout(params(2021));
  EXPECT_EQ(l.templateId, 966u);
  EXPECT_FALSE(l[hubctl::kOption2022General].shown);
  // The advance control of the kind.
  for (int kind : {0, 1, 2}) {
    HubParams p = params(2024);
    p.advanceKind = kind;
    l = ComputeHubLayout(p);
    EXPECT_EQ(l[hubctl::kMonthlyLabel].shown, kind == 0);
    EXPECT_EQ(l[hubctl::kSimplified].shown, kind == 1);
    EXPECT_EQ(l[hubctl::kQuarterlyLabel].shown, kind == 2);
  }
  // Without the forms program's folder the exports stay off; without their
  // subsystems the returns and settlements.
  HubParams bare = params(2024);
  bare.hasGeneral = true;
  bare.formsFolderSet = false;
  bare.registered = {};
  l = ComputeHubLayout(bare);
  EXPECT_TRUE(l[hubctl::kPit5].enabled);
  EXPECT_FALSE(l[hubctl::kPit5Export].enabled);
  EXPECT_FALSE(l[hubctl::kPit36].enabled);
  EXPECT_FALSE(l[hubctl::kGeneralHealth].enabled);
}

TEST_F(SourcesTest, SpouseRowsApplyFromTheirYearAndFindTheOwner) {
  const std::int32_t owner = MakeOwner("Nowak", "Jan");
  const std::int32_t wife = MakeOwner("Nowak", "Ewa", "526-025-02-74", "80010112345");
  SpouseRecord r;
  r.nip = "5260250274";
  r.lastName = "Nowak";
  r.firstName = "Ewa";
  r.birthDate = MakePackedDate(1980, 1, 1);
  r.countryCode = SpouseRecord::kSameAddress;
  ASSERT_TRUE(SaveSpouseRecord(r, owner, 2020));
  SpouseRecord read;
  ASSERT_TRUE(LoadSpouseRecord(read, owner, 2022));
  EXPECT_EQ(read, r);
  EXPECT_FALSE(read.HasOwnAddress());
  ASSERT_TRUE(LoadSpouseRecord(read, owner, 2019));
  EXPECT_TRUE(read.IsEmpty());
  // The stored NIP with dashes is found.
  EXPECT_EQ(FindSpouseOwner(r), wife);
  // By PESEL, taken as a value.
  SpouseRecord byPesel;
  byPesel.pesel = "80010112345";
  EXPECT_EQ(FindSpouseOwner(byPesel), wife);
  byPesel.pesel = "' OR 1=1 --";
  EXPECT_EQ(FindSpouseOwner(byPesel), 0);
  // Texts are cut in characters to their fields.
  SpouseRecord longer;
  longer.nip = "5260250274";
  longer.lastName = std::string(30, 'a') + "ąę";
  longer.CutToFields();
  EXPECT_EQ(longer.lastName, std::string(30, 'a'));
  longer.lastName = std::string(29, 'a') + "ż";
  longer.CutToFields();
  EXPECT_EQ(longer.lastName, std::string(29, 'a') + "ż");
}

TEST(TaxpayerIdFields, DiffersByTheEffectiveIdentifier) {
  TaxpayerIdFields a{"", "80010112345", "Ewa", "Nowak", 1};
  TaxpayerIdFields b = a;
  EXPECT_FALSE(a.Differs(b, false));
  b.nip = "5260250274";
  EXPECT_TRUE(a.Differs(b, false));
  EXPECT_TRUE(a.Differs(b, true));
  TaxpayerIdFields c = a;
  c.firstName = "Anna";
  EXPECT_TRUE(a.Differs(c, false));
  EXPECT_FALSE(IsNipPeselEmpty(a));
  EXPECT_TRUE(IsNipPeselEmpty(TaxpayerIdFields{}));
}

}  // namespace
