#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/xml/storedvalues.h"
#include "ownertax/spouse.h"
#include "pit36l/flat/flatrate.h"

class CMakeSth;
class PITB17Pg;
class PITOPg;
class PITZGPg;
class WZ1_Pg;
class WZ2_Pg;

namespace flat {

// Which PIT/WZ a variant attaches: the one from 2021, the 2020 one (four
// lists without the return's person), or none.
enum class WzKind : std::uint8_t { Current, Earlier, None };

class Numbered;
class PositionTexts;

// One form variant of an edition of PIT-36L: names and codes, the
// namespace, the last position written, the print form file, the
// attachments' editions and the instruction shown before sending. The
// yearly limit of the health contributions goes by the tax year, not by the
// variant (LinearHealthLimit of ownertax/yearfigures.h).
struct VariantRow {
  std::string_view formName, systemCode, formVariant, schemaVersion, namespacePath, etdPath;
  int lastPosition;
  std::string_view printTemplate;
  int pitBVariant, pitZgVariant, pitOEdition, wzVariant, ordZuEdition;
  int templateId;
  std::string_view instruction;
  bool penalty;  // the penalty sentence follows the instruction
  WzKind wz = WzKind::Current;
  bool instructionsFirst = false;  // Pouczenia before Zalaczniki
  std::string_view symbol = "PIT-36L";  // KodFormularza ("PIT-36LS" for an estate)
};

// An edition: its variants and what differs in the frame.
struct Edition {
  const VariantRow* variants;
  int variantCount;
  // The variant of a tax year; a variant at or beyond the count is refused
  // by the writer.
  std::uint8_t (*variantByYear)(int year);
  // From this variant on PIT/WZ is a document of its own (beyond the
  // count: never).
  int separateWzFrom;
  // The register row's kraj2 carries the 8531 amount from this variant on.
  int refundAdditionFrom;
  // How the question about the missing PIT-5L months names them.
  MonthNames monthNames = MonthNames::Abbreviated;
  // The return without PIT/B refused when it has PIT/BR's costs (from
  // 2021), or when it has PIT/WZ rows (up to 2020).
  bool wzNeedsPitB = false;
  // A return kept in an older variant than its year's is not converted up.
  bool upgradeRefused = false;
};

// The attachment pages the main page reads and hands amounts to.
struct Pages {
  PITB17Pg* pitB = nullptr;
  PITZGPg* pitZg = nullptr;
  PITOPg* pitO = nullptr;
  WZ2_Pg* wz = nullptr;
  WZ1_Pg* wz1 = nullptr;
};

// What the positions writer and the printout add about the attachments.
struct AttachFlags {
  bool pitB = false, wz = false;
  int zgCountries = 0;
};
struct PrintCounts {
  int pitBPages = 0, pitOPages = 0, wzPages = 0, zgCountries = 0;
};

// What the return needs of an edition's main page: the chain's entries for
// the attachments' notes, the checks, the positions both ways, the printout
// and the few amounts the frame reads.
class FlatPage {
 public:
  virtual ~FlatPage() = default;

  std::int32_t Owner = 0;
  std::uint8_t VariantIndex = 0;
  std::int16_t TaxYear = 0;
  std::uint8_t Purpose = 0;  // 0 filing, 1 correction (art. 81), 2 correction (art. 81b §1a)
  TaxpayerIdFields* Person = nullptr;
  Pages pages;
  std::string OwnAccount;   // the owner's account, for the refund account
  CAmount RefundAddition;   // 8531, in the editions that have it

  // What every edition's page holds besides its amounts.
  std::array<CAmount, 12> Interest{}, Due{}, Paid{};
  std::string LossSources, AdditionTitles, KrsNumber, OppPurpose, OppInfo;
  std::string AccountHolder, AccountIban, AccountSwift, AccountCurrency;
  std::array<bool, 22> Mark{};  // check boxes of part C by position
  std::int16_t ExemptionYear = 0;
  bool OppConsent = false, LargeFamilyCard = false;
  // The values of the stored document being read that could not be read.
  StoredValues Stored;

  // The attachments' notes.
  virtual void OnPitBChanged() = 0;
  virtual void OnPitOIncomeChanged() = 0;
  virtual void OnTaxChanged() = 0;
  virtual void OnWzChanged() = 0;

  // The filling's part of the page: the months, then the whole chain.
  virtual void TakeMonths(const AdvanceMonths& months) = 0;
  virtual void RecalcAllAndAccount() = 0;

  // 0 when the page passes, else the control to focus after its message.
  virtual int Validate(int variant) = 0;
  virtual bool NeedsPitO() const = 0;
  // PIT/B's reader is told whether exempt revenue was filed.
  virtual CAmount ExemptRevenue() const { return {}; }
  virtual CAmount FamilyExempt() const { return {}; }
  // PIT/BR's qualified (or R&D) costs and the PIT/IP tax: attachments this
  // program does not make.
  virtual CAmount ResearchCosts() const = 0;
  virtual CAmount PitIpTax() const = 0;
  virtual CAmount BusinessRevenue() const = 0;
  virtual CAmount ToPay() const = 0;

  virtual bool WritePositions(XmlElemRef& into, int variant, const AttachFlags& flags) const = 0;
  // The positions of a stored document; PIT/O's caps as the return was
  // written.
  virtual void ReadPositions(const XmlElemRef& from, int variant) = 0;
  virtual void PrintPositionsInto(CMakeSth& out, const PrintCounts& counts) const = 0;

  // The refund account from the owner's own account: the holder's name and
  // the IBAN ("PL" before a number that starts with a digit).
  void TakeOwnAccount(std::string& holder, std::string& iban) const;

 protected:
  using Numbering = std::function<int(int)>;
  // The settlement at the end of the form, alike in every edition from the
  // advances paid on: the taxes, the amount to pay or the overpayment, the
  // interest, the organisation, the attachments' marks, the refund account
  // and the card.
  struct Settlement {
    CAmount paid, taxArt30, r1, r2, r1MinusR2, pitIp, toPay, overpayment, opp;
    std::optional<CAmount> art21;  // "Podatek wg art.21 ust.5c", where the form has it
    bool research = false;         // PIT/BR attached
    bool wzMarkPlace = false;      // the form marks PIT/WZ here
    // The forms up to 2020 have no currency of the account: its holder
    // stands three before the last position (printed at this position).
    int holder = 0;
  };
  // From the counter at the advances paid; false after string 11105 when
  // the numbering misses the last position.
  bool WriteSettlement(XmlElemRef& into, Numbered& w, const Settlement& s, const AttachFlags& flags,
                       int last) const;
  // Its parts: from the advances paid to the organisation's information,
  // and the refund account with the card from the holder's position.
  void WriteSettlementHead(Numbered& w, const Settlement& s) const;
  void WriteAccount(XmlElemRef& into, const Settlement& s, int holder, int last) const;
  // The months row by row: due then paid (row 12 the totals).
  void WriteMonthTable(XmlElemRef& into, const Numbering& due, const Numbering& paid, CAmount dueTotal,
                       CAmount paidTotal) const;
  void ReadMonthTable(const PositionTexts& t, const Numbering& due, const Numbering& paid,
                      const Numbering& interest);
  // The organisation's texts from the KRS number's position, the refund
  // account and the card by the last position.
  void ReadSettlementTexts(const PositionTexts& t, int krsNumber, int last, bool currency = true);
  // The printed settlement: paidPosition is the advances paid, num turns a
  // position into its field name.
  void PrintSettlement(CMakeSth& out, const std::function<std::string(int)>& num, int paidPosition,
                       const Settlement& s, const PrintCounts& counts) const;
  void PrintMonthTable(CMakeSth& out, const std::function<std::string(int)>& num, const Numbering& due,
                       const Numbering& paid, CAmount dueTotal, CAmount paidTotal) const;
};

// The refund account's controls shown: the holder with an overpayment, the
// IBAN with a holder, the currency with a valid IBAN, SWIFT for a foreign
// one.
struct AccountFields {
  bool holder = false, iban = false, currency = false, swift = false;
};
AccountFields VisibleAccountFields(CAmount overpayment, const std::string& holder, const std::string& iban);

// Shows the text and answers the control (every check of the pages).
int FailAt(const std::string& text, int control);
// The organisation's amount above the allowed one: the question (Yes
// corrects it and stops at its edit 2535), then the 10-digit KRS (2532).
int CheckOpp(CAmount& oppAmount, CAmount allowed, const std::string& krs, const std::string& question);
// The question of the 1 % editions.
inline constexpr const char* kOpp1Question =
    "Kwota dla organizacji pożytku publicznego przekracza 1% należnego podatku.\nPoprawić?";

}  // namespace flat
