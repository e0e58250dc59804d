#include "zus/persons/asorec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/pool/dbpool.h"
#include "ownertax/tests/ownertaxtest.h"
#include "zus/periods/freeperiods.h"
#include "zus/settings/pusettings.h"

namespace {

using ownertaxdata::MakeOwner;

class AsoRecTest : public OwnerTaxTest {
 protected:
  std::int32_t owner = MakeOwner("Wójcik", "Jan");
};

AsoRec Person(const char* surname, const char* first, PackedDate born) {
  AsoRec r = NewAsoRec();
  r.nazwisko = surname;
  r.imie1 = first;
  r.dataUrodz = born;
  return r;
}

TEST_F(AsoRecTest, PersonsRoundTripInPolishOrder) {
  AsoRec full = Person("Łukasiewicz", "Zofia", MakePackedDate(1990, 4, 2));
  full.imie2 = "Ewa";
  full.nip = "526-025-02-74";
  full.pesel = "90040212345";
  full.kodKraju = "PL";
  full.kraj = "Polska";
  full.miejscowosc = "Kraków";
  full.kodPoczt = "30-001";
  full.email = "zofia@example.pl";
  full.tytulUb = "057000";
  full.chorob = false;
  full.pref = true;
  full.dataSpol = MakePackedDate(2024, 3, 1);
  std::vector<AsoRec> stored = {full, Person("Lis", "Adam", MakePackedDate(1980, 1, 1)),
                                Person("Mazur", "Ala", MakePackedDate(1985, 1, 1)),
                                Person("Lis", "Adam", MakePackedDate(1970, 1, 1))};
  for (AsoRec& r : stored) {
    ASSERT_TRUE(SaveAsoRec(owner, r));
    EXPECT_NE(r.id, 0);
  }
  std::vector<AsoRec> read;
  ASSERT_TRUE(LoadAsoList(owner, read));
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0], stored[3]);  // Lis Adam born earlier first
  EXPECT_EQ(read[1], stored[1]);
  EXPECT_EQ(read[2], stored[0]);  // Ł after L
  EXPECT_EQ(read[3], stored[2]);

  // A change keeps the key.
  stored[0].ulica = "Floriańska";
  const std::int32_t id = stored[0].id;
  ASSERT_TRUE(SaveAsoRec(owner, stored[0]));
  EXPECT_EQ(stored[0].id, id);
  ASSERT_TRUE(LoadAsoList(owner, read));
  EXPECT_EQ(read[2].ulica, "Floriańska");
}

TEST_F(AsoRecTest, DeletingAPersonTakesHisSettingsAndPeriods) {
  AsoRec a = Person("Nowak", "Anna", MakePackedDate(1990, 1, 1));
  AsoRec b = Person("Nowak", "Beata", MakePackedDate(1991, 1, 1));
  ASSERT_TRUE(SaveAsoRec(owner, a));
  ASSERT_TRUE(SaveAsoRec(owner, b));
  for (const AsoRec* p : {&a, &b}) {
    ASSERT_TRUE(PuRec().Save(owner, p->id, CMonth(2024, 1)));
    ASSERT_TRUE(SaveZusFreePeriods(owner, p->id,
                                   {{MakePackedDate(2024, 2, 1), MakePackedDate(2024, 2, 10), "313", ""}}));
  }
  ASSERT_TRUE(DeleteAsoRec(owner, a.id));
  std::vector<CMonth> months;
  std::vector<ZusFreePeriod> periods;
  ASSERT_TRUE(LoadPuMonths(owner, a.id, months));
  ASSERT_TRUE(LoadZusFreePeriods(owner, a.id, periods));
  EXPECT_TRUE(months.empty());
  EXPECT_TRUE(periods.empty());
  ASSERT_TRUE(LoadPuMonths(owner, b.id, months));
  ASSERT_TRUE(LoadZusFreePeriods(owner, b.id, periods));
  EXPECT_EQ(months.size(), 1u);
  EXPECT_EQ(periods.size(), 1u);
}

TEST(ZusAccountNumber, CompletesAsTypedAndChecks) {
  const std::string nip = "526-025-02-74";
  struct Completion {
    const char* typed;
    const char* before;
    const char* result;
  } completions[] = {
      {"20", "2", "20 60000002 026"},
      {"20", "201", "20"},  // shrinking
      {"20 60000002 026000", "20 60000002 02600", "20 60000002 026000 5260250274"},
      {"20 60000002 02600", "20 60000002 0260", "20 60000002 02600"},
  };
  for (const Completion& c : completions)
    EXPECT_EQ(CompleteZusAccountNumber(c.typed, c.before, nip), c.result) << c.typed;
  EXPECT_EQ(CompleteZusAccountNumber("20 60000002 026000", "20 60000002 02600", ""), "20 60000002 026000");

  struct Check {
    const char* account;
    const char* nip;
    const char* message;
  } checks[] = {
      {"", "5260250274", ""},
      {"20 60000002 026000 5260250274", "526-025-02-74", ""},
      {"PL20600000020260005260250274", "", ""},
      {"20 60000002 026000 5260250275", "5260250274", "Numer rachunku ZUS jest niepoprawny"},
      {"33 60000002 026000 1234563218", "5260250274", "Końcówka numeru rachunku ZUS nie pokrywa się z NIP"},
      {"61 1090 1014 0000 0712 1981 2874", "", "Cyfry na pozycjach 3-13 w numerze rachunku ZUS są nieprawidlowe"},
  };
  for (const Check& c : checks) EXPECT_EQ(CheckZusAccountText(c.account, c.nip), c.message) << c.account;
}

}  // namespace
