// The employee record: its round trip through table ee, the ZUS identifier,
// the Labour Fund age, and the deletion of an employee with its rows.
#include "payroll/records/eerec.h"

#include <string>

#include "base/text/numbers.h"
#include "payroll/employees/eedelete.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

class EeRecTest : public PayrollDatabaseTest {
 public:
  using PayrollDatabaseTest::Run;
  long EmployeeRows(std::int32_t id) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT COUNT(*) AS n FROM ee WHERE id = ?", dao::dbOpenSnapshot,
                                                  0, {dao::Variant(id)});
    return LongFromVariant(rs.FieldValue("n"));
  }
};

TEST_F(EeRecTest, EveryFieldGoesToTheTableAndComesBackWithBirthDateZeroAsNull) {
  EeRec r;
  r.nazwisko = "Wiśniewska-Łęcka";
  r.nazwisko_rod = "Wiśniewska";
  r.imie1 = "Żaneta";
  r.imie2 = "Maria";
  r.imie_ojca = "Jan";
  r.imie_matki = "Anna";
  r.miejsc_urodz = "Łódź";
  r.NIP = "526-104-08-28";
  r.PESEL = "85030512345";
  r.NIP_as_id = 1;
  r.dow_osob_nr = "ABC123456";
  r.dow_osob_wydal = "Prezydent Miasta Łodzi";
  r.obywatelstwo = "polskie";
  r.male = 0;
  r.kod_kraju = "PL";
  r.kraj = "Polska";
  r.woj = "łódzkie";
  r.ulica = "Piotrkowska";
  r.nr_domu = "12a";
  r.nr_lokalu = "3";
  r.miejscowosc = "Łódź";
  r.kod_poczt = "90-001";
  r.bank_acct = "PL61109010140000071219812874";
  r.grupa = "B";
  r.oddzial_NFZ = "05R";
  r.last_badanie = MakePackedDate(2024, 2, 29);
  r.next_szkolenie = MakePackedDate(2025, 12, 31);
  r.passport = "EA1234567";
  r.zagr_id = "DE123";
  r.rodz_zagr_id = 2;
  r.kraj_zagr_id = "DE";
  r.email = std::string(188, 'a') + "@example.com";
  ASSERT_EQ(r.email.size(), 200u);
  const std::int32_t id = AddEmployee(r);

  EeRec back;
  back.pal_sel = 9;
  ASSERT_TRUE(back.Load(kFirm, id));
  EXPECT_EQ(back.nazwisko, r.nazwisko);
  EXPECT_EQ(back.imie1, r.imie1);
  EXPECT_EQ(back.NIP, r.NIP);
  EXPECT_EQ(back.PESEL, r.PESEL);
  EXPECT_EQ(back.NIP_as_id, 1);
  EXPECT_EQ(back.data_urodz, 0u);
  EXPECT_EQ(back.last_badanie, r.last_badanie);
  EXPECT_EQ(back.next_szkolenie, r.next_szkolenie);
  EXPECT_EQ(back.rodz_zagr_id, 2);
  EXPECT_EQ(back.kod_poczt, "90-001");
  EXPECT_EQ(back.email, r.email);
  // A new row's marking is the table's default; Write leaves it alone.
  EXPECT_EQ(back.pal_sel, 0);
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT data_urodz FROM ee WHERE id = ?", dao::dbOpenSnapshot,
                                                0, {dao::Variant(id)});
  EXPECT_TRUE(rs.FieldValue("data_urodz").IsNull());
}

TEST_F(EeRecTest, TextsAreCutToTheirWidthsAndTheGroupToOneLetter) {
  const std::int32_t id = AddEmployee("Nowak", "Jan");
  Run("UPDATE ee SET grupa = 'AB' WHERE id = ?", {dao::Variant(id)});
  EeRec r;
  ASSERT_TRUE(r.Load(kFirm, id));
  EXPECT_EQ(r.grupa, "A");
  r.imie1 = "Bartłomiejokrzysztof";
  dao::CdbRecordset rs = FirmDb().OpenRecordset("ee", dao::dbOpenTable);
  rs.SetIndex("id");
  rs.Seek("=", {dao::Variant(id)});
  rs.Edit();
  r.Write(rs);
  rs.Update();
  ASSERT_TRUE(r.Load(kFirm, id));
  EXPECT_EQ(r.imie1, "Bartłomiejokrzy");
}

TEST_F(EeRecTest, AMissingEmployeeIsToldOnceAndTheRecordKeepsItsValues) {
  EeRec r;
  r.nazwisko = "Kowalski";
  EXPECT_FALSE(r.Load(kFirm, 4711));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Nie znaleziono pracownika");
  EXPECT_EQ(r.nazwisko, "Kowalski");
}

TEST(EeRecRules, ZusIdentifierTakesTheFirstIdentifierPresent) {
  struct Case {
    const char* pesel;
    const char* nip;
    const char* card;
    const char* passport;
    const char* expected;
  } cases[] = {
      {"85030512345", "526-104-08-28", "ABC123456", "", "P85030512345"},
      {"12345", "", "", "", "P12345"},  // a PESEL, even an invalid one, wins
      {"", "", "ABC123456", "EA12", "1ABC123456"},
      {"", "526-104-08-28", "ABC123456", "", "N5261040828"},
      {"", "", "", "EA1234567", "2EA1234567"},
      {"", "", "", "", "P"},
  };
  for (const Case& c : cases) {
    EeRec r;
    r.PESEL = c.pesel;
    r.NIP = c.nip;
    r.dow_osob_nr = c.card;
    r.passport = c.passport;
    EXPECT_EQ(FormatZusPersonIdentifier(r), c.expected) << c.expected;
  }
}

TEST(EeRecRules, NipServesAsIdentifierWhenSetOrWhenThePeselIsNotValid) {
  struct Case {
    const char* pesel;
    std::uint8_t nipAsId;
    bool expected;
  } cases[] = {{"44051401359", 0, false}, {"44051401359", 1, true}, {"4405140135", 0, true}, {"", 0, true}};
  for (const Case& c : cases) {
    EeRec r;
    r.PESEL = c.pesel;
    r.NIP = "526-104-08-28";
    r.NIP_as_id = c.nipAsId;
    EXPECT_EQ(r.UsesNipAsId(), c.expected) << c.pesel << " " << int(c.nipAsId);
  }
}

TEST(EeRecRules, LabourFundAgeFromJuly2009) {
  struct Case {
    bool male;
    PackedDate birth;
    int year;
    int month;
    bool expected;
  } cases[] = {
      {false, MakePackedDate(1954, 7, 1), 2009, 7, true},
      {false, MakePackedDate(1954, 7, 1), 2009, 6, false},  // before July 2009 never
      {true, MakePackedDate(1949, 7, 2), 2009, 7, false},
      {true, MakePackedDate(1949, 7, 2), 2009, 8, true},
      {true, MakePackedDate(1940, 1, 1), 2008, 12, false},
      {true, 0, 2024, 5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPastLabourFundAge(c.male, c.birth, c.year, c.month), c.expected)
        << c.birth << " " << c.year << "/" << c.month;
}

TEST_F(EeRecTest, DeletingAnEmployeeEmptiesHisSevenTablesAndKeepsOthersRows) {
  const std::int32_t id = AddEmployee("Zieliński", "Adam", "80010112345");
  const std::int32_t other = AddEmployee("Adamska", "Ewa");
  const char* tables[] = {"ee_ini", "employmt", "leave", "benefit", "eeparms", "pit11", "pit40"};
  for (std::int32_t who : {id, other}) {
    const dao::Variant ee(who);
    Run("INSERT INTO ee_ini (ee_id, zero_mth) VALUES (?, 24290)", {ee});
    Run("INSERT INTO employmt (ee_id, from_date) VALUES (?, '2024-01-01')", {ee});
    Run("INSERT INTO leave (ee_id, from_date, thru_date, typ, pay_rate) VALUES (?, '2024-02-01', '2024-02-03', "
        "'331', 8000)",
        {ee});
    Run("INSERT INTO benefit (ee_id, pay_date, from_date, thru_date) VALUES (?, '2024-03-10', '2024-02-01', "
        "'2024-02-03')",
        {ee});
    Run("INSERT INTO eeparms (ee_id, from_date) VALUES (?, '2024-01-01')", {ee});
    Run("INSERT INTO pit11 (ee_id, yr, nr) VALUES (?, 2024, 1)", {ee});
    Run("INSERT INTO pit40 (ee_id, yr) VALUES (?, 2016)", {ee});
  }
  std::string refusal;
  EXPECT_EQ(DeleteEmployee(FirmDb(), id, &refusal), 1);
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(EmployeeRows(id), 0);
  for (const char* t : tables) {
    EXPECT_EQ(Count(t, id), 0) << t;
    EXPECT_EQ(Count(t, other), 1) << t;
  }
}

TEST_F(EeRecTest, PayrollRowsContractsAndDeclarationsHoldTheEmployee) {
  struct Case {
    const char* what;
    void (*add)(EeRecTest& t, std::int32_t id);
    const char* refusal;
  } cases[] = {
      {"a declaration",
       [](EeRecTest& t, std::int32_t id) {
         t.Run("INSERT INTO edeklar (sub, symbol, name) VALUES (?, 'PIT-11', 'PIT-11')",
               {dao::Variant(FormatHex(id))});
       },
       "Nie można usunąć danych pracownika, bo są dla niego zarejestrowane deklaracje"},
      {"payroll lists of March and May 2024",
       [](EeRecTest& t, std::int32_t id) {
         for (int mth : {24290, 24292})
           t.Run("INSERT INTO payroll (mth, PESEL, ee_id) VALUES (?, 'a', ?)",
                 {dao::Variant(static_cast<std::int16_t>(mth)), dao::Variant(id)});
       },
       "Nie można usunąć danych pracownika, bo jest na listach płac, np. za 05.2024"},
      {"a contract",
       [](EeRecTest& t, std::int32_t id) {
         t.Run("INSERT INTO contract (ee_id, doc_mth, number) VALUES (?, 24290, 1)", {dao::Variant(id)});
       },
       "Nie można usunąć danych pracownika, bo są dla niego umowy o dzieło lub zlecenia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t id = AddEmployee("Kowalczyk", "Piotr");
    Run("INSERT INTO employmt (ee_id, from_date) VALUES (?, '2024-01-01')", {dao::Variant(id)});
    c.add(*this, id);
    std::string refusal;
    EXPECT_EQ(DeleteEmployee(FirmDb(), id, &refusal), 0);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(EmployeeDeletionRefusal(FirmDb(), id), c.refusal);
    EXPECT_EQ(Count("employmt", id), 1);
    EXPECT_EQ(EmployeeRows(id), 1);
  }
}

}  // namespace
