// Mileage: rates of a day, trip values, the clipboard block, the month's
// range of one vehicle, route templates and the vehicle candidates.
#include <gtest/gtest.h>

#include "fixedassets/assets/assetrow.h"
#include "fixedassets/tests/fatest.h"
#include "fixedassets/vehicles/mileage.h"
#include "fixedassets/vehicles/mileageprint.h"
#include "fixedassets/vehicles/vehiclechoice.h"
#include "ledger/tests/printtest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

// Amounts are raw ten-thousandths of a złoty here, so R(8358) is a rate of 0,8358 zł for a
// kilometre.
CAmount R(std::int64_t tenThousandths) { return CAmount::FromRaw(tenThousandths); }

TEST(TripValue, RoundsHalfAwayToGrosze) {
  // The products show the rounding to whole grosze, which are 100 raw units. 2302 x 3 = 6906 goes
  // down to 6900, 8358 x 12 = 100296 goes up to 100300. 5 x 1 = 5 vanishes, while 5 x 10 = 50 is
  // exactly half a grosz and becomes 100.
  struct Case {
    std::int64_t rate;
    std::int32_t km;
    std::int64_t value;  // ten-thousandths
  } cases[] = {{8358, 1, 8400}, {2302, 3, 6900},   {5, 1, 0},
               {5, 10, 100},    {8358, 10, 83600}, {8358, 12, 100300}};
  for (const Case& c : cases)
    EXPECT_EQ(TripValue(R(c.rate), c.km).GetRaw(), c.value) << c.rate << " x " << c.km;
}

class Mileage : public FixedAssetsTest {
 protected:
  // Sets the rate of vehicle kind 2 alone. The array counts from 0, so kind 2 sits at index 1, and
  // the other kinds keep the default of a fresh RateRow.
  void Rate(PackedDate date, std::int64_t kind2) {
    dao::CdbRecordset rs = OpenRateTable(*db);
    RateRow row;
    row.date = date;
    row.rates[1] = R(kind2);
    WriteRateRow(rs, true, row);
  }
  // Inserts by plain SQL and leaves STAWKA and WARTOSC out, so amounts expected for these trips
  // must come from the rate calendar and not from stored fields. The kind is fixed at 2 to match
  // Rate and Calendar.
  void Trip(const std::string& number, PackedDate date, std::int32_t km) {
    firmDb().Execute("INSERT INTO F1 (DATA, PZD_NR, PZD_RODZAJ, DYSTANS) VALUES (?, ?, 2, ?)",
                     dao::dbFailOnError,
                     {DateVariant(date), dao::Variant(number), dao::Variant(km)});
  }
  // Covers one month only, from its first to its last day, so a trip must be valued with the
  // calendar of its own month.
  MileageRateCalendar Calendar(int year, int month) {
    MileageRateCalendar c;
    c.FillFrom(*db, 2, MakePackedDate(year, month, 1), PackedLastDayOfMonth(year, month));
    return c;
  }
};

TEST_F(Mileage, CalendarTakesTheLatestRowNotAfterEachDay) {
  Rate(D(2024, 3, 1), 8358);
  Rate(D(2024, 6, 15), 9000);
  Rate(D(2024, 7, 1), 1150);
  // Days before the first row have rate 0. A row counts from its own day (14 June still has 8358,
  // 15 June has 9000), and a later row wins even when it is lower, as 1150 does on 1 July.
  struct Case {
    int month, day;
    std::int64_t rate;
  } cases[] = {{2, 1, 0},     {2, 29, 0},    {3, 1, 8358},  {3, 31, 8358}, {6, 1, 8358},
               {6, 14, 8358}, {6, 15, 9000}, {6, 30, 9000}, {7, 1, 1150},  {7, 31, 1150}};
  // Each case loads a fresh calendar for its month. 1 June therefore proves that the row of 1
  // March is carried in from before the month's first day.
  for (const Case& c : cases)
    EXPECT_EQ(Calendar(2024, c.month).RateOn(D(2024, c.month, c.day)).GetRaw(), c.rate)
        << c.month << "/" << c.day;
}

TEST(MileageEntryBlock, RoundTripsAndRefusesOtherLengths) {
  MileageEntry e;
  e.day = 31;
  e.route = "Kraków - Łódź";
  // Ten characters more than the block can hold. Encode cuts the text to 50 instead of failing.
  e.purpose = std::string(60, 'x');
  e.distance = 1234;
  const auto bytes = e.Encode();
  // One day byte and two texts of 50 characters with a zero byte each make 103 bytes. Byte 103 is
  // a zero filler that puts the distance at the even offset 104, low byte first.
  ASSERT_EQ(bytes.size(), 106u);
  EXPECT_EQ(bytes[103], 0);
  EXPECT_EQ(bytes[104] | bytes[105] << 8, 1234);
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto back = MileageEntry::Decode(view);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->day, 31);
  EXPECT_EQ(back->route, "Kraków - Łódź");
  EXPECT_EQ(back->purpose, std::string(50, 'x'));
  EXPECT_EQ(back->distance, 1234);

  // The length must match exactly: 105 and 107 bytes are both refused, even though the longer one
  // begins with a valid block.
  EXPECT_FALSE(MileageEntry::Decode(view.substr(0, 105)));
  EXPECT_FALSE(MileageEntry::Decode(std::string(view) + '\0'));
  // Texts without their zero byte end after 50 characters.
  std::string raw(106, 'A');
  // Byte 0 is the day. A day of 0 is decoded as it stands, so Decode checks the length of the
  // block and not the range of the day.
  raw[0] = 0;
  const auto unterminated = MileageEntry::Decode(raw);
  ASSERT_TRUE(unterminated);
  EXPECT_EQ(unterminated->route, std::string(50, 'A'));
  EXPECT_EQ(unterminated->purpose, std::string(50, 'A'));
  EXPECT_EQ(unterminated->day, 0);
}

// The trips are placed on both sides of each border: KR1 on the last day of March and the first of
// May, and the numbers KR and KR12, which sort right beside KR1.
TEST_F(Mileage, MonthOfOneVehicleNeverTakesTheNeighbours) {
  Rate(D(2024, 1, 1), 8358);
  Trip("KR1", D(2024, 3, 31), 5);
  Trip("KR12", D(2024, 4, 1), 7);
  Trip("KR1", D(2024, 4, 10), 10);
  Trip("KR1", D(2024, 4, 30), 3);
  Trip("KR12", D(2024, 4, 30), 9);
  Trip("KR1", D(2024, 5, 1), 4);
  Trip("KR", D(2024, 4, 15), 4);
  Trip("kr1", D(2024, 4, 20), 1);  // one vehicle for the database's index
  const MileageRateCalendar cal = Calendar(2024, 4);
  dao::CdbRecordset f1 = OpenMileageTable(firmDb());
  MileageRecordKey key{kFirm, 2024, 4, "KR1"};
  // Three trips belong to the month, in date order: 10 km on the 10th, 1 km on the 20th under
  // "kr1", and 3 km on the 30th. The lower-case row was inserted last yet comes second.
  const auto trips = ReadMonthTrips(f1, key, cal);
  ASSERT_EQ(trips.size(), 3u);
  EXPECT_EQ(trips[0].distance, 10);
  EXPECT_EQ(trips[1].distance, 1);
  EXPECT_EQ(trips[2].distance, 3);
  // The total adds trips that are already rounded: 8,36 + 0,84 + 2,51 = 11,71. Rounding 14 km x
  // 0,8358 in one go would give 11,70.
  EXPECT_EQ(MonthTotal(f1, key, cal).GetRaw(), 83600 + 8400 + 25100);

  // Both numbers are walked from the end and then from the start. Prev must fail on the first trip
  // although the table still holds rows before it, such as KR1's trip of 31 March.
  for (const char* number : {"KR1", "KR12"}) {
    MileageRange range(f1, number, key.FirstDay(), key.LastDay());
    TripRow row;
    ASSERT_TRUE(range.Last()) << number;
    range.Read(row, cal);
    EXPECT_EQ(row.distance, number == std::string("KR1") ? 3 : 9);
    ASSERT_TRUE(range.First());
    range.Read(row, cal);
    EXPECT_EQ(row.distance, number == std::string("KR1") ? 10 : 7);
    EXPECT_FALSE(range.Prev());
  }
  // KR1 has no trip in February 2024, so neither end of the range can be reached.
  MileageRange empty(f1, "KR1", D(2024, 2, 1), D(2024, 2, 29));
  EXPECT_FALSE(empty.First());
  EXPECT_FALSE(empty.Last());
  // A current row outside the range: before it goes to the first trip,
  // after it to the last.
  MileageRange april(f1, "KR1", key.FirstDay(), key.LastDay());
  TripRow row;
  // The range works on the same recordset as the test, so Seek moves the current row from under
  // it. PositionValid brings the row back into April: from KR to the trip of 10 km, from KR12 to
  // the one of 3 km.
  for (const auto& [number, distance] : {std::pair{"KR", 10}, std::pair{"KR12", 3}}) {
    f1.Seek("=", {dao::Variant(number)});
    ASSERT_TRUE(april.PositionValid()) << number;
    april.Read(row, cal);
    EXPECT_EQ(row.distance, distance) << number;
  }
}

TEST_F(Mileage, WrittenRowsKeepTheRatesOfTheirTime) {
  Rate(D(2024, 1, 1), 8358);
  MileageRecordKey key{kFirm, 2024, 4, "KR1"};
  dao::CdbRecordset f1 = OpenMileageTable(firmDb());
  MileageEntry e;
  e.day = 10;
  e.route = "A";
  e.distance = 10;
  // WriteTrip returns the value of the whole trip, not the change: 10 x 0,8358 gives 8,36. The
  // flag true adds a row.
  EXPECT_EQ(WriteTrip(f1, true, key, 2, e, Calendar(2024, 4)).GetRaw(), 83600);
  e.distance = 12;
  // The flag false rewrites the current row, so f1 must still stand on the row just added. 12 x
  // 0,8358 = 10,0296 gives 10,03.
  EXPECT_EQ(WriteTrip(f1, false, key, 2, e, Calendar(2024, 4)).GetRaw(), 100300);  // +1,67
  // A new rate: views follow, the stored fields do not.
  dao::CdbRecordset b2 = OpenRateTable(*db);
  b2.Seek("=", {DateVariant(D(2024, 1, 1))});
  RateRow row = ReadRateRow(b2);
  row.rates[1] = R(10000);
  WriteRateRow(b2, false, row);
  // MonthTotal values the trip by the calendar it is given, now at 1,0000 for a kilometre: 12 km
  // make 12,00, whatever WARTOSC holds.
  EXPECT_EQ(MonthTotal(f1, key, Calendar(2024, 4)).GetRaw(), 120000);
  // MonthTotal reads through f1 too, so the row is positioned anew before its fields are read.
  f1.MoveFirst();
  EXPECT_EQ(AmountFromVariant(f1.FieldValue("STAWKA")).GetRaw(), 8358);
  EXPECT_EQ(AmountFromVariant(f1.FieldValue("WARTOSC")).GetRaw(), 100300);
  EXPECT_EQ(Scalar("SELECT DYSTANS FROM F1"), 12);
}

TEST(RouteTemplate, AppliesFieldByField) {
  struct Case {
    const char* name;
    TripFields current;
    std::string answers;  // one letter per question asked, '0' cancels
    TripFields expected;
    std::string asked;
  };
  // An empty text or a distance of 0 is filled without asking, and an equal value is passed over.
  // A different value raises a question, in the order purpose, route, distance.
  const TripFields tpl{"Klient B", "Trasa B", 15};
  // 'T' takes one field, 'N' keeps it, and 'W' takes it and all the rest without further
  // questions. A cancel ends the run but does not undo what was taken: after "T0" the purpose is
  // the template's and the route is still the old one.
  const Case cases[] = {
      {"empty takes all", {"", "", 0}, "", {"Klient B", "Trasa B", 15}, ""},
      {"no keeps the purpose", {"Klient A", "", 0}, "N", {"Klient A", "Trasa B", 15}, "<Cel>"},
      {"yes to all takes the distance", {"Klient A", "Trasa A", 12}, "W", tpl, "<Cel>"},
      {"distance asked",
       {"Klient B", "Trasa B", 12},
       "N",
       {"Klient B", "Trasa B", 12},
       "<Dystans>12>15"},
      {"cancel stops",
       {"Klient A", "Trasa A", 12},
       "T0",
       {"Klient B", "Trasa A", 12},
       "<Cel><Trasa>"},
      {"equal distance not asked", {"Klient B", "", 15}, "", tpl, ""},
  };
  for (const Case& c : cases) {
    TripFields f = c.current;
    std::string asked;
    std::size_t next = 0;
    ApplyRouteTemplate(
        f, tpl, [&](const std::string& field, const std::string& from, const std::string& to) {
          asked += field;
          if (field == "<Dystans>") asked += from + ">" + to;
          // Running out of answers counts as 'N', so a question too many shows up as a difference
          // in asked.
          const char a = next < c.answers.size() ? c.answers[next++] : 'N';
          return a == '0' ? char(0) : a;
        });
    EXPECT_EQ(f.purpose, c.expected.purpose) << c.name;
    EXPECT_EQ(f.route, c.expected.route) << c.name;
    EXPECT_EQ(f.distance, c.expected.distance) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

TEST_F(Mileage, CandidatesFromOwnersAndLatelyDrivenVehicles) {
  Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (5, 'KR1', 2)");
  Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (5, 'WA9', 3)");
  Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (7, 'KR1', 1)");
  Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (9, 'GD2', 4)");
  Trip("KR1", D(2024, 2, 10), 1);  // two months back: offered, not chosen
  Trip("WA9", D(2024, 3, 5), 1);   // last month
  Trip("ŻY1", D(2024, 4, 2), 1);   // beyond "zzzzzzzz" in Polish order
  Trip("ZZ5", D(2023, 12, 2), 1);  // long ago, no owner: not offered
  VehicleCandidates c;
  // KR1 belongs to owners 5 and 7 but is listed once, with the kind and owner of the first. GD2
  // stays out because owner 9 is not asked for.
  CollectOwnerVehicles(*db, {5, 7}, c);
  // Runs second because it adds to the owners' list. WA9 is already there and keeps kind 3 and
  // owner 5 although its trip has kind 2; ŻY1 is new and gets the trip's kind and owner 0.
  CollectDrivenVehicles(firmDb(), 2024, 4, c);
  std::vector<std::string> numbers;
  for (const auto& i : c.items)
    numbers.push_back(i.number + ":" + std::to_string(i.kind) + ":" + std::to_string(i.ownerId));
  EXPECT_EQ(numbers, (std::vector<std::string>{"KR1:2:5", "WA9:3:5", "ŻY1:2:0"}));
  ASSERT_EQ(c.preselect, 1);  // the lowest number driven lately
  // Past the designed fixed list of 512.
  VehicleCandidates many;
  for (int i = 0; i < 600; ++i) Trip(std::to_string(10000 + i), D(2024, 4, 1), 1);
  CollectDrivenVehicles(firmDb(), 2024, 4, many);
  // Without the owners' vehicles KR1 is missing, as its February trip lies before the two months
  // looked at: 600 + 2 = 602.
  EXPECT_EQ(many.items.size(), 602u);  // with ŻY1 and WA9
}

TEST_F(Mileage, PrintoutCarriesSumsToTheSecondPage) {
  Rate(D(2024, 1, 1), 8358);
  // 41 trips are one more than a page holds. The days run from 1 to 30 and then start again at 1.
  for (int i = 0; i < 41; ++i) Trip("KR1", D(2024, 4, 1 + i % 30), 10);
  const MileageRecordKey key{kFirm, 2024, 4, "KR1"};
  dao::CdbRecordset f1 = OpenMileageTable(firmDb());
  const auto trips = ReadMonthTrips(f1, key, Calendar(2024, 4));
  ASSERT_EQ(trips.size(), 41u);
  // Must exist before the printing starts, since the pages and the opened file are read from it
  // afterwards.
  ScopedPrintHooks hooks;
  ASSERT_TRUE(PrintMileageRecord(key, 2, 0, "Firma testowa", trips));
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 2u);
  // Page 1: forty rows from T - 62, the sums below them.
  const double y0 = 584 - 62 - 40 * 12;
  EXPECT_EQ(pages[0].Row(584 - 62), "1|01.04.2024|10|0,8358|8,36");
  // The sums add rounded rows: 40 x 8,36 = 334,40, where 400 km x 0,8358 would give 334,32. With
  // y0 = 42 this line stands one row step below row 40 at 54.
  EXPECT_EQ(pages[0].Row(y0), "Suma strony|400|334,40");
  EXPECT_EQ(pages[0].Row(y0 - 12), "Przeniesienie z poprzedniej");  // nothing carried, stripes on
  EXPECT_EQ(pages[0].Row(y0 - 24), "Razem od początku miesiąca|400|334,40");
  EXPECT_EQ(pages[1].Row(584 - 62).substr(0, 3), "41|");
  // On the last page the sums follow the last row directly, so they start 12 below row 41 and not
  // at y0.
  EXPECT_EQ(pages[1].Row(584 - 74), "Suma strony|10|8,36");
  EXPECT_EQ(pages[1].Row(584 - 86), "Przeniesienie z poprzedniej|400|334,40");
  EXPECT_EQ(pages[1].Row(584 - 98), "Razem od początku miesiąca|410|342,76");
  for (const ParsedPage& p : pages) {
    EXPECT_NE(p.All().find("użytkownik pojazdu: " + std::string(30, '.')), std::string::npos);
    EXPECT_NE(p.All().find("(samochód osobowy o pojemności silnika powyżej 900 ccm)"),
              std::string::npos);
  }
  EXPECT_NE(pages[1].All().find("str.2"), std::string::npos);
  // The rule at y0 + 9 = 51 runs between row 40 and the page sum, and the column line ends on it.
  EXPECT_TRUE(pages[0].HasHorizontal(y0 + 9, 42, 800));
  EXPECT_TRUE(pages[0].HasVertical(711, 584 - 44, y0 + 9));
  ASSERT_EQ(hooks.opened.size(), 1u);
  EXPECT_TRUE(QpdfCheck(hooks.opened.front()));
  const std::string text = PdfToText(hooks.opened.front());
  EXPECT_NE(text.find("Ewidencja przebiegu pojazdu KR1 za KWI.2024"), std::string::npos)
      << text.substr(0, 400);
}

}  // namespace
