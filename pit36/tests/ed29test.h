#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/amount/amount.h"
#include "ownertax/tests/attachtest.h"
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
