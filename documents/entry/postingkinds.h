#pragma once

#include <string>
#include <vector>

#include "documents/entry/entrydata.h"

// The posting kinds of document entry: the commands 33000 to 33022 of the
// posting menus, what each sets, the kind of a loaded document, and which
// controls each arrangement shows.

namespace postcmd {
inline constexpr int kFirst = 33000;
inline constexpr int kLast = 33022;
}  // namespace postcmd

// The show flags a kind sets (all cleared first by every kind).
struct ShowFlags {
  bool deduction = false;  // "&Odliczenie VAT" and the activity-link checks
  bool structure = false;  // "Poza strukturą zakupów"
  bool bookGross = false;  // "&Brutto do księgi" allowed
  bool vehicle = false;    // "dot. pojazdu" for documents only in the book
};

// One item of a posting menu: a command (id and text), a separator (id 0, no
// text) or a pop-up (id 0, text, children).
struct PostingMenuItem {
  int id = 0;
  std::string text;
  std::vector<PostingMenuItem> children;
};
// The menu resource of a register kind (706, 707, 708, 107) and its first
// pop-up's items.
int PostingMenuId(int registerKind);
const std::vector<PostingMenuItem>& PostingMenuItems(int registerKind);

// Whether the id is a posting kind (33004, 33009 and 33011 are not).
bool IsPostingCommand(int id);

// Sets the fields of the kind and gives the caption of the title bar and the
// kind's show flags. False for an id that is no kind.
bool ApplyPostingKindFields(PostingState& p, int command, int registerKind, std::string& caption,
                            ShowFlags& flags);

// The kind of a loaded document, 0 when no kind fits.
int DerivePostingCommand(const PostingState& p, int registerKind);

// What the dialog shows for the current arrangement.
struct EntryVisibility {
  bool vatPart = false;      // the VAT section (dates, table, combos, checks)
  bool issueDate = false;    // "Data wystawienia:"
  bool amount = false;       // "&Kwota:"
  bool deductShown = false;  // "&Odliczenie VAT"
  bool deductEnabled = false;
  bool marginButton = false;  // "&Marżuj"
  bool activeVatBuyer = false;
  bool salesMarks = false;     // sales type, "&Procedury:" of a sale, "GTU:"
  bool purchaseMarks = false;  // purchase type and its "&Procedury:"
  bool activityLink = false;   // "&Związek z czynnością" and its two checks
  bool vatDueTitle = false;    // "Podatek należny:" and its combo
  bool receiptDate = false;    // "Data wpływu:"
  bool vehicleCheck = false;   // "dot. pojazdu"
  bool art17 = false;          // "Dostawa wg art.17 ust.1 pkt"
  bool outsideStructure = false;
  bool numberCore = false;        // "Rdzeń:"
  bool entryDateAndRate = false;  // "Data wpisu:" and "Stawka ry&czałtu:" (lump sum)
  bool freeColumn = false;        // "Kolumna wolna:" (book)
  bool rdDescription = false;     // "Opis kosztu B&+R:" (book)
  bool noHealth = false;          // "Nie podlega zdrowotnemu"
  bool cashPit = false;           // "Kasowy PIT"
  bool zeroRateCombo = false;
  bool notSubjectCombo = false;
  bool grossToBook = false;       // "&Brutto do księgi"
  bool fuelVehicles = false;      // "paliwa", "pojazdy"
  bool vehicleDeduction = false;  // "odliczenie:" with the deducted VAT
  bool bookNetCheck = false;      // "Nieodliczony VAT księguj z netto"
  bool vehicleBook = false;       // "do księgi:" with the book part
  bool bookShareEnabled = false;
  bool payments = false;  // the payment list, its sum and "Termin płatności:"
  bool vatZd = false;     // "Miesiąc VAT-ZD:"
  bool taxiRow = true;    // the TAXI and RR rows allowed
  bool farmerRow = true;
  // "Data obowiązku &VAT:" for sales, "Data odliczenia &VAT:" for purchases.
  std::string vatDateLabel;
};

// Whether the sale carries a margin procedure mark (MR_T or MR_UZ).
bool HasMarginMark(const PostingState& p);

// The rules that run when a kind is applied or a mark changes, each on the
// data, in the order the dialog runs them.
// The VAT part shown empties into the event date (VAT date and, for a
// purchase, the receipt date); the issue date shown and empty likewise.
void FillDatesForArrangement(EntryData& d, const EntryContext& c);
// "&Związek z czynnością": the link from the two checks (1 only the first, 2
// only the second, 3 both; always 1 for a sale), and the deduction it allows.
void ApplyActivityLink(EntryData& d, bool deductible, bool notDeductible);
// The zero-rate and not-subject choices, "&Odliczenie VAT" and the rows'
// amounts remembered for the next check.
void RefreshVatChecks(EntryData& d);
// "&Brutto do księgi", "paliwa", "pojazdy" and "dot. pojazdu" after a change
// of the deduction.
void ApplyGrossToBookRule(EntryData& d, const EntryContext& c, const ShowFlags& flags);

// Whether the TAXI and the RR rows are allowed for the posting group.
bool IsTaxiRowAllowed(const EntryData& d);
bool IsFarmerRowAllowed(const EntryData& d);

// What is shown for the data and flags.
EntryVisibility ComputeVisibility(const EntryData& d, const EntryContext& c,
                                  const ShowFlags& flags);
