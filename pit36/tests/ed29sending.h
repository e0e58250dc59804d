#pragma once

// A joint return of editions (27) to (29) with wages of both persons,
// registered and sent through the kit and the local gateway.
#include <gtest/gtest.h>

#include "edeclarations/auth/authdata.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29test.h"

class Pit36SendTest : public FakeGatewayTest {
 protected:
  // The return of the year's edition: (27)/(28) up to 2020, else (29).
  static std::unique_ptr<PIT36_29::Return> Made(int year) {
    if (year <= 2020) return std::make_unique<PIT36_27::Return>(3, static_cast<std::int16_t>(year));
    return std::make_unique<PIT36_29::Return>(3, static_cast<std::int16_t>(year));
  }
  // The income stored for next year's records; -1 when none.
  CAmount StoredIncome(const char* nip, const char* pesel, int year) {
    const auto incomes = LoadPriorYearIncomes(nip, pesel);
    const auto it = incomes.find(year);
    return it == incomes.end() ? CAmount::FromParts(-1, 0) : it->second;
  }
  void Fill(PIT36_29::Return& r) {
    SetPersons(r, true);
    r.mainPage.method = 1;
    r.EnterSubject(0, 7030, A("40000"));
    r.EnterSubject(1, 7030, A("30000"));
  }
  bool Run(PIT36_29::Return& r, int command) {
    PIT36_29::Focus focus;
    return r.RunCommand(command, focus);
  }
};
