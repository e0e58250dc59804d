#pragma once

#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The passenger-car limit (KŚT "741"): the surplus of a car's initial value
// over the statutory limit, offered as the part that is no cost. 150 000 zł
// for cars accepted from 2019, 20 000 euro at the rate of the acceptance date
// before.
class CarLimitCheck {
 public:
  struct Values {
    std::string krst;
    PackedDate accepted = 0;
    CAmount initialValue;
    CAmount grant;  // as typed in the non-cost field
    std::string grantDescription;
  };
  struct Offer {
    CAmount surplus;
    std::string description;  // "nadwyżka ponad ..."
    std::string question;     // the Yes/No question with the surplus
  };

  // True with the offer when the user is to be asked. Before 2019 it takes
  // the euro rate of the acceptance date (which may ask the user); a date
  // without a rate is remembered and not tried again.
  bool Check(const Values& values, Offer& offer);

 private:
  PackedDate settled_ = 0;
};
