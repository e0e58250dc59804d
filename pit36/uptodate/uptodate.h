#pragma once

#include <string>
#include <vector>

#include "ownertax/attachments/pitb.h"
#include "ownertax/attachments/pitb17.h"

// The up-to-date check of a stored annual return, shared by the editions
// that check their stored returns against the books (PIT-36 now; PIT-36L
// and the estate returns join by implementing StoredReturnCheck). The
// edition compares and updates; this part asks and decides.
namespace uptodate {

// One changed item of the message, with the grammar of its noun.
struct Item {
  std::string text;
  bool plural = false;
  bool feminine = false;
};

// What an edition's comparison found.
struct Findings {
  std::vector<Item> items;  // in the edition's order
  // The person words ("podatnika", "małżonka") whose business income
  // cannot be told because the stored return has exempt business revenue;
  // empty words for a return of one person.
  std::vector<std::string> uncertain;
  // Some person's business income changed or cannot be told, or the
  // partnerships changed: the exempt revenue stays locked without an update.
  bool incomeWarning = false;
};

// The texts of an edition: the question when only the business income is
// uncertain ("%s" the persons), the item added to a list for it, and the
// warning line.
struct Wording {
  std::string uncertainOnly;
  std::string uncertainItem;
  std::string warning;
  bool feminineVerb = false;  // "Zmieniła" for a single feminine item
  bool stopIcon = false;      // the question shows the stop icon
};

// PIT-36 (30)/(31)'s texts.
const Wording& Pit36Wording();

// The message of the findings, empty when the return is up to date.
std::string Question(Findings findings, const Wording& wording);

// PIT-36L's texts: one taxpayer, no feminine verb.
const Wording& Pit36LWording();

// The partnership rows of PIT/B walked in parallel: name, NIP (the fresh
// one's digits), share to six decimals, the partnership's revenue and
// costs, and with ownerParts the taxpayer's revenue and costs too.
bool SamePartnerships(const std::vector<PITB17_C_Row>& stored, const std::vector<PITB17_C_Row>& fresh,
                      bool ownerParts = false);

// PIT/B of editions 12 to 16 (the returns up to 2018): the activities (the
// three texts, revenue and costs) and the partnerships (the four texts, NIP
// as digits, share to six decimals and the four amounts) row by row.
bool SameActivities(const std::vector<PITB_B_Row>& stored, const std::vector<PITB_B_Row>& fresh);
bool SamePartnerships(const std::vector<PITB_C_Row>& stored, const std::vector<PITB_C_Row>& fresh);

// What an edition gives the check.
class StoredReturnCheck {
 public:
  virtual ~StoredReturnCheck() = default;
  // Fills the fresh return from the books without questions; false when
  // that failed.
  virtual bool FillFresh() = 0;
  // A text when the stored return cannot be compared at all (it opens as
  // stored after the message); empty otherwise.
  virtual std::string Incomparable() { return {}; }
  // Compares the stored return with the fresh one. Inputs the form does not
  // carry may be restored silently here; what the form carries waits for
  // Update.
  virtual Findings Compare() = 0;
  // After Yes: the fresh figures into the stored return and its
  // recomputation; false when that failed.
  virtual bool Update() = 0;
};

enum class Outcome {
  UpToDate,  // nothing to tell: open as stored
  Kept,      // told, and opened as stored
  Updated,   // updated after Yes: open modified
  Refused,   // do not open
};

// The check: a failed fresh fill asks "Nie udało się sprawdzić aktualności
// zeznania" (OK opens the return unchanged, Cancel does not open it), then
// the comparison, the question and the update after Yes.
Outcome Run(StoredReturnCheck& check, const Wording& wording);

}  // namespace uptodate
