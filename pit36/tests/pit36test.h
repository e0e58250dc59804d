#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/amount/amount.h"
#include "ownertax/tests/attachtest.h"
#include "pit36/edition30/pit36return.h"

using attachtest::A;
using attachtest::ReadFile;

// The golden text of a document; KALDER_UPDATE_GOLDEN writes it anew.
inline void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml";
  EXPECT_EQ(text, kalder::testing::GoldenFileText(path, text)) << name;
}

// A taxpayer (and spouse) who pass every identity check.
inline void SetPersons(PIT36_30::Return& r, bool joint) {
  r.Persons[0] = {"", "44051401359", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
  r.Person[0].address = {"PL", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5",
                         "2",  "Gniezno",       "62-200",       {}};
  r.Person[0].countryName = "POLSKA";
  r.TaxOfficeCode = "3003";
  r.TaxOfficeName = "Urząd Skarbowy w Gnieźnie";
  if (joint) {
    r.Persons[1] = {"", "02070803628", "Anna", "Nowak", MakePackedDate(1902, 7, 8)};
    r.Joint = true;
    r.Way = 1;
  }
}
