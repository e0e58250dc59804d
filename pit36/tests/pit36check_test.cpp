#include "base/msgbox/msgbox_answers.h"
#include "pit36/tests/pit36test.h"

using namespace PIT36_30;

TEST(Pit36Check, ChildReliefLimitByYear) {
  const struct {
    int year;
    const char* income;
    bool allowed;
    unsigned type;
    const char* ending;
  } cases[] = {
      {2023, "112000.01", false, MB_YESNO | MB_ICONQUESTION, "Czy to takie dziecko?"},
      {2024, "112000.01", false, MB_OK | MB_ICONEXCLAMATION,
       "W takim przypadku zaznacz to w PIT/O."},
      {2023, "112000.00", true, 0, ""},
  };
  for (const auto& c : cases) {
    Return r(0, static_cast<std::int16_t>(c.year));
    r.Way = 1;
    r.P(222) = A(c.income) - A("50000");
    r.P(223) = A("50000");
    const ChildReliefAnswer a = r.CheckOneChildRelief();
    EXPECT_EQ(a.allowed, c.allowed) << c.year << " " << c.income;
    EXPECT_EQ(a.boxType, c.type);
    if (!c.allowed) {
      EXPECT_EQ(a.text.rfind(
                    "Ulga na jedno dziecko nie przysługuje gdy suma dochodów podatnika i małżonka "
                    "przekracza 112000 zł, chyba że to dziecko ma orzeczoną niepełnosprawność.\n",
                    0),
                0u);
      EXPECT_EQ(a.text.substr(a.text.size() - std::string(c.ending).size()), c.ending);
    }
  }
}

TEST(Pit36Check, OrganisationAmountAboveTheLimit) {
  for (int answer : {IDYES, IDNO}) {
    Return r(0, 2023);
    SetPersons(r, false);
    r.P(316) = A("1000");
    r.P(521) = A("15.09");
    r.Krs = "0000012345";
    ScopedMsgBoxAnswers boxes({answer});
    const int control = r.ValidateMain(1);
    ASSERT_FALSE(boxes.asked().empty());
    EXPECT_EQ(
        boxes.asked()[0].text.rfind("Kwota dla organizacji pożytku publicznego przekracza 1,5%", 0),
        0u);
    if (answer == IDYES) {
      EXPECT_EQ(control, 2535);
      EXPECT_EQ(r.P(521), A("15.0"));
    } else {
      EXPECT_EQ(control, 0);
      EXPECT_EQ(r.P(521), A("15.09"));
    }
  }
}

TEST(Pit36Check, YouthReliefByAge) {
  const struct {
    int year;
    int control;
  } cases[] = {{2022, 0}, {2023, 2903}};
  for (const auto& c : cases) {
    Return r(0, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.Persons[0] = {"", "96010100001", "Ewa", "Lis", MakePackedDate(1996, 1, 1)};
    r.SetMark(71, true);
    r.P(83) = A("1000");
    ScopedMsgBoxAnswers boxes({IDOK, IDOK, IDOK});
    EXPECT_EQ(r.ValidatePerson(0), c.control) << c.year;
    if (c.control) {
      EXPECT_EQ(boxes.asked().at(0).text,
                "Wiek podatnika uniemożliwia korzystanie z ulgi dla młodych");
    }
  }
}

TEST(Pit36Check, RefundAccount) {
  const struct {
    const char *iban, *swift, *currency;
    int control;
    const char* message;
  } cases[] = {
      {"PL61109010140000071219812874", "", "eur", 8292, "Błędny symbol waluty rachunku"},
      {"PL61109010140000071219812874", "", "EUR", 0, nullptr},
      {"PL61109010140000071219812874", "", "", 0, nullptr},
      {"DE89370400440532013000", "BANKATWW", "EUR", 0, "Kod SWIFT nie zgadza się z numerem IBAN"},
  };
  for (const auto& c : cases) {
    Return r(0, 2023);
    SetPersons(r, false);
    r.P(446) = A("100");
    r.AccountHolder = "Jan Nowak";
    r.AccountIban = c.iban;
    r.AccountSwift = c.swift;
    r.AccountCurrency = c.currency;
    ScopedMsgBoxAnswers boxes({IDOK, IDOK, IDOK});
    EXPECT_EQ(r.ValidateMain(1), c.control) << c.iban << " " << c.currency;
    if (c.message) {
      bool told = false;
      for (const auto& t : boxes.asked()) told = told || t.text == c.message;
      EXPECT_TRUE(told) << c.message;
    }
  }
}

TEST(Pit36Check, PersonPageOrder) {
  const struct {
    const char *nip, *pesel;
    bool business;
    const char* message;
  } cases[] = {
      {"", "44051401358", false, "Niepoprawny PESEL podatnika"},
      {"1234563218", "44051401358", false, "Niepoprawny PESEL podatnika"},
      {"", "44051401359", true,
       "Ponieważ osoba prowadzi działalność gospodarczą, więc jej identyfikatorem musi być NIP "
       "(którego brak)"},
      {"", "", false, "Trzeba podać NIP lub PESEL podatnika"},
  };
  for (const auto& c : cases) {
    Return r(0, 2023);
    SetPersons(r, false);
    r.Persons[0].nip = c.nip;
    r.Persons[0].pesel = c.pesel;
    r.PitB[0].ownActivity = c.business;
    ScopedMsgBoxAnswers boxes({IDOK, IDOK, IDOK});
    EXPECT_EQ(r.ValidatePerson(0), 4322) << c.message;
    ASSERT_FALSE(boxes.asked().empty());
    EXPECT_EQ(boxes.asked()[0].text, c.message);
  }
}
