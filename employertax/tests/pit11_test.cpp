#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "employertax/pit11/pit11model.h"
#include "employertax/pit11/pit11xml.h"

namespace pit11_test {

CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

TEST(Pit11Editions, PeriodYearChoosesTheEdition) {
  const struct {
    int year;
    int edition;
    const char* form;
    int templateId;
  } cases[] = {{2018, 1, "PIT-11(25)", 324}, {2019, 1, "PIT-11(25)", 324}, {2020, 2, "PIT-11(26)", 324},
               {2021, 3, "PIT-11(27)", 325}, {2022, 4, "PIT-11(29)", 326}, {2023, 4, "PIT-11(29)", 326},
               {2024, 5, "PIT-11(29)", 326}, {2026, 5, "PIT-11(29)", 326}};
  for (const auto& c : cases) {
    const int e = Pit11EditionForYear(c.year);
    EXPECT_EQ(e, c.edition) << c.year;
    EXPECT_STREQ(Pit11EditionAt(e).formName, c.form) << c.year;
    EXPECT_EQ(Pit11EditionAt(e).templateId, c.templateId) << c.year;
  }
}

// Positions are counted over the fields each edition has.
TEST(Pit11Editions, PositionsCountedPerEdition) {
  const struct {
    int edition;
    int ctrl;
    int position;
  } cases[] = {
      {1, 0, 28},     {1, 5813, 29},  {1, 5828, 43},  {1, 5939, 64},  {1, 5870, 72},  {1, 5872, 74},
      {1, 5881, 89},  {1, 5944, 0},   {1, 5933, 0},   {2, 5881, 89},  {3, 5933, 64},  {3, 5939, 70},
      {3, 5879, 95},  {3, 5881, 96},  {3, 5870, 78},  {4, 5944, 43},  {4, 5828, 50},  {4, 5955, 81},
      {4, 5939, 90},  {4, 5867, 95},  {4, 5870, 0},   {4, 5924, 98},  {4, 5931, 105}, {4, 5968, 114},
      {4, 2904, 118}, {4, 5881, 121}, {5, 5972, 122}, {5, 2703, 123}, {0, 5881, 89},
  };
  for (const auto& c : cases) EXPECT_EQ(Pit11Position(c.edition, c.ctrl), c.position) << c.edition << "/" << c.ctrl;
  for (int e = 0; e < kPit11EditionCount; ++e) EXPECT_EQ(Pit11NextPosition(e), Pit11EditionAt(e).lastPosition + 1) << e;
}

TEST(Pit11Data, IncomesAreNeverNegative) {
  Pit11Data d;
  d.edition = 5;
  d.SetAmount(5813, A("1000.00"));
  d.SetAmount(5815, A("1500.00"));
  d.SetAmount(5832, A("200.00"));
  d.SetAmount(5833, A("50.00"));
  d.SetAmount(5844, A("300.00"));
  d.SetAmount(5845, A("100.00"));
  d.SetAmount(5847, A("500.00"));
  d.SetAmount(5933, A("700.00"));
  EXPECT_EQ(d.Income(1), CAmount());
  EXPECT_EQ(d.Income(5), A("150.00"));
  EXPECT_EQ(d.Income(9), CAmount());
  EXPECT_EQ(d.Income(10), A("700.00"));
}

// A taxpayer that passes every check; each case breaks one thing.
Pit11Data ValidForm() {
  Pit11Data d;
  d.edition = 5;
  d.from = MakePackedDate(2024, 1, 1);
  d.to = MakePackedDate(2024, 12, 31);
  d.number = 1;
  d.taxpayer.countryCode = "PL";
  d.taxpayer.pesel = "44051401458";
  return d;
}

TEST(Pit11Validate, FirstFailingCheckIsTold) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  const struct {
    const char* what;
    void (*change)(Pit11Data&);
    std::vector<int> answers;
    bool ok;
    const char* message;
  } cases[] = {
      {"sound", [](Pit11Data&) {}, {}, true, ""},
      {"number 0", [](Pit11Data& d) { d.number = 0; }, {}, false, "Nr informacji nie może być zerowy"},
      {"non-resident with NIP 9999999999",
       [](Pit11Data& d) {
         d.taxpayer.countryCode = "DE";
         d.taxpayer.pesel.clear();
         d.taxpayer.nip = "9999999999";
       },
       {}, false, "Brak zagranicznego numeru identyfikacyjnego"},
      {"resident with neither number",
       [](Pit11Data& d) { d.taxpayer.pesel.clear(); }, {}, true, ""},
      {"foreign number of no known kind",
       [](Pit11Data& d) { d.taxpayer.foreignId = "X1"; }, {}, false,
       "Brak rodzaju zagranicznego numeru identyfikacyjnego"},
      {"scholarship 3800.00", [](Pit11Data& d) { d.SetAmount(5873, A("3800.00")); }, {}, true, ""},
      {"scholarship 3800.01", [](Pit11Data& d) { d.SetAmount(5873, A("3800.01")); }, {}, false,
       "Wykazana kwota stypendium nie może przekraczać 3800 zł"},
      {"section F line without kind", [](Pit11Data& d) { d.SetAmount(5926, A("1.00")); }, {}, false,
       "Trzeba podać rodzaj przychodu wg art. 20 ust. 1 ustawy"},
      {"zero-PIT parts above the whole",
       [](Pit11Data& d) {
         d.SetAmount(5876, A("100.00"));
         d.SetAmount(5880, A("100.01"));
       },
       {}, false,
       "Przychody ze stosunku pracy, z umów zlecenia, ze staży i z zasiłków macierzyńskich nie mogą być "
       "większe niż całość przychodów wg art. 21 ust. 1 pkt 148 ustawy"},
      {"cost kind with zero costs, cancelled", [](Pit11Data& d) { d.increasedCosts = true; }, {IDCANCEL}, false,
       "Zaznaczenie rodzaju kosztów zostanie pominięte, bo koszty wynagrodzeń są zerowe"},
      {"author costs of 2018 one grosz above the bound, cancelled",
       [](Pit11Data& d) {
         d.from = MakePackedDate(2018, 1, 1);
         d.SetAmount(5847, A("85528.01"));
       },
       {IDCANCEL}, false,
       "Koszty praw autorskich przekraczają limit określony w art. 22 ust. 9a ustawy (tj. 85\xC2\xA0" "528,00 zł)"},
      {"author costs of 2018 at the bound",
       [](Pit11Data& d) {
         d.from = MakePackedDate(2018, 1, 1);
         d.SetAmount(5847, A("85528.00"));
       },
       {}, true, ""},
      {"author costs of 2017 above half the bound, cancelled",
       [](Pit11Data& d) {
         d.from = MakePackedDate(2017, 1, 1);
         d.SetAmount(5847, A("42764.01"));
       },
       {IDCANCEL}, false,
       "Koszty praw autorskich przekraczają limit określony w art. 22 ust. 9a ustawy (tj. 42\xC2\xA0" "764,00 zł)"},
      {"author costs of 2012: no limit",
       [](Pit11Data& d) {
         d.from = MakePackedDate(2012, 1, 1);
         d.SetAmount(5847, A("900000.00"));
       },
       {}, true, ""},
  };
  for (const auto& c : cases) {
    Pit11Data d = ValidForm();
    c.change(d);
    ScopedMsgBoxAnswers answers({c.answers.begin(), c.answers.end()});
    Pit11MsgBoxPrompter ui;
    EXPECT_EQ(ValidatePit11(d, false, ui), c.ok) << c.what;
    EXPECT_EQ(answers.lastText(), c.message) << c.what;
  }
}

// The schema of PIT-11 (29) 4-0E types every amount TKwota2Nieujemna or
// TKwotaCNieujemna: a negative one is refused with its position, the focus
// on its field. Row 2 (the young's wages) revenue is P_36, row 1 costs
// P_30 and advance P_33, in (29) as in (27).
TEST(Pit11Validate, ANegativeAmountIsRefusedWithItsPosition) {
  const struct {
    int edition;
    int ctrl;
    const char* amount;
    const char* message;
  } cases[] = {
      {5, 5822, "-34472.00", "Poz.36 nie może być ujemna"},
      {3, 5822, "-0.01", "Poz.36 nie może być ujemna"},
      {5, 5815, "-250.00", "Poz.30 nie może być ujemna"},
      {4, 5819, "-1", "Poz.33 nie może być ujemna"},
      {5, 5822, "0.00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.edition) + " " + c.amount);
    Pit11Data d = ValidForm();
    d.edition = c.edition;
    d.SetAmount(c.ctrl, A(c.amount));
    ScopedMsgBoxAnswers answers;
    Pit11MsgBoxPrompter ui;
    EXPECT_EQ(ValidatePit11(d, true, ui), *c.message == '\0');
    EXPECT_EQ(answers.lastText(), c.message);
    EXPECT_EQ(ui.focusCtrl, *c.message ? c.ctrl : 0);
  }
}

TEST(Pit11Validate, YouthReliefStartsOnFirstAugust2019) {
  const PackedDate birth = MakePackedDate(1993, 8, 1);  // turns 26 on 1 August 2019
  EXPECT_FALSE(HasYouthRelief(birth, MakePackedDate(2019, 7, 31)));
  EXPECT_TRUE(HasYouthRelief(birth, MakePackedDate(2019, 8, 1)));
  EXPECT_FALSE(HasYouthRelief(MakePackedDate(1993, 7, 31), MakePackedDate(2019, 8, 1)));
}

}  // namespace pit11_test
