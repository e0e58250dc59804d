#pragma once

// Amounts, the golden files and the documents both ways of the PIT-11
// and PIT-40 tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/tests/amounttext.h"
#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekform.h"
#include "employertax/pit11/pit11model.h"

inline std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KALDER_SOURCE_DIR) + "/employertax/tests/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of the document build (data, sending, prompter, name, filler)
// writes, empty when it refuses; the form's name into formName.
template <class Data, class Builder>
std::string BuiltText(Builder build, const Data& d, bool sending, std::string* formName) {
  Pit11MsgBoxPrompter ui;
  std::string name;
  EdekFillerData filler;
  XmlElemRef root = build(d, sending, ui, name, filler);
  if (formName) *formName = name;
  return root ? root.ToXmlText(true) : std::string();
}

// A stored text read back as the register reads it (root, filler, data,
// prompter).
template <class Data, class Reader>
bool ReadBack(Reader read, const std::string& text, Data& d, const EdekFillerData& filler = {}) {
  Pit11MsgBoxPrompter ui;
  XmlElemRef root = ParseXml(text, "Deklaracja", true);
  return root && read(root, filler, d, ui);
}

// The sample payer (a company) and taxpayer (Jan Kowalski, a resident) of the
// forms' tests.
template <class Form>
void FillSampleParties(Form& d) {
  d.payer.nip = "5260250274";
  d.payer.fullName = "Przykładowa Spółka z o.o.";
  d.taxpayer.pesel = "44051401458";
  d.taxpayer.firstName = "JAN";
  d.taxpayer.surname = "KOWALSKI";
  d.taxpayer.birth = MakePackedDate(1944, 5, 14);
  d.taxpayer.countryCode = "PL";
}

// The payer (a company with its seat), the taxpayer (known by NIP before
// 2012), his office and the signer of a yearly form about an employee.
template <class Form>
void FillYearlyIdentity(Form& d, int year) {
  d.officeCode = "1471";
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  FillSampleParties(d);
  d.payerRegon = "012345678";
  d.payerAddress = {"PL", "MAZOWIECKIE", "WARSZAWA", "WARSZAWA", "Długa", "5", "", "Warszawa", "00-002", "Warszawa"};
  auto& t = d.taxpayer;
  if (year < 2012) t.nip = "1234563218";  // the forms before 2012 know the taxpayer by NIP
  t.byNip = year < 2012;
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
