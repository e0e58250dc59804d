#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "ledger/lumpsum/lumpsumcalc.h"
#include "ownertax/sourcelists.h"

class OwnerRecord;
class PIT5Base;
class SimplifiedAdvances;

// The owner's tax hub of a year ("Podatki"): which advances, returns and
// settlements apply to the owner, and what its commands hand on.

// Controls of the hub and their commands.
namespace hubctl {
inline constexpr int kMonthlyLabel = 3081;
inline constexpr int kQuarterlyLabel = 3082;
inline constexpr int kSimplified = 3083;
inline constexpr int kPit5 = 3084;
inline constexpr int kPit5L = 3085;
inline constexpr int kPit5Summary = 3086;
inline constexpr int kPit5LSummary = 3087;
inline constexpr int kPit5Export = 3088;
inline constexpr int kPit5LExport = 3089;
inline constexpr int kPit36 = 3101;
inline constexpr int kPit36L = 3102;
inline constexpr int kLumpDeductions = 3110;
inline constexpr int kLumpComputation = 3111;
inline constexpr int kLumpHealth = 3112;
inline constexpr int kGeneralHealth = 3113;
inline constexpr int kPit28 = 3114;
inline constexpr int kSpouse = 3115;
inline constexpr int kOption2022General = 8435;
inline constexpr int kOption2022LumpYear = 8436;
inline constexpr int kOption2022LumpJuly = 8437;
}  // namespace hubctl

// The owner's texts and flags as the opener copies them in.
struct HubOwner {
  std::int32_t id = 0;
  std::string lastName, firstName, nip, pesel;
  std::string countryCode, country, voivodeship, county, commune;  // the last three in Poland only
  std::string street, house, flat, town, postalCode, postOffice, taxOffice, bankAccount;
  CDate birthDate;
  bool withTaxFreeAmount = false;
  // The year is an estate's, wholly or from the day of death (the estate
  // mark, without a date of death or with one not after the year); a year
  // before the death is the owner's own.
  bool estate = false;
  PackedDate deathDate = 0;  // 0: unknown or no estate
  std::uint8_t sw2022 = 0;  // for 2022 only

  static HubOwner FromRecord(const OwnerRecord& owner, int year);
  // The initial and the last name ("J. Kowalski").
  std::string ShortName() const;
};

// What decides the hub's controls.
struct HubParams {
  int year = 0;
  bool flatRate = false;
  int advanceKind = 0;
  bool lumpQuarterly = false;
  bool estate = false;
  bool hasGeneral = false;
  bool hasRental = false;
  bool hasLumpSum = false;
  std::uint8_t sw2022 = 0;
  bool formsFolderSet = false;
  // The openers of other subsystems (returns, health settlements) installed.
  std::function<bool(int control)> registered;

  bool Pit36LApplies() const { return flatRate && hasGeneral; }
  bool Pit36Applies() const { return (!estate && hasRental) || (!flatRate && hasGeneral); }
};

struct HubControl {
  bool shown = true;
  bool enabled = true;
  bool checked = false;
  std::string text;
};

// The hub's controls for its parameters, and the 2022 options byte as the
// window keeps it (bits cleared where the option does not apply).
struct HubLayout {
  unsigned templateId = 966;
  std::map<int, HubControl> controls;
  std::uint8_t sw2022 = 0;

  const HubControl& operator[](int id) const { return controls.at(id); }
};
HubLayout ComputeHubLayout(const HubParams& params);

// A click of a 2022 option: the new byte (at most one bit), and whether
// "PIT-36..." is then enabled.
std::uint8_t ClickOption2022(int control, std::uint8_t sw2022);
bool Pit36EnabledAfterClick(int control, std::uint8_t sw2022, const HubParams& params);

// The openers of returns and settlements other subsystems install: the hub
// calls the one of its control with itself.
class TaxHub;
using HubOpener = std::function<void(TaxHub& hub)>;
void RegisterHubOpener(int control, HubOpener opener);
bool HasHubOpener(int control);
// The opener installed for the control, empty when none (a later opener may
// keep it for the owners it does not serve).
HubOpener GetHubOpener(int control);
bool RunHubOpener(int control, TaxHub& hub);

// The hub's data of one owner and year.
class TaxHub {
 public:
  TaxHub(HubOwner owner, int year);

  // The PIT parameters, the lump-sum parameters and the income sources;
  // false after a failure told.
  bool LoadData();
  HubParams Params() const;
  HubLayout Layout() const { return ComputeHubLayout(Params()); }
  // The caption: "J. Kowalski 2024" (", w spadku" for an estate).
  std::string Caption() const;
  // Writes the 2022 options byte into the owner's row when it changed; false
  // after a database error (shown).
  bool SaveSw2022();

  // The business sources of the scale: the general list, none at the flat
  // rate.
  const CIncomeSrcList0& BusinessList() const { return flatRate ? empty_ : general; }
  // The business sources of PIT-36 from 2022: none at the flat rate unless
  // 2022 moved it to the scale.
  const CIncomeSrcList0& Pit36BusinessList() const;

  // What the lump-sum computation of the months takes.
  std::vector<LumpSumSource> LumpSumSources() const;
  LumpSumOwner LumpSumOwnerFor(int firstMonth, int lastMonth) const;
  // The taxpayer's texts into an advance sheet.
  void FillAdvanceSheet(PIT5Base& sheet) const;
  // The inputs of the simplified advances.
  void FillSimplified(SimplifiedAdvances& advances) const;

  HubOwner owner;
  int year;
  std::uint8_t flatRate = 0;
  std::uint8_t advanceKind = 0;
  std::uint8_t lumpQuarterly = 0;
  CAmount rentalLimit;
  CIncomeSrcList0 lumpSum, general, rental;
  bool continues = false;
  std::uint8_t sw2022 = 0;

 private:
  std::uint8_t sw2022Saved_ = 0;
  CIncomeSrcList0 empty_;
};
