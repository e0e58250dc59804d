#pragma once

#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The drive of a passenger car (Srodek.naped), which chooses its limit.
enum CarDrive : std::uint8_t {
  kCarCombustion = 0,   // a combustion engine of 50 g CO2 a km or more, or not told
  kCarElectric = 1,     // art. 2 pkt 12 of the act on electromobility
  kCarHydrogen = 2,     // art. 2 pkt 15 of that act
  kCarLowEmission = 3,  // a combustion engine of less than 50 g CO2 a km
};
inline constexpr int kCarDrives = 4;
// "spalinowy", "elektryczny", "wodorowy", "spalinowy, emisja CO2 poniżej
// 50 g/km", in the order of the values.
std::string CarDriveText(int drive);

// The passenger-car limit (KŚT "741"): the surplus of a car's initial value
// over the statutory limit of art. 23 ust. 1 pkt 4 of the PIT act, offered as
// the part that is no cost. For a car accepted before 2019 20 000 euro at the
// rate of the acceptance date; from 2019 225 000 zł for an electric or
// hydrogen car and 150 000 zł for another; from 2026 (the act of 2 December
// 2021, Dz.U. 2021 poz. 2269) 225 000 zł, 150 000 zł below 50 g CO2 a km and
// 100 000 zł for the other cars.
class CarLimitCheck {
 public:
  struct Values {
    std::string krst;
    PackedDate accepted = 0;
    CAmount initialValue;
    CAmount grant;  // as typed in the non-cost field
    std::string grantDescription;
    std::uint8_t drive = kCarCombustion;
  };
  struct Offer {
    CAmount surplus;          // zero: the program's earlier surplus goes
    std::string description;  // "nadwyżka ponad ...", empty with a zero surplus
    std::string question;     // the Yes/No question with the surplus
  };

  // Whether the symbol is the passenger cars' the check takes ("741"): the
  // only assets whose drive counts.
  static bool AppliesTo(const std::string& krst) { return krst == "741"; }
  // The limit in złoty of a car accepted from 2019 (whole złoty), 0 before.
  static long ZlotyLimit(PackedDate accepted, int drive);

  // True with the offer when the user is to be asked. Before 2019 it takes
  // the euro rate of the acceptance date (which may ask the user); a date
  // without a rate is remembered and not tried again.
  bool Check(const Values& values, Offer& offer);

 private:
  PackedDate settled_ = 0;
};
