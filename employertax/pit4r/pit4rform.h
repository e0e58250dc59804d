#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "edeclarations/xml/idblocks.h"

class CMakeSth;

// The yearly PIT-4R of a firm: its editions as data, the twelve months of
// the monthly PIT-4 rows summed into it, and the numbering of its positions.

// One edition (variant) of the form.
struct Pit4rVariant {
  const char* name;           // "PIT-4R(13)"
  const char* systemCode;     // kodSystemowy
  const char* variant;        // WariantFormularza
  const char* schemaVersion;  // wersjaSchemy; empty for none
  int dialog;
  const char* printTemplate;
  const char* zqlForm;
  int firstPosition;
  int lastPosition;
  int ordZu;                 // ORD-ZU index (from variant 6)
  const char* nameSpace;     // path in the schema repository; empty for none
  const char* typesSpace;    // the common types' path (xmlns:etd)
};
inline constexpr int kPit4rVariants = 15;
const Pit4rVariant& Pit4rVariantAt(int index);
// The variant a tax year requires.
int Pit4rRequiredVariant(int year);
// The instruction texts of a variant: the payment warning, the statement,
// the rounding note (empty when the variant has none).
std::string Pit4rPaymentWarning(int variant);
std::string Pit4rStatement(int variant);
std::string Pit4rRoundingNote(int variant);
// The box "Pouczenia" before sending an edition from 7 (the rounding note,
// the payment warning and the statement); empty for the older editions.
std::string Pit4rSendingInstructions(int variant);

// The monthly rows of the form.
enum Pit4rRow {
  kWageAdvances,
  kOtherAdvances,
  kAdvanceSum,
  kCollectionLimit,
  kCollectedAfterLimit,
  kExtraForLastYear,  // January to April only
  kOverpaidLastYear,
  kPfronAmount,
  kArt41Advances,
  kActivationAdvances,
  kTaxCollected,
  kTimelyPaymentFee,
  kToTransfer,
  kMonthReduction,  // variant 14 only
  kToPay,           // variant 14 only
  kPit4rRows
};

inline constexpr int kPit4rExplanationLines = 9;

// What the payer's yearly declarations (PIT-4R, PIT-8AR) share: the
// payer, the tax office, the correction, the filler, the postponements.
struct YearlyPayerData {
  std::int32_t firmId = 0;
  int year = 0;
  int variant = 0;  // the form's own edition
  bool isNew = false;
  std::array<bool, 12> postponed{};
  // The payer (NIP digits only), its address and country name, the payer
  // text the form shows, the tax office.
  XmlSubject payer;
  XmlAddress payerAddress;
  std::string countryName;
  bool estate = false;  // "w spadku"
  std::string displayText;
  std::string officeCode, officeName;
  int correctionKind = 0;  // 0 none, 1 art. 81, 2 art. 81b (up to variant 7: 1 when corrected)
  std::string justification;  // ORD-ZU
  std::string fillerFirstName, fillerSurname;

  bool IsCorrection() const { return correctionKind != 0; }
};

struct Pit4rData : YearlyPayerData {
  std::array<std::uint16_t, 12> counts{};
  std::array<std::array<CAmount, 12>, kPit4rRows> rows{};
  std::array<std::string, kPit4rExplanationLines> explanation;

  CAmount& At(int row, int month0) { return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(month0)]; }
  CAmount At(int row, int month0) const {
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(month0)];
  }
  // Row 14 of a month from rows 12 and 13 (never below zero).
  void RecalcToPay(int month0);
};

// Where the values of a variant stand: position n is element "P_n".
struct Pit4rLayout {
  std::array<int, 12> counts{};  // position of each month's count
  // position of each row's month (0 when the variant has no such place)
  std::array<std::array<int, 12>, kPit4rRows> rows{};
  int choice = 0;  // variant 14: whether a month was reduced
  int explanation = 0;
  std::vector<int> postponedMonths;  // months (0 to 11) with a postponement flag
  int firstPostponement = 0;
};
Pit4rLayout Pit4rLayoutOf(int variant);

// The printout's head shared by the yearly declarations: NIP, reference
// number (when not empty), year (when withYear), office, correction and
// payer checks, the payer text and, up to addressUpTo, the ten address
// fields. And the filler after the last position n (one field from edition
// 7, else two). False when the output refused a field.
bool WriteYearlyPayerFields(const YearlyPayerData& d, CMakeSth& out, const std::string& refNo, bool withYear,
                            int addressUpTo);
bool WriteYearlyFiller(const YearlyPayerData& d, CMakeSth& out, int n);

// The printout's fields: the official form and its PDF (mode 0), the list of
// positions (1), the outside forms program (2); refNo printed when not
// empty. False when the output refused a field.
bool WritePit4rPositions(const Pit4rData& d, CMakeSth& out, int mode, const std::string& refNo);

// Asks the questions of the summing; answers true for Yes.
class Pit4rPrompter {
 public:
  virtual ~Pit4rPrompter() = default;
  // "Brak deklaracji PIT-4 za ... roku.\nPrzyjąć zera i kontynuować?"
  virtual bool AcceptMissingMonths(const std::string& text) = 0;
  // The explanation is cut to nine lines (told).
  virtual void TellExplanationCut(const std::string& text) = 0;
  // A refusal; focusCtrl the control to put the focus on (0 none).
  virtual void Tell(const std::string& text, int focusCtrl) = 0;
  // A question with OK and Cancel; true for OK.
  virtual bool AskOkCancel(const std::string& text) = 0;
  // "Deklaracje PIT-4 tych miesięcy nie odpowiadają ...\nCzy wypełnić
  // PIT-4R z zapisanych deklaracji PIT-4 tak, jak są?": Yes and No, No the
  // default; true for Yes.
  virtual bool AcceptStaleMonths(const std::string& text) = 0;
};
class Pit4rMsgBoxPrompter : public Pit4rPrompter {
 public:
  bool AcceptMissingMonths(const std::string& text) override;
  bool AcceptStaleMonths(const std::string& text) override;
  void TellExplanationCut(const std::string& text) override;
  void Tell(const std::string& text, int focusCtrl) override;
  bool AskOkCancel(const std::string& text) override;
  int focusCtrl = 0;  // the control the last refusal named
};

// The payer of d.firmId (the sole owner of a firm that is no legal person,
// else the firm), its tax office and the firm's signer as the filler, the
// payer text in d.variant's form (the estate from edition 7, a firm's REGON
// up to 7); false when the firm cannot be loaded.
bool LoadYearlyPayer(YearlyPayerData& d);

// Fills d.rows, d.counts and d.explanation for d.firmId and d.year from the
// stored monthly PIT-4 rows, in d.variant's rules (set it first, as a rule to
// Pit4rRequiredVariant). The months whose stored PIT-4 the lists and bills
// no longer give (StalePit4Months) are named and asked about
// (AcceptStaleMonths): a PIT-4 may have been typed over on purpose or filed
// already. False when a read fails (told: no form opens with partial sums) or
// the user declines those months or the missing ones.
bool SumMonthlyPit4(Pit4rData& d, Pit4rPrompter& ui);
