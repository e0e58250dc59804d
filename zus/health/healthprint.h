#pragma once

#include <string>

class ZdrowPitModel;
class ZdrowPpeModel;

// The owner whose contributions are printed.
struct HealthPrintOwner {
  std::string firstName, surname, nip, pesel;
};

// "Składki na ubezpieczenie zdrowotne od LUT.yyyy do STY.yyyy": set 0 of the
// contribution year on a landscape page ("ZdrowPIT" in the owner's produced
// files). False when nothing was written.
bool PrintZdrowPit(const ZdrowPitModel& model, const HealthPrintOwner& owner);

// "Składki na ubezpieczenie zdrowotne za %d rok": set 0 of the lump-sum year
// on a portrait page ("ZdrowPPE").
bool PrintZdrowPpe(const ZdrowPpeModel& model, const HealthPrintOwner& owner);
