#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "vatdeclarations/vat7/vatzd.h"

class CMakeSth;
struct Vat7Reading;

// VAT-7 (monthly) and VAT-7K (quarterly): one form whose amounts are the 55
// slots A0 to A54 (whole złoty) and the 32 register slots R0 to R31 (what the
// registers gave for A0 to A31). An edition index 0 to 11 names a pair of
// official editions; position numbers, XML and printouts follow it.

inline constexpr int kVat7Editions = 12;
inline constexpr int kVat7Slots = 55;
inline constexpr int kVat7RegisterSlots = 32;

struct Vat7Edition {
  const char* name7;   // "VAT-7(20)"
  const char* name7k;  // "VAT-7K(14)"
  unsigned templateId;
  PackedDate earliestFill;  // 0: none
  int lastPosition;         // the date of filling
  // XML head, VAT-7 / VAT-7K.
  const char* code7;
  const char* code7k;
  const char* version7;  // empty: none
  const char* version7k;
  const char* variant7;
  const char* variant7k;
  const char* nsPath7;  // empty: no namespace
  const char* nsPath7k;
  const char* etdPath;
  // Printed form files and the forms program's defaults.
  const char* file7;
  const char* file7k;
  const char* program7;
  const char* program7k;
};

const Vat7Edition& Vat7EditionOf(int index);
// The edition of a period by the year and its last month.
int Vat7EditionForPeriod(int year, int lastMonth);
// The position number of a slot in an edition; 0 when the edition lacks it
// (A38 never has one). For editions 0 to 4 the buyer-liable sums stand at
// the positions of Vat7BuyerSumPositions.
int Vat7SlotPosition(int slot, int edition);
// Editions 0 to 4: the positions of A21 + A22 + A24 and A23 + A25; 0 after.
int Vat7BuyerSumPosition(int edition, bool tax);
// "P_%d".
std::string Vat7PositionName(int number);
// Tells that the amount of a slot is past the amount's range, naming its
// position in the edition and the form's period; false.
bool Vat7SlotOutOfRange(int slot, int edition, int year, int firstMonth, int lastMonth,
                        const char* consequence);

// The positions after A54: the answers, attachments' marks, contact data;
// 0 where the edition has none. Counted on from A54 as the form numbers
// them; date is the edition's last position when the tables agree.
struct Vat7OtherPositions {
  int art86 = 0, art119 = 0, art120 = 0, art122 = 0, art136 = 0;
  int art89b4 = 0;
  int art108d = 0, vatAccount = 0;
  int refundRequest = 0, accelerated = 0;
  int split = 0;
  int vatZd = 0, vatZd2 = 0;  // vatZd2: the second answer, the annex's pages on paper
  int firstName = 0, surname = 0, email = 0, phone = 0, date = 0;
};
Vat7OtherPositions Vat7OtherPositionsOf(int edition);

// The instruction text ("Pouczenie") of an edition, monthly or quarterly.
std::string Vat7Instruction(int edition, bool quarterly);
inline constexpr const char* kVat7StatementOld =
    "Oświadczam, że są mi znane przepisy Kodeksu karnego skarbowego o odpowiedzialności za "
    "podanie danych niezgodnych z rzeczywistością.";
inline constexpr const char* kVat7Statement =
    "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
    "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";

// Controls the checks move the focus to.
namespace vat7ctl {
inline constexpr int kOffice = 4323;
inline constexpr int kA40 = 4286;
inline constexpr int kA30 = 4339;
inline constexpr int kA44 = 4294;
inline constexpr int kA45 = 4295;
inline constexpr int kA46 = 4296;
inline constexpr int kA47 = 4297;
inline constexpr int kA49 = 4299;
inline constexpr int kA51 = 4300;
inline constexpr int kA52 = 4301;
inline constexpr int kA53 = 4302;
inline constexpr int kA54 = 4303;
inline constexpr int kRefundRequest = 4310;
inline constexpr int kAccelerated = 4311;
inline constexpr int kEmail = 4343;
inline constexpr int kFillDate = 4315;
inline constexpr int kVatZdList = 4351;
}  // namespace vat7ctl

// The six amounts of a registered VAT-7 the JPK_VAT writer takes: A32, A33,
// A34, A35, A41, A42.
struct Vat7ManualAmounts {
  std::array<CAmount, 6> amounts{};
};

struct Vat7Form {
  std::int32_t firmId = 0;
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;
  int edition = 0;
  bool isNew = false;
  bool modified = false;

  std::array<CAmount, kVat7Slots> a{};
  std::array<CAmount, kVat7RegisterSlots> r{};

  XmlSubject taxpayer;
  XmlAddress address;       // editions 0 to 3
  std::string countryName;  // the filler data's kraj1
  // The firm's own address, printed for a natural person whose firm asks for it.
  bool printBusinessAddress = false;
  XmlAddress businessAddress;
  std::string businessCountryName;

  std::string officeCode;
  std::string officeName;
  std::string refNo;
  bool correction = false;
  std::string ordZu;
  bool refundRequest = false;  // VAT-ZZ
  int zzNumber = 0;
  CAmount zzAmount;
  std::string zzText;
  bool accelerated = false;  // VAT-ZT
  CAmount ztAmount;
  std::string ztText;
  bool art89b4 = false;
  bool art89b4Computed = false;
  bool split = false;
  bool splitComputed = false;
  bool art86 = false, art119 = false, art120 = false, art122 = false, art136 = false;
  bool art108d = false;
  int refundTerm = 3;       // editions 8 to 11: 0 VAT account, 1 25 days, 2 60, 3 180
  bool termChosen = false;  // the user picked the term himself
  VatZdList zdShown;
  VatZdList zdComputed;
  bool zdDiffers = false;
  int failedZdEntry = -1;  // the entry the last build refused
  std::string firstName, surname, phone, email;
  PackedDate fillDate = 0;

  bool Quarterly() const { return firstMonth != lastMonth; }
  int Quarter() const { return lastMonth / 3; }
  const Vat7Edition& Edition() const { return Vat7EditionOf(edition); }
  // The register name of the edition: "VAT-7(20)" or "VAT-7K(14)".
  std::string FormName() const { return FormNameOf(edition); }
  std::string FormNameOf(int e) const;
  PackedDate FirstDay() const { return MakePackedDate(year, firstMonth, 1); }
  PackedDate LastDay() const { return PackedLastDayOfMonth(year, lastMonth); }
  std::string Title() const;
  std::string IdentityLine() const;
  std::string IdentityLabel() const;
  bool HasSlot(int slot) const { return slot == 38 || Vat7SlotPosition(slot, edition) > 0; }
  // The firm's own address for the printout of a natural person whose firm
  // asks for it.
  void TakeBusinessAddress(const class FirmRecord& firm);
  bool HasAttachments() const {
    return (correction && !ordZu.empty()) || refundRequest || accelerated;
  }

  // Totals; each runs forward from the total it computes.
  void RecomputeOutputTotals(bool withAmountDue);
  void RecomputeInputTotal();
  void RecomputeAmountDue();
  void RecomputeSurplus();
  void RecomputeCarryForward();
  // Editions 8 to 11: the term's part takes A49, the other three 0.
  void ChooseRefundTerm(int term);
  // The refund term the displayed parts show.
  int RefundTermOfParts() const;
  // A refund amount typed (slot 49, 51 or 52; editions 0 to 7 keep the
  // 180-day part equal to the rest while the parts add up). True when A53
  // changed with it.
  bool ChangeRefundAmount(int slot, CAmount value);

  // The register slots against the shown: "Aktualizuj" enabled.
  bool NeedsUpdate() const;
  // A0 to A31 from R0 to R31, the carry-forward, the marks and the VAT-ZD
  // entries from the registers, then the totals.
  void ApplyRegisters();
  // Whether a display differs from the registers (drawn white on red).
  bool SlotDiffers(int slot) const;
  bool BuyerSumDiffers(bool tax) const;

  // The checks before a declaration is built or printed; focus names the
  // control of the first failure (told), 0 for none.
  bool ValidateAmounts(int edition, int& focus) const;

  // The attachment's identity block (VAT-ZZ, VAT-ZT).
  AttachmentIdentity AttachmentIdentityOf() const;
  OrdZuIdentity OrdZuIdentityOf() const;
  EdekFillerData FillerData() const;
};

// Creation of a new VAT-7 of the firm and month: the year, the JPK_V7
// period, the firm's VAT period kind (a quarter for a quarterly firm) and
// the register's question. False when nothing is to be created (told).
bool PrepareVat7Period(std::int32_t firmId, int year, int month, int& firstMonth, int& lastMonth);
// A new form of the period filled from the firm, the register, the legacy
// table and the registers. False when it is not to be shown.
bool InitNewVat7(Vat7Form& form, std::int32_t firmId, int year, int firstMonth, int lastMonth);
// The carry-forward of the latest filed VAT-7 of the month before the
// period into A38 (and with copyContact its filler's contact data). True
// when a declaration was found; a carry that cannot be read is told and
// counts as none.
[[nodiscard]] bool LoadPreviousVat7(Vat7Form& form, bool copyContact);
// The registers into R0 to R31, the computed marks and the computed VAT-ZD
// entries. False after a database failure (shown); the form is then not to
// be shown.
bool ComputeVat7FromRegisters(Vat7Form& form);
// The same keeping what was read for the JPK_V7 of the period built next
// (Vat7Reading: complete only after success).
bool ComputeVat7FromRegisters(Vat7Form& form, Vat7Reading* keep);
// The IDs of the documents whose payments the scans of corrections read,
// with four bound months: IVA from and to, VATZD from and to. A document
// may come twice (the IDs only make a set).
const std::string& Vat7ScannedDocumentIds();

// The document in the period's edition; null when it cannot be built (told,
// focus names the control). formName receives the edition's register name.
XmlElemRef BuildVat7Xml(Vat7Form& form, bool sending, std::string& formName, int& focus);
// Reads a stored document into a form of the firm; quiet leaves out the
// questions and notes of an opened form. False when it cannot be shown.
[[nodiscard]] bool ReadVat7Xml(Vat7Form& form, std::int32_t firmId, const XmlElemRef& root,
                               const EdekFillerData& filler, bool quiet);
// The amounts a registered VAT-7 of the month gives the JPK_VAT writer.
bool LoadRegisteredVat7(std::int32_t firmId, int year, int month, bool quarterly,
                        Vat7ManualAmounts& out, bool quiet);

// The positions of the declaration into a printout (mode 0 the form, 1 the
// list of positions, 2 the forms program).
bool WriteVat7Positions(const Vat7Form& form, CMakeSth& out, int mode);
// The VAT-ZD annex: pages of eight entries; every page but the last is
// made and recorded here, the last is left for the caller to make.
bool WriteVatZdPages(const Vat7Form& form, CMakeSth& out, int mode);
// The annex's edition for the kit's print commands.
const EdekEdition& VatZdPrintEdition();

// The tax transfer's period ("19M03", "19K02") and form symbol.
std::string Vat7TransferPeriod(const Vat7Form& form);
std::string Vat7TransferSymbol(const Vat7Form& form);
