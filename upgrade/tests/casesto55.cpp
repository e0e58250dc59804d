// The designed cases of the steps of generations 40 to 55.
#include "database/schema/schemabuild.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

// The rounding of the deduction proportion from 2005 on; 2004 keeps its
// figures and no flags.
Case DeductionProportions() {
  // The four years pin both edges of the rounding: in 2005 a ratio of 9800 stays and 9801 becomes
  // 10000, in 2006 a ratio of 201 stays and 200 becomes 0.
  return {
      "WspOdl rounded from 2005", 40,
      [](Folder& f) {
        // Both figures lie inside the ranges that are rounded from 2005 on, so this row would
        // change if the step did not look at the year.
        f.AddRow(kFirm, "WspOdl",
                 {{"year", Short(2004)}, {"ratio1", Short(9900)}, {"ratio2", Short(100)}});
        f.AddRow(kFirm, "WspOdl",
                 {{"year", Short(2005)}, {"ratio1", Short(9800)}, {"ratio2", Short(9801)}});
        f.AddRow(kFirm, "WspOdl",
                 {{"year", Short(2006)}, {"ratio1", Short(201)}, {"ratio2", Short(200)}});
        // No ratio2 is given here, and the check still reads 0 for it; the row shows that a ratio
        // of 0 passes through unchanged but the year is flagged all the same.
        f.AddRow(kFirm, "WspOdl", {{"year", Short(2007)}, {"ratio1", Short(0)}});
      },
      [](Folder& f, const UpgradeRun&) {
        const struct {
          int year, ratio1, ratio2;
          bool rounded;
        } rows[] = {{2004, 9900, 100, false},
                    {2005, 9800, 10000, true},
                    {2006, 201, 0, true},
                    {2007, 0, 0, true}};
        for (const auto& r : rows) {
          const std::vector<dao::Variant> year = {Short(static_cast<std::int16_t>(r.year))};
          EXPECT_EQ(f.Value(kFirm, "SELECT ratio1 FROM WspOdl WHERE year = ?", year).iVal(),
                    r.ratio1)
              << r.year;
          EXPECT_EQ(f.Value(kFirm, "SELECT ratio2 FROM WspOdl WHERE year = ?", year).iVal(),
                    r.ratio2)
              << r.year;
          // Both flags follow the year and not the figures: 2007 has nothing to round and still
          // gets round_up and round_down.
          EXPECT_EQ(f.Value(kFirm, "SELECT round_up FROM WspOdl WHERE year = ?", year).boolVal(),
                    r.rounded);
          EXPECT_EQ(f.Value(kFirm, "SELECT round_down FROM WspOdl WHERE year = ?", year).boolVal(),
                    r.rounded);
        }
      }};
}

// A zdr_ppe table already in the owner's database is replaced, not extended, so the rows it held
// do not survive the step.
Case HealthTableMadeAnew() {
  return {"zdr_ppe made anew", 44,
          [](Folder& f) {
            // The table is built with the year column alone, much narrower than the one the later
            // case of contributions fills.
            schema::CreateTable(f.Db(kOwner), schema::TableDecl("zdr_ppe").Integer("yr"));
            f.AddRow(kOwner, "zdr_ppe", {{"yr", Short(2021)}});
          },
          [](Folder& f, const UpgradeRun&) {
            // The query names yr, so the table has to exist again after the step; merely dropping
            // it would not do.
            EXPECT_EQ(f.Count(kOwner, "SELECT yr FROM zdr_ppe"), 0);
          }};
}

// Postal codes of Polish addresses normalised, foreign ones kept; ZUS names.
Case PostalCodesAndZusNames() {
  // The rows are checked by ID, so their order matters. The expected IDs run from 3 to 10 because
  // the folder already holds two Firma rows before these eight are added; a firm put in the middle
  // shifts all the IDs after it.
  return {
      "KOD and ZUS names", 47,
      [](Folder& f) {
        const struct {
          const char* country;  // null: none
          const char* code;
          const char* name;
        } firms[] = {{nullptr, "12345 Warszawa", "A"},
                     {"Polska", "1", "B"},
                     {"POLSKA", "12", "C"},
                     {"Wielka Brytania", "SW1A 1AA", "D"},
                     {"Niemcy", "10115", "E"},
                     {nullptr, "brak", nullptr},
                     {nullptr, nullptr, "Kowalski, Nowak i Wspólnicy sp. j. Handel Hurtowy"},
                     {"USA", "12345-6789", "F"}};
        for (const auto& r : firms) {
          Values values;
          // A null leaves the column out of the insert altogether, so the row gets whatever the
          // table gives a column that is not named.
          if (r.country) values.push_back({"KRAJ", r.country});
          if (r.code) values.push_back({"KOD", r.code});
          if (r.name) values.push_back({"NAZWA_SKROC", r.name});
          f.AddRow(kMain, "Firma", values);
        }
        // The same rules on a person's row: a lower-case country is still Polish, and the ZUS name
        // is built from the first name and the surname, in capitals.
        f.AddRow(
            kMain, "Wsl",
            {{"KRAJ", "polska"}, {"KOD", "00950"}, {"IMIE1", "Jan"}, {"NAZWISKO", "Kowalski"}});
      },
      [](Folder& f, const UpgradeRun&) {
        // A Polish code without digits, "brak", ends as Null. A foreign code keeps its form but is
        // cut to nine characters, 12345-6789 becoming 12345-678. The long company name loses
        // everything from "sp. j." on, and its capitals include the Polish letters.
        const struct {
          int id;
          const char* code;  // null: none
          const char* zusName;
        } firms[] = {{3, "12-345", "A"},
                     {4, "1", "B"},
                     {5, "12-", "C"},
                     {6, "SW1A 1AA", "D"},
                     {7, "10115", "E"},
                     {8, nullptr, nullptr},
                     {9, "", "KOWALSKI, NOWAK I WSPÓLNICY"},
                     {10, "12345-678", "F"}};
        for (const auto& r : firms) {
          const std::vector<dao::Variant> id = {Long(r.id)};
          const dao::Variant code = f.Value(kMain, "SELECT KOD FROM Firma WHERE ID = ?", id);
          const dao::Variant name = f.Value(kMain, "SELECT nazwa_zus FROM Firma WHERE ID = ?", id);
          // The variants are compared whole, since a Null has no string to read.
          EXPECT_EQ(code, r.code ? dao::Variant(r.code) : dao::Variant::Null()) << r.id;
          EXPECT_EQ(name, r.zusName ? dao::Variant(r.zusName) : dao::Variant::Null()) << r.id;
        }
        EXPECT_EQ(f.Value(kMain, "SELECT KOD FROM Wsl WHERE NAZWISKO = 'Kowalski'").bstrVal(),
                  "00-950");
        EXPECT_EQ(f.Value(kMain, "SELECT nazwa_zus FROM Wsl WHERE NAZWISKO = 'Kowalski'").bstrVal(),
                  "JAN KOWALSKI");
      }};
}

// linear13 takes over the value of linear in the same row. One year is true and the other false,
// so a column merely filled with a constant would fail one of the checks.
Case LinearFlagOf13() {
  return {"linear13 as linear", 51,
          [](Folder& f) {
            f.AddRow(kOwner, "zdr_pit", {{"yr", Short(2022)}, {"linear", true}});
            f.AddRow(kOwner, "zdr_pit", {{"yr", Short(2023)}, {"linear", false}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_TRUE(f.Value(kOwner, "SELECT linear13 FROM zdr_pit WHERE yr = 2022").boolVal());
            EXPECT_FALSE(f.Value(kOwner, "SELECT linear13 FROM zdr_pit WHERE yr = 2023").boolVal());
          }};
}

// The contributions due: 600 of the months' own, 150 of the previous year's
// basis, 0 without an active month.
Case ContributionsDue() {
  return {"due 600/150/0", 54,
          [](Folder& f) {
            // 100 + 200 + 300 = 600. The 999 of the fourth month must stay out, because active4 is
            // not set.
            f.AddRow(kOwner, "zdr_ppe",
                     {{"yr", Short(2022)},
                      {"prev", false},
                      {"active1", true},
                      {"active2", true},
                      {"active3", true},
                      {"contrib1", Money(100)},
                      {"contrib2", Money(200)},
                      {"contrib3", Money(300)},
                      {"contrib4", Money(999)}});
            // With prev set, the contribution of month 0 counts for each active month: 3 * 50 =
            // 150. The 100 of January's own is passed over.
            f.AddRow(kOwner, "zdr_ppe",
                     {{"yr", Short(2023)},
                      {"prev", true},
                      {"contrib0", Money(50)},
                      {"active1", true},
                      {"active2", true},
                      {"active3", true},
                      {"contrib1", Money(100)}});
            // A contribution is present but no month is active, so the sum due is 0 and not 70.
            f.AddRow(kOwner, "zdr_ppe", {{"yr", Short(2024)}, {"contrib1", Money(70)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Value(kOwner, "SELECT due FROM zdr_ppe WHERE yr = 2022"), Money(600));
            EXPECT_EQ(f.Value(kOwner, "SELECT due FROM zdr_ppe WHERE yr = 2023"), Money(150));
            EXPECT_EQ(f.Value(kOwner, "SELECT due FROM zdr_ppe WHERE yr = 2024"), Money(0));
          }};
}

// One row of a person's ZUS settings history.
struct PuRow {
  // The defaults of emeryt and sw equal what AddPuRow writes, so an expected row names them only
  // where a case sets something else.
  PackedDate from;
  bool noHealth;
  int emeryt = 0;
  int sw = 1;
};

// The values in more go after the defaults, so a column may appear twice in the list: owner 6 has
// emeryt 0 and then 10. The expected histories rely on the later one being kept.
void AddPuRow(Folder& f, const char* file, std::int32_t person, PackedDate from,
              const Values& more = {}) {
  Values values = {{"parent_id", Long(person)},
                   {"from_date", DateValue(PackedYear(from), PackedMonth(from), PackedDay(from))},
                   {"emeryt", Money(0)},
                   {"sw", std::uint8_t{1}},
                   {"krotnosc", std::uint8_t{1}}};
  values.insert(values.end(), more.begin(), more.end());
  f.AddRow(file, "pu", values);
}

// Compares a person's whole history in date order, so expected must be sorted by date too. An
// empty list demands that the person has no rows.
void ExpectHistory(Folder& f, const char* file, std::int32_t person,
                   const std::vector<PuRow>& expected) {
  dao::CdbRecordset rs = f.Db(file).OpenRecordset(
      "SELECT from_date, no_zdrow, emeryt, sw FROM pu WHERE parent_id = ? ORDER BY from_date",
      dao::dbOpenSnapshot, 0, {Long(person)});
  std::size_t i = 0;
  for (; !rs.GetEOF(); rs.MoveNext(), ++i) {
    // Stops before expected is read past its end when there are too many rows. ASSERT leaves only
    // this helper; the case goes on with its next person.
    ASSERT_LT(i, expected.size()) << "person " << person;
    const PuRow& e = expected[i];
    EXPECT_EQ(rs.GetField(0), DateValue(PackedYear(e.from), PackedMonth(e.from), PackedDay(e.from)))
        << person;
    EXPECT_EQ(rs.GetField(1).boolVal(), e.noHealth) << person << " row " << i;
    EXPECT_EQ(rs.GetField(2), Money(e.emeryt)) << person << " row " << i;
    EXPECT_EQ(rs.GetField(3).bVal(), e.sw) << person << " row " << i;
  }
  // Catches the opposite case, a history that ends before all the expected rows were met.
  EXPECT_EQ(i, expected.size()) << "person " << person;
}

// The owners' health histories from their data files; owners 1 and 2 have
// none (left as they are, without a word).
Case OwnersHealthHistories() {
  return {
      "pu histories of owners", 55,
      [](Folder& f) {
        // These become owners 3 to 8, in this order, after the two already there; the literal
        // numbers below depend on it. The last file, 100 bytes instead of 552, is the damaged one.
        const struct {
          std::size_t size;
          bool health;
          PackedDate from;
        } owners[] = {{552, false, 0},
                      {552, true, MakePackedDate(2011, 5, 3)},
                      {552, true, MakePackedDate(2009, 12, 1)},
                      {552, true, MakePackedDate(2011, 6, 1)},
                      {552, true, MakePackedDate(2011, 5, 1)},
                      {100, false, 0}};
        for (const auto& o : owners) {
          const std::int32_t id = f.AddRow(kMain, "Wsl", {{"NAZWISKO", "Osoba"}});
          WriteOwnerData(f.path(), id, o.size, o.health, o.from);
        }
        AddPuRow(f, kMain, 5, MakePackedDate(2008, 1, 1));
        // This row is in force on 2010-01-01 and carries settings of its own, which must pass to
        // the row split off from it in June 2011.
        AddPuRow(f, kMain, 6, MakePackedDate(2009, 1, 1),
                 {{"emeryt", Money(10)}, {"sw", std::uint8_t{2}}, {"no_fp", true}});
        AddPuRow(f, kMain, 6, MakePackedDate(2012, 3, 1), {{"emeryt", Money(20)}});
        // A row later in the very month from which owner 7 has the health contribution.
        AddPuRow(f, kMain, 7, MakePackedDate(2011, 5, 15));
        AddPuRow(f, kMain, 8, MakePackedDate(2008, 1, 1));
      },
      [](Folder& f, const UpgradeRun& run) {
        ExpectHistory(f, kMain, 1, {});
        ExpectHistory(f, kMain, 3, {{MakePackedDate(2010, 1, 1), true}});
        // Without earlier rows the history opens on 2010-01-01 with no_zdrow set. The start date
        // of 3 May is moved back to the first of its month.
        ExpectHistory(f, kMain, 4,
                      {{MakePackedDate(2010, 1, 1), true}, {MakePackedDate(2011, 5, 1), false}});
        // Health insurance since 2009 precedes 2010, so nothing is added or marked.
        ExpectHistory(f, kMain, 5, {{MakePackedDate(2008, 1, 1), false}});
        // The 2009 row is marked in place instead of getting a new one for 2010. The row of June
        // 2011 copies its emeryt 10 and sw 2 with the mark cleared, and the row of 2012 stays as
        // it was.
        ExpectHistory(f, kMain, 6,
                      {{MakePackedDate(2009, 1, 1), true, 10, 2},
                       {MakePackedDate(2011, 6, 1), false, 10, 2},
                       {MakePackedDate(2012, 3, 1), false, 20}});
        EXPECT_TRUE(f.Value(kMain, "SELECT no_fp FROM pu WHERE parent_id = 6 AND from_date = ?",
                            {DateValue(2011, 6, 1)})
                        .boolVal());
        // No row is added for 2011-05-01, since the one of 15 May already begins the unmarked
        // part.
        ExpectHistory(f, kMain, 7,
                      {{MakePackedDate(2010, 1, 1), true}, {MakePackedDate(2011, 5, 15), false}});
        // The unreadable data file leaves the existing history alone and yields a message instead.
        ExpectHistory(f, kMain, 8, {{MakePackedDate(2008, 1, 1), false}});
        bool damaged = false;
        for (const std::string& m : run.messages)
          damaged = damaged || m.find("jest uszkodzony") != std::string::npos;
        EXPECT_TRUE(damaged);
      }};
}

// The cooperating persons' own health fields go into their histories.
Case CooperatingPersonsHealth() {
  // The dates come from the rows of aso themselves, not from data files. The persons are numbered
  // 1 to 3 in the order added.
  return {
      "pu histories of cooperating persons", 55,
      [](Folder& f) {
        f.AddRow(kOwner, "aso", {{"nazwisko", "Bez"}, {"zdrow", false}});
        f.AddRow(
            kOwner, "aso",
            {{"nazwisko", "Od maja"}, {"zdrow", true}, {"data_zdrow", DateValue(2011, 5, 10)}});
        f.AddRow(kOwner, "aso",
                 {{"nazwisko", "Dawno"}, {"zdrow", true}, {"data_zdrow", DateValue(2009, 3, 1)}});
      },
      [](Folder& f, const UpgradeRun&) {
        ExpectHistory(f, kOwner, 1, {{MakePackedDate(2010, 1, 1), true}});
        // As with the owners, 10 May counts from the first of the month.
        ExpectHistory(f, kOwner, 2,
                      {{MakePackedDate(2010, 1, 1), true}, {MakePackedDate(2011, 5, 1), false}});
        // A date before 2010 calls for no rows, so a person without a history stays without one.
        ExpectHistory(f, kOwner, 3, {});
      }};
}

}  // namespace

// Starts from a default record, so fill sets only the fields its case is about. This and the two
// helpers below stand outside the unnamed namespace because the cases of other generations use
// them as well.
DocRecord Document(const std::function<void(DocRecord&)>& fill) {
  DocRecord r;
  fill(r);
  return r;
}

// The two names fix the width of the integer in the variant, which a bare literal would leave to
// overload resolution. Short holds at most 32767, enough for years and for month numbers such as
// 24231.
dao::Variant Long(std::int32_t value) { return dao::Variant(value); }
dao::Variant Short(std::int16_t value) { return dao::Variant(value); }

// A case runs only if it is listed here; defining it above is not enough.
std::vector<Case> CasesTo55() {
  return {DeductionProportions(),    HealthTableMadeAnew(), PostalCodesAndZusNames(),
          LinearFlagOf13(),          ContributionsDue(),    OwnersHealthHistories(),
          CooperatingPersonsHealth()};
}

}  // namespace upgradetest
