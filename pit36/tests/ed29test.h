#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/amount/amount.h"
#include "ownertax/tests/attachtest.h"
#include "pit36/common/positions.h"
#include "pit36/edition29/pit36return.h"
#include "pit36/tests/pit36test.h"

using attachtest::RecordingOutput;

// A taxpayer (and, when joint, a spouse) with identities, addresses and an
// office, the return of 2021.
inline void SetPersons(PIT36_29::Return& r, bool joint) {
  r.persons[0] = {"1234563218", "44051401359", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
  r.S(0).address = {"PL", "Polska", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5", "2", "Gniezno", "62-200"};
  r.mainPage.officeCode = "3003";
  r.mainPage.officeName = "Urząd Skarbowy w Gnieźnie";
  if (joint) {
    r.persons[1] = {"", "46021012349", "Anna", "Nowak", MakePackedDate(1946, 2, 10)};
    r.joint = true;
    r.sameAddress = true;
    r.SetAttachmentEditions();
  }
}

// The document of a return, empty when the writer refused (ok tells).
inline std::string Write(PIT36_29::Return& r, bool* ok = nullptr, bool sending = false) {
  XmlElemRef doc;
  std::string formName, symbol;
  EdekFillerData filler;
  PIT36_29::Focus focus;
  const bool written = r.WriteXml(doc, formName, filler, symbol, sending, focus);
  if (ok) *ok = written;
  return written ? doc.ToXmlText(true) : std::string();
}

// The positions element alone.
inline std::string Positions(const PIT36_29::Return& r) {
  XmlElemRef into = XmlElemRef::New("PozycjeSzczegolowe");
  EXPECT_TRUE(r.WritePositions(into));
  return into.ToXmlText(false);
}

inline bool Has(const std::string& xml, const std::string& element) {
  return xml.find("<" + element + ">") != std::string::npos;
}

// The amount a position table's slot names.
inline CAmount Slot(const PIT36_29::Return& r, const pit36::Slot& s) {
  return s.main ? r.M(s.control) : r.S(s.person).v.Get(s.control);
}

// The taxpayer's wages with an advance, rental with a loss of earlier years
// and its sources, contributions with a foreign part, the monthly advances
// and interest, deductions lost and an organisation.
inline void FillTaxpayer(PIT36_29::Return& r) {
  r.EnterSubject(0, 7030, A("60000"));
  r.EnterSubject(0, 7032, A("3000"));
  r.EnterSubject(0, 7036, A("4100"));
  r.S(0).v[7058] = A("12000");
  r.S(0).v[7059] = A("2000");
  r.S(0).v[7060] = A("10000");
  r.S(0).rentalLossBasis = A("1500");
  r.S(0).lossSources = "najem lub dzierżawa";
  r.S(0).socialBasis = A("800");
  r.S(0).v[7105] = A("300");
  for (int m = 0; m < 12; ++m) {
    r.S(0).v[6991 + m] = m == 11 ? CAmount() : A("300");
    r.S(0).v[7004 + m] = A("310");
  }
  r.S(0).v[7003] = A("3300");
  r.S(0).v[7016] = A("3720");
  r.S(0).v[6971 + 2] = A("12");
  r.M(7121) = A("250");
  r.mainPage.krs = "0000012345";
  r.mainPage.oppPurpose = "cel szczegółowy";
  r.mainPage.oppConsent = true;
}
