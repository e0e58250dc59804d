#include <gtest/gtest.h>

#include "base/text/numbers.h"
#include "employertax/pit11/pit11periods.h"
#include "employertax/tests/employeebooks.h"

namespace {

std::string Doc(int number) {
  return "<Deklaracja xmlns=\"urn:x\"><PozycjeSzczegolowe><P_5>" + std::to_string(number) +
         "</P_5></PozycjeSzczegolowe></Deklaracja>";
}

std::string Rows(const std::vector<Pit11Period>& rows) {
  std::string out;
  for (const Pit11Period& p : rows) {
    char line[64];
    std::snprintf(line, sizeof line, "%02d.%02d-%02d.%02d %s%d;", PackedDay(p.from), PackedMonth(p.from),
                  PackedDay(p.thru), PackedMonth(p.thru),
                  p.unknown ? "nie wiadomo " : p.sent ? "korekta " : "nowy ", p.number);
    out += line;
  }
  return out;
}

TEST(Pit11NumberTest, TheInformationNumberOfAStoredDocument) {
  const struct {
    std::string xml;
    int number;
  } cases[] = {
      {Doc(3), 3},
      {Doc(300), 44},  // cut to a byte
      {"<Deklaracja><PozycjeSzczegolowe><P_6>2</P_6></PozycjeSzczegolowe></Deklaracja>", 1},
      {"<Deklaracja><P_5>7</Deklaracja>", 1},  // not well-formed
      {"<!DOCTYPE d [<!ENTITY e \"5\">]><Deklaracja><P_5>&e;</P_5></Deklaracja>", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInformationNumber(c.xml), c.number) << c.xml;
}

class Pit11PeriodsTest : public EmployeeBooksTest {
 protected:
  void Store(PackedDate from, PackedDate thru, int status, const std::string& doc, const std::string& sub = {}) {
    Run("INSERT INTO edeklar (sub, symbol, name, from_date, thru_date, status, korekta, doc) "
        "VALUES (?, ?, 'PIT-11(29)', ?, ?, ?, 0, ?)",
        {dao::Variant(sub.empty() ? FormatHex(ee) : sub), dao::Variant("PIT-11"),
         dao::Variant(static_cast<std::int32_t>(from)), dao::Variant(static_cast<std::int32_t>(thru)),
         dao::Variant(static_cast<std::int16_t>(status)), dao::Variant(doc)});
  }
  std::string List(int year, PackedDate today) {
    std::vector<Pit11Period> rows;
    largest = -1;
    if (!ListPit11Periods(kFirm, ee, year, today, rows, largest)) return "failed";
    return Rows(rows);
  }
  int largest = -1;
};

TEST_F(Pit11PeriodsTest, StoredPeriodsTheirGapsAndTheStretchUpToToday) {
  const auto D = [](int month, int day) { return MakePackedDate(2024, month, day); };
  EXPECT_EQ(List(2024, D(9, 15)), "01.01-15.09 nowy 0;");
  // Sent January to June with number 3; a copy of it with the same dates and
  // a row of another symbol or person are not periods of this list.
  Store(D(1, 1), D(6, 30), 32, Doc(3));
  Store(D(1, 1), D(6, 30), 16, Doc(3));
  Run("INSERT INTO edeklar (sub, symbol, from_date, thru_date, status, doc) VALUES (?, 'PIT-40', ?, ?, 32, 'x')",
      {dao::Variant(FormatHex(ee)), dao::Variant(static_cast<std::int32_t>(D(7, 1))),
       dao::Variant(static_cast<std::int32_t>(D(7, 31)))});
  Store(D(7, 1), D(7, 31), 32, Doc(9), "ff");
  EXPECT_EQ(List(2024, D(9, 15)), "01.01-30.06 korekta 3;01.07-15.09 nowy 0;");
  EXPECT_EQ(largest, 3);
  std::vector<Pit11Period> rows;
  ASSERT_TRUE(ListPit11Periods(kFirm, ee, 2024, D(9, 15), rows, largest));
  const Pit11PeriodChoice fresh = Pit11ChoiceOfRow(rows[1], largest);
  EXPECT_EQ(fresh.number, 4);
  EXPECT_FALSE(fresh.correction);
  const Pit11PeriodChoice correction = Pit11ChoiceOfRow(rows[0], largest);
  EXPECT_EQ(correction.number, 3);
  EXPECT_TRUE(correction.correction);
  // A gap before a later period; nothing after 31 December; a document
  // without P_5 counts as number 1; a row not sent offers a new information.
  Store(D(10, 1), D(12, 31), 16, "<Deklaracja/>");
  EXPECT_EQ(List(2024, MakePackedDate(2025, 2, 1)),
            "01.01-30.06 korekta 3;01.07-30.09 nowy 0;01.10-31.12 nowy 1;");
  // A later year than today's: only what is stored.
  EXPECT_EQ(List(2025, D(12, 31)), "");
}

// A sending whose answer is not known (3000) may have been filed: its
// period is listed as unknown, never as filed nor as free for a new
// information, and is offered as a correction; a row of the period that is
// filed decides, in whatever order the rows stand.
TEST_F(Pit11PeriodsTest, APeriodWhoseSendingIsNotKnownIsListedAsUnknown) {
  const auto D = [](int month, int day) { return MakePackedDate(2024, month, day); };
  Store(D(1, 1), D(3, 31), 3000, Doc(2));
  Store(D(4, 1), D(6, 30), 16, Doc(3));
  Store(D(4, 1), D(6, 30), 3000, Doc(3));
  Store(D(7, 1), D(9, 30), 3000, Doc(4));
  Store(D(7, 1), D(9, 30), 2200, Doc(4));
  EXPECT_EQ(List(2024, D(9, 30)), "01.01-31.03 nie wiadomo 2;01.04-30.06 nie wiadomo 3;01.07-30.09 korekta 4;");
  std::vector<Pit11Period> rows;
  ASSERT_TRUE(ListPit11Periods(kFirm, ee, 2024, D(9, 30), rows, largest));
  const Pit11PeriodChoice choice = Pit11ChoiceOfRow(rows[0], largest);
  EXPECT_TRUE(choice.correction);
  EXPECT_EQ(choice.number, 2);
}

TEST_F(Pit11PeriodsTest, ARegisterReadErrorIsToldAndOffersNothing) {
  Run("ALTER TABLE edeklar RENAME TO gone");
  const std::size_t before = answers.asked().size();
  EXPECT_EQ(List(2024, MakePackedDate(2024, 9, 15)), "failed");
  EXPECT_GT(answers.asked().size(), before);
  Run("ALTER TABLE gone RENAME TO edeklar");
}

}  // namespace
