// What the PIT act allows the amortisation: flats and residential
// buildings out of the costs, the de minimis limit of one-off write-offs, the
// highest coefficients. Every figure is worked by hand.
#include <gtest/gtest.h>

#include <functional>

#include "base/msgbox/msgbox.h"
#include "documents/record/doctables.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/amort.h"
#include "fixedassets/assets/amortrows.h"
#include "fixedassets/assets/annexrates.h"
#include "fixedassets/assets/carlimit.h"
#include "fixedassets/assets/deminimis.h"
#include "fixedassets/assets/writeoffs.h"
#include "fixedassets/tests/fatest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

class AmortLaw : public FixedAssetsTest {
 protected:
  std::int32_t AddAs(std::int32_t lp, const char* krst, const std::string& description, PackedDate acquired,
                     PackedDate accepted, CAmount value, std::int32_t rate, bool oneOff = false) {
    AssetRow a = Asset(lp, description, accepted, value);
    a.krst = krst;
    a.acquired = acquired;
    a.oneOff = oneOff;
    // The wizard asks a one-off asset's rate when the limit leaves it a rest.
    if (oneOff) a.oneOffCut = OneOffCutOf(firmDb(), a);
    return Add(a, rate);
  }
  std::string Summary(int year, int first, int last) {
    COdpisList list;
    EXPECT_TRUE(CollectMultiPeriodWriteOffs(firmDb(), SuspensionList(), year, first, last, list))
        << answers.lastText();
    return Entries(list);
  }
  std::string OneOffs(int year, int month) {
    COdpisList list;
    EXPECT_TRUE(CollectOneOffWriteOffs(firmDb(), year, month, list)) << answers.lastText();
    return Entries(list);
  }
  static std::string Entries(const COdpisList& list) {
    std::string out;
    for (const OdpisEntry& e : list)
      out += std::to_string(e.lp) + " " + e.description + " " + e.amount.FormatEx(false, 2, true, false, false) + "; ";
    return out;
  }
  // The stored asset's schedule: all write-offs or the cost ones of a year.
  CAmount YearOf(std::int32_t id, int year, bool costs, std::int32_t rate) {
    CRokItem c;
    c.year = static_cast<std::int16_t>(PackedYear(Read(id).accepted));
    c.rate = rate;
    const std::vector<CRokItem> conditions{c};
    CAmort a;
    a.SetInputs(Read(id).Inputs());
    a.LoadYearConditions(conditions);
    a.Compute(false, SuspensionList());
    return a.YearTotal(year, costs);
  }
};

// Art. 22c pkt 2 of the PIT act (from 1.1.2022): residential buildings (KŚT
// 110) and flats (KŚT 122) are not amortised; those acquired before 2022 were
// amortised to 31.12.2022. Their plan is still shown for the balance.
// 400 000 zł at 1,5 %: 500 zł a month, 11 months (February to December) 5 500;
// 240 000 zł at 1,5 %: 300 zł a month, 3 600 a year; the office building (KŚT
// 105) of 200 000 zł at 2,5 %: 5 000 a year, 416,67 a month, 11 months 4 583,37.
TEST_F(AmortLaw, ResidentialBuildingsAndFlatsAreNoCostsFrom2023) {
  const std::int32_t flat2025 = AddAs(1, "122", "mieszkanie 2025", D(2025, 1, 10), D(2025, 1, 10), Zloty(400000), 150);
  const std::int32_t house = AddAs(2, "110", "dom 2021", D(2021, 6, 10), D(2021, 6, 10), Zloty(240000), 150);
  AddAs(3, "122", "mieszkanie kupione 2021", D(2021, 12, 20), D(2022, 1, 10), Zloty(400000), 150);
  AddAs(4, "122", "mieszkanie kupione 2022", D(2022, 2, 1), D(2022, 2, 10), Zloty(400000), 150);
  AddAs(5, "105", "biurowiec", D(2025, 1, 10), D(2025, 1, 10), Zloty(200000), 250);

  EXPECT_EQ(Summary(2025, 1, 12), "5 biurowiec 4583.37; ");
  EXPECT_EQ(Summary(2023, 1, 12), "");
  EXPECT_EQ(Summary(2022, 1, 12), "2 dom 2021 3600.00; 3 mieszkanie kupione 2021 5500.00; ");
  EXPECT_EQ(Summary(2021, 7, 12), "2 dom 2021 1800.00; ");

  EXPECT_EQ(YearOf(flat2025, 2025, false, 150), Zloty(5500));
  EXPECT_EQ(YearOf(flat2025, 2025, true, 150), CAmount());
  EXPECT_EQ(YearOf(house, 2023, false, 150), Zloty(3600));
  EXPECT_EQ(YearOf(house, 2022, true, 150), Zloty(3600));
}

// Art. 22k ust. 7 and 8: one-off write-offs of at most 50 000 euro a year
// for all assets together, 214 000 zł in 2025 (4,2846 zł x 50 000 = 214 230,
// rounded to 1 000), the rest amortised by the plan; passenger cars excluded;
// an asset of at most 10 000 zł (art. 22d ust. 1) outside the limit.
// The machine of 250 000 zł accepted 10.4.2025: 214 000 at once, 36 000 at
// 20 % of 250 000 from May: 8 x 4 166,67 = 33 333,36 in 2025 and the last
// 2 666,64 in January 2026. The car of 60 000 zł: nothing at once, 1 000 a
// month from July.
TEST_F(AmortLaw, TheDeMinimisLimitCapsTheOneOffsOfAYear) {
  const std::int32_t machine = AddAs(1, "491", "maszyna", D(2025, 4, 10), D(2025, 4, 10), Zloty(250000), 2000, true);
  AddAs(2, "741", "samochód", D(2025, 6, 2), D(2025, 6, 2), Zloty(60000), 2000, true);
  AddAs(3, "803", "regał", D(2025, 5, 5), D(2025, 5, 5), Zloty(8000), 0, true);

  EXPECT_EQ(OneOffs(2025, 4), "1 maszyna 214000.00; ");
  EXPECT_EQ(OneOffs(2025, 5), "3 regał 8000.00; ");
  EXPECT_EQ(OneOffs(2025, 6), "");
  EXPECT_EQ(Summary(2025, 5, 12), "1 maszyna 33333.36; 2 samochód 6000.00; ");
  EXPECT_EQ(Summary(2026, 1, 1), "1 maszyna 2666.64; 2 samochód 1000.00; ");
  EXPECT_EQ(EndOf(machine), D(2026, 1, 31));

  // A year whose limit this version does not know is told.
  AddAs(4, "491", "tokarka", D(2027, 1, 10), D(2027, 1, 10), Zloty(50000), 2000, true);
  COdpisList list;
  EXPECT_FALSE(CollectOneOffWriteOffs(firmDb(), 2027, 1, list));
  EXPECT_EQ(answers.lastText(),
            "Ta wersja programu nie zna limitu jednorazowej amortyzacji (art. 22k ust. 7 ustawy o podatku "
            "dochodowym) na rok 2027, więc nie może ustalić odpisów jednorazowych tego roku.");
}

// The limit goes to the year's assets in the order of their acceptance,
// whichever was entered first: a press of 30 000 zł accepted 5.3.2025 takes
// 30 000 and leaves the machine of 10.4.2025 214 000 - 30 000 = 184 000.
TEST_F(AmortLaw, OneOffSharesDoNotDependOnTheOrderOfEntry) {
  for (const bool machineFirst : {true, false}) {
    SCOPED_TRACE(machineFirst ? "machine first" : "press first");
    FirmSql("DELETE FROM Srodek");
    FirmSql("DELETE FROM WarunkiAmort");
    if (machineFirst) AddAs(1, "491", "maszyna", D(2025, 4, 10), D(2025, 4, 10), Zloty(250000), 2000, true);
    AddAs(2, "491", "prasa", D(2025, 3, 5), D(2025, 3, 5), Zloty(30000), 2000, true);
    if (!machineFirst) AddAs(1, "491", "maszyna", D(2025, 4, 10), D(2025, 4, 10), Zloty(250000), 2000, true);
    EXPECT_EQ(OneOffs(2025, 3), "2 prasa 30000.00; ");
    EXPECT_EQ(OneOffs(2025, 4), "1 maszyna 184000.00; ");
  }
}

// Art. 22k ust. 1: the degressive rate at most doubled; art. 22i ust. 2:
// linear rates raised at most 1,2 or 1,4 for buildings (pkt 1), 1,4 for
// machines and means of transport (pkt 2), 2,0 for machines of KŚT groups 4, 6
// and 8 under rapid progress (pkt 3). A stored 2,5 computes as 2,0: 100 000 zł
// at 20 % degressive from 10.1.2025: 40 000 a year, 11 x 3 333,33 = 36 666,63
// (2,5 gave 45 833,37).
TEST_F(AmortLaw, TheCoefficientPassesNoLimitOfTheAct) {
  struct Cap {
    bool degressive;
    const char* krst;
    std::int32_t max;
  };
  for (const Cap& c : {Cap{true, "491", 200}, Cap{true, "105", 200}, Cap{false, "105", 140}, Cap{false, "220", 140},
                       Cap{false, "303", 140}, Cap{false, "741", 140}, Cap{false, "491", 200}, Cap{false, "803", 200},
                       Cap{false, "", 200}})
    EXPECT_EQ(CoefficientCapOf(c.degressive, c.krst).max, c.max) << c.krst << c.degressive;

  CRokItem c;
  c.year = 2025;
  c.rate = 2000;
  c.coefficient = 250;
  const std::vector<CRokItem> conditions{c};
  AmortInputs in;
  in.accepted = D(2025, 1, 10);
  in.initialValue = Zloty(100000);
  CAmort a;
  a.SetInputs(in);
  a.LoadYearConditions(conditions);
  a.Compute(true, SuspensionList());
  EXPECT_EQ(a.YearTotal(2025, false), Zloty(36666, 63));
}

// What the store takes: an initial value above zero (art. 22g ust. 1), the
// degressive method only for KŚT groups 3 to 6 and 8 and means of transport
// other than passenger cars (art. 22k ust. 1), on a new asset, a method
// changed, a plan saved and a KŚT changed; a rate of at most 100 %; an
// improvement within the asset's days. Each refusal stores nothing and is
// shown with no transaction open (no lock waits for the user).
TEST_F(AmortLaw, TheStoreTakesOnlyWhatTheActAllows) {
  AssetRow machine = Asset(1, "maszyna", D(2025, 3, 10), Zloty(100000));
  machine.degressive = true;
  const std::int32_t id = Add(machine);
  AssetRow car = Asset(2, "samochód", D(2025, 3, 10), Zloty(100000));
  car.krst = "741";
  const std::int32_t carId = Add(car);
  const std::string before = Dump();
  const std::string car22k =
      "Metody degresywnej nie stosuje się do samochodów osobowych (art. 22k ust. 1 ustawy o podatku dochodowym)";
  const std::string building22k =
      "Metodę degresywną stosuje się tylko do środków trwałych grup 3-6 i 8 KŚT oraz środków transportu z wyjątkiem "
      "samochodów osobowych (art. 22k ust. 1 ustawy o podatku dochodowym)";
  CRokItem over;
  over.year = 2025;
  over.rate = 10001;
  CRokItem fine;
  fine.year = 2025;
  fine.rate = 2000;
  const std::vector<CRokItem> overRate{over}, fineRate{fine};
  const struct {
    const char* name;
    std::function<bool()> store;
    std::string message;
  } cases[] = {
      {"no value", [&] { return StoreNewAsset(firmDb(), Asset(3, "x", D(2025, 3, 10), CAmount()), 2000, 100, nullptr); },
       kInitialValueRefused},
      {"a negative value",
       [&] { return StoreNewAsset(firmDb(), Asset(3, "x", D(2025, 3, 10), Zloty(-1)), 2000, 100, nullptr); },
       kInitialValueRefused},
      {"the value edited to zero",
       [&] {
         AssetRow a = machine;
         a.initialValue = CAmount();
         return SaveAssetData(firmDb(), id, a);
       },
       kInitialValueRefused},
      {"a degressive car",
       [&] {
         AssetRow a = car;
         a.lp = 3;
         a.degressive = true;
         return StoreNewAsset(firmDb(), a, 2000, 200, nullptr);
       },
       car22k},
      {"a degressive building",
       [&] {
         AssetRow a = Asset(3, "hala", D(2025, 3, 10), Zloty(500000));
         a.krst = "101";
         a.degressive = true;
         return StoreNewAsset(firmDb(), a, 250, 100, nullptr);
       },
       building22k},
      {"the car made degressive", [&] { return SetAssetMethod(firmDb(), carId, AssetMethod::Degressive); }, car22k},
      {"the car's plan degressive",
       [&] { return SaveAssetPlan(firmDb(), carId, CAmount(), CAmount(), fineRate, true); }, car22k},
      {"the degressive machine made a car",
       [&] {
         AssetRow a = machine;
         a.krst = "741-1";
         return SaveAssetData(firmDb(), id, a);
       },
       car22k},
      {"a rate above 100 %",
       [&] { return StoreNewAsset(firmDb(), Asset(3, "x", D(2025, 3, 10), Zloty(1000)), 10001, 100, nullptr); },
       "Stawka powinna być liczbą z przedziału <0..100>"},
      {"a plan above 100 %", [&] { return SaveAssetPlan(firmDb(), id, CAmount(), CAmount(), overRate, true); },
       "Stawka powinna być liczbą z przedziału <0..100>"},
      {"an improvement before the asset",
       [&] {
         dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
         return AddImprovement(firmDb(), rs, id, {D(2025, 3, 9), Zloty(20000), "u", "", 0});
       },
       "Data przyjęcia ulepszenia nie może być wcześniejsza niż data przyjęcia środka trwałego (10.03.2025)"},
  };
  int levelAtBox = -1;
  const MsgBoxHandler answering = SetMsgBoxHandler(nullptr);
  SetMsgBoxHandler([&](const MsgBoxRequest& r) {
    levelAtBox = DocWorkspace().GetTransactionLevel();
    return answering(r);
  });
  for (const auto& c : cases) {
    levelAtBox = -1;
    EXPECT_FALSE(c.store()) << c.name;
    EXPECT_EQ(answers.lastText(), c.message) << c.name;
    EXPECT_EQ(levelAtBox, 0) << c.name;
    EXPECT_EQ(Dump(), before) << c.name;
  }
  SetMsgBoxHandler(answering);
  // The same car linear, and the machine degressive, are kept.
  EXPECT_TRUE(SaveAssetPlan(firmDb(), carId, CAmount(), CAmount(), fineRate, false)) << answers.lastText();
  EXPECT_TRUE(SaveAssetPlan(firmDb(), id, CAmount(), CAmount(), fineRate, true)) << answers.lastText();
}

// The annex's rates (załącznik nr 1, Wykaz rocznych stawek amortyzacyjnych):
// 1,5 % for flats (122) and dwellings (11, but the care homes of its 110 at
// 2,5 %, so 11 and 110 may have 2,5 %), 2,5 % for other buildings (10, 121),
// 4,5 % (102, 104), 10 % (103, 109). Civil engineering works 4,5 % (2: 220,
// and 224 beyond its water works at 2,5 %), the meliorations of 226 2,5 %
// (the whole kind), 10 % (211), 14 % for the extraction towers of 202, 20 %
// for the drilling towers of 200, the highest of group 2. Boilers and power
// machines 7 % (3: a water boiler of 310), 14 % for engines (323) and the
// generating sets of 343, also with a subdivision. 30 % for the computer
// sets of 491, the highest. A higher rate is asked about with the shortest
// periods of an individual rate (art. 22j ust. 1): a machine of 20 000 zł 24
// months (at most 50 %), of 30 000 zł 36 months (33,33 %), a car 30 months.
TEST(AnnexRates, TheRateOfTheAnnexAndTheIndividualRatesPeriods) {
  const struct {
    const char* krst;
    std::int32_t rate;
  } rates[] = {{"11", 250}, {"122", 150}, {"110", 250}, {"105", 250}, {"121", 250}, {"12", 250},
               {"102", 450}, {"103", 1000}, {"1", 1000}, {"010", 1000}, {"220", 450}, {"224", 450},
               {"226", 250}, {"211", 1000}, {"202", 1400}, {"200", 2000}, {"2", 2000}, {"310", 700},
               {"323", 1400}, {"343-1", 1400}, {"3", 1400}, {" 491 ", 3000}, {"741", 3000}, {"", 3000}};
  for (const auto& r : rates) EXPECT_EQ(AnnexRateOf(r.krst), r.rate) << r.krst;

  // The rate proposed is the one every asset of the symbol has: none where
  // the positions differ (11, 110, 2, 200, 211 beside the water works of 21
  // and group 2's 4,5 %, 323 beside group 3's 7 %) or the
  // program holds none (741 and the other groups from 4 on, but 491).
  const struct {
    const char* krst;
    std::int32_t rate;
  } proposed[] = {{"122", 150}, {"121", 250}, {"105", 250}, {"226", 250}, {"211", 0},
                  {"010", 1000}, {"310", 700},  {"491", 3000}, {" 491-1", 3000}, {"11", 0},
                  {"110", 0},    {"2", 0},      {"200", 0},    {"323", 0},      {"741", 0},
                  {"801", 0},    {"", 0}};
  for (const auto& r : proposed) EXPECT_EQ(ProposedAnnexRate(r.krst), r.rate) << r.krst;

  // Land (group 0) is not amortised, but for the wicker plantations of 010.
  const struct {
    const char* krst;
    bool land;
  } land[] = {{"0", true},   {"01", true},    {" 020 ", true}, {"032-1", true}, {"010", false},
              {"010-2", false}, {"110", false}, {"491", false},  {"", false},      {"x0", false}};
  for (const auto& l : land) EXPECT_EQ(IsLandNotAmortised(l.krst), l.land) << l.krst;

  EXPECT_EQ(RateAboveAnnexQuestion("491", Zloty(20000), 3000), "");
  const std::string q = RateAboveAnnexQuestion("491", Zloty(20000), 5000);
  EXPECT_EQ(q.substr(0, q.find('\n')),
            "Stawka 50% jest wyższa od stawki 30% z Wykazu rocznych stawek amortyzacyjnych dla KŚT 491 (art. 22i ust. 1 "
            "ustawy o podatku dochodowym; jej podwyższenie wpisuje się jako współczynnik).");
  EXPECT_NE(q.find("(dla tego środka 24 miesiące, czyli stawka najwyżej 50%)"), std::string::npos) << q;
  EXPECT_NE(RateAboveAnnexQuestion("491", Zloty(30000), 5000).find("36 miesięcy, czyli stawka najwyżej 33,33%"),
            std::string::npos);
  EXPECT_NE(RateAboveAnnexQuestion("741", Zloty(90000), 4000).find("30 miesięcy, czyli stawka najwyżej 40%"),
            std::string::npos);
  EXPECT_NE(RateAboveAnnexQuestion("105", Zloty(900000), 1000).find("120 miesięcy, czyli stawka najwyżej 10%"),
            std::string::npos);
  EXPECT_EQ(RateAboveAnnexQuestion("310", Zloty(40000), 700), "");
  EXPECT_NE(RateAboveAnnexQuestion("310", Zloty(40000), 1000).find("wyższa od stawki 7% z Wykazu"), std::string::npos);
}

// A car's drive, which chooses its limit (art. 23 ust. 1 pkt 4 of the PIT
// act), is kept with the asset's data and read back.
TEST_F(AmortLaw, ACarsDriveIsKeptWithItsData) {
  AssetRow car = Asset(1, "samochód", D(2025, 3, 10), Zloty(250000));
  car.krst = "741";
  car.drive = kCarElectric;
  const std::int32_t id = Add(car);
  EXPECT_EQ(Read(id).drive, kCarElectric);
  car.drive = kCarLowEmission;
  ASSERT_TRUE(SaveAssetData(firmDb(), id, car));
  EXPECT_EQ(Read(id).drive, kCarLowEmission);
}

}  // namespace
