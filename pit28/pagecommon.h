#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/xml/storedvalues.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/spouse.h"

class CMakeSth;

namespace pit28 {

// What a main page reads of the return's other pages (PIT/O, PIT/D,
// PIT/WZR). The return answers from its pages; the defaults are a return
// without those attachments.
class Pit28Neighbours {
 public:
  virtual ~Pit28Neighbours() = default;
  // PIT/O: the taxpayer's income cap handed over, its deductions back.
  virtual CAmount DeductionsFromIncome(CAmount /*incomeCap*/) { return {}; }
  virtual CAmount DeductionsFromTax(CAmount /*taxCap*/) { return {}; }
  virtual void SetRevenueBase(CAmount /*revenue*/) {}
  // PIT/D, already chosen by who deducts.
  virtual CAmount InterestRelief() { return {}; }
  virtual CAmount HousingFromRevenue() { return {}; }
  virtual CAmount HousingFromTax() { return {}; }
  // PIT/D's housing amounts of the person who deducts are not zero.
  virtual bool HasHousingAmounts() { return false; }
  // PIT/WZR: the total of list 1..4.
  virtual CAmount WzListTotal(int /*list*/) { return {}; }
};

// What the attachments add to the positions part.
struct AttachFlags {
  bool pitO = false, pitD = false, pit2K = false, partnerships = false, wz = false;
  bool activities = false;   // PIT-28/A
  int partnershipForms = 0;  // PIT-28/B forms, two partnerships a form
};

// The members every edition's main page has beside its positions.
// The attachments' page counts a printout names.
struct PrintCounts {
  int pitOPages = 0, partnershipPages = 0, wzPages = 0;
  bool pitD = false, pit2K = false, activities = false;
};

class PositionWriter;
struct PositionTexts;

// A printed field, left out when empty.
void PrintField(CMakeSth& out, int n, const std::string& text);
// "0" then one digit per box: the box of choice (1-based) of count marked.
std::string Boxes(int choice, int count);

class PageCommon {
 public:
  std::uint8_t VariantIndex = 0;
  std::int16_t TaxYear = 0;
  PartnershipRow::Slots OwnRevenueByRate{}, PartnershipRevenueByRate{};
  CAmount LossesFromBooks, SocialContribFromBooks, HealthContribFromBooks, TaxBaseTotal;
  std::string KrsNumber;
  std::vector<PartnershipRow>* Rows = nullptr;  // the PIT-28/B rows, or none
  Pit28Neighbours* Neighbours = nullptr;

  const TaxpayerIdFields* Persons = nullptr;  // [0] taxpayer, [1] spouse
  bool IsPit28S = false;
  std::int16_t ExemptionYear = 0;  // edit 2524
  std::uint8_t PitDFiler = 0;      // 1 the taxpayer, 2 the spouse
  std::string SpouseTaxOffice;
  std::string AccountHolder, AccountIban, AccountSwift, AccountCurrency;
  std::uint8_t Purpose = 0;        // 0 filing, 1 correction, 2 correction with ORD-ZU
  std::uint8_t ExemptionKind = 0;  // the form's choice less one
  std::string OppPurpose, OppInfo;
  bool OppConsent = false;
  std::uint8_t PitDReturnKind = 0;
  bool HasLargeFamilyCard = false, QuarterlyLumpSum = false, RevenueDateArt14 = false;
  // The values of the stored document being read that could not be read.
  StoredValues Stored;

  // The month records of editions 15 and 24: losses, social and health
  // contributions (field 136) summed, the health sum not below 0; the tax
  // computed and paid of a month from state 2 (1 before 2018), December's
  // payment never; the payments rounded to whole złoty.
  void TakeMonths(const Pit28Data& data, std::array<CAmount, 12>& due, CAmount& paid);

  // Where the reader puts the spouse of a PIT/D filed elsewhere.
  void SetSpouseOut(TaxpayerIdFields* spouse) { spouseOut_ = spouse; }
  // PIT/D is filed elsewhere (by the spouse, or with another return).
  bool PitDElsewhere() const { return PitDFiler == 2 || (PitDFiler == 1 && PitDReturnKind != 0); }
  // Writes the PIT/D filed elsewhere as h1..h3, for the caller to rename
  // once their numbers are known (unless PIT/D is attached).
  void WriteElsewhere(XmlElemRef& into, bool pitDAttached) const;
  // Reads the PIT/D filer, its return kind and the spouse text from their
  // positions.
  void ReadElsewhere(const PositionTexts& t, int filer, int kind, int spouse);
  // The printout from the PIT/D filed elsewhere at n on: its two checks,
  // the spouse's parts, the three flags, and with an overpayment the refund
  // account (holder, bank's country, SWIFT, then the currency and the grouped
  // number, or the number and then the currency).
  void PrintTail(CMakeSth& out, int n, CAmount overpayment, bool currencyLast) const;

  // The blocks of the positions every edition writes, reads and prints
  // alike, numbered from the position given. The exemption: its year and
  // amount when there is one, then the kind (none on PIT-28S).
  void WriteExemption(PositionWriter& w, CAmount exempt) const;
  void ReadExemption(const PositionTexts& t, int year);
  // The public-benefit organisation (KRS, amount, purpose, consent when
  // there is an amount; the information always), then PIT/O's flag.
  void WriteOpp(PositionWriter& w, CAmount oppAmount, bool pitO) const;
  void ReadOpp(const PositionTexts& t, int krs);
  // The printout's organisation from KRS at n (its amount as printed), then
  // the pages of PIT/O, PIT/D with PIT-2K, and PIT-28/B.
  void PrintOpp(CMakeSth& out, int n, const std::string& amount, const PrintCounts& counts) const;
  // After the attachments' flags: the PIT/D filed elsewhere renamed, its
  // three positions passed and the three flags; false after string 11105
  // when the counter then misses the three positions before last.
  bool WriteEnd(PositionWriter& w, int last) const;
  // The PIT/D filed elsewhere at n on and the three flags after it.
  void ReadEnd(const PositionTexts& t, int n);

 protected:
  Pit28Neighbours& N() { return Neighbours ? *Neighbours : none_; }

 private:
  Pit28Neighbours none_;
  TaxpayerIdFields* spouseOut_ = nullptr;
};

std::string PositionName(int n, std::string_view suffix = {});

// The positions first..last of two main pages of one edition are equal; or
// are copied from one to the other.
template <class Page>
bool SamePositions(const Page& a, const Page& b, int first, int last) {
  for (int p = first; p <= last; ++p)
    if (a.P(p) != b.P(p)) return false;
  return true;
}
template <class Page>
void CopyPositions(Page& to, const Page& from, int first, int last) {
  for (int p = first; p <= last; ++p) to.P(p) = from.P(p);
}

// The running position counter of a writer of PozycjeSzczegolowe.
class PositionWriter {
 public:
  PositionWriter(XmlElemRef& into, int first) : n(first), into_(into) {}
  int n;
  void Skip(int count = 1) { n += count; }
  void Amount(CAmount a, int decimals = 2, bool always = false) {
    into_.AddChildAmount(PositionName(n++), a, decimals, always);
  }
  template <class Page>
  void Amounts(const Page& pg, int from, int to, int decimals = 2) {
    for (int p = from; p <= to; ++p) Amount(pg.P(p), decimals);
  }
  void Text(std::string_view text) { into_.AddChildText(PositionName(n++), text); }
  void Flag(bool on) { Text(on ? "1" : ""); }
  void Choice(bool on) { into_.AddChildChoice(PositionName(n++), on, false); }
  // h1..h3 written earlier take the numbers from here on.
  void RenameElsewhere();

 private:
  XmlElemRef& into_;
};

// The texts of a stored PozycjeSzczegolowe: numbered positions up to the
// variant's last one (longer numbers ignored), and the rest by their name
// after "P_" ("6A", "270_1"). Values not read are noted in `values`.
struct PositionTexts {
  PositionTexts(const XmlElemRef& from, int last, StoredValues& values);
  std::string Text(int n) const;
  // Zero when absent.
  CAmount Amount(int n) const;
  // `empty` when absent.
  int Whole(int n, int min, int max, int empty = 0) const;
  std::string Named(const std::string& name) const;

  std::map<int, std::string> numbered;
  std::map<std::string, std::string> named;
  StoredValues* values;
};

}  // namespace pit28
