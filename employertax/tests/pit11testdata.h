#pragma once

// Amounts and the golden files of the PIT-11 tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

inline CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

inline std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KALDER_SOURCE_DIR) + "/employertax/tests/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The payer (a company with its seat), the taxpayer (known by NIP before
// 2012), his office and the signer of a yearly form about an employee.
template <class Form>
void FillYearlyIdentity(Form& d, int year) {
  d.officeCode = "1471";
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  d.payer.nip = "5260250274";
  d.payer.fullName = "Przykładowa Spółka z o.o.";
  d.payerRegon = "012345678";
  d.payerAddress = {"PL", "MAZOWIECKIE", "WARSZAWA", "WARSZAWA", "Długa", "5", "", "Warszawa", "00-002", "Warszawa"};
  auto& t = d.taxpayer;
  t.pesel = "44051401458";
  if (year < 2012) t.nip = "1234563218";  // the forms before 2012 know the taxpayer by NIP
  t.byNip = year < 2012;
  t.firstName = "JAN";
  t.surname = "KOWALSKI";
  t.birth = MakePackedDate(1944, 5, 14);
  t.countryCode = "PL";
  t.countryName = "POLSKA";
  t.voivodeship = "MAZOWIECKIE";
  t.county = "WARSZAWA";
  t.commune = "WARSZAWA";
  t.street = "Polna";
  t.house = "1";
  t.town = "Warszawa";
  t.postalCode = "00-001";
  d.taxpayerPostOffice = "Warszawa";
  d.fillerFirstName = "Anna";
  d.fillerSurname = "Nowak";
}
