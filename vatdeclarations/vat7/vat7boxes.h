#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "documents/record/docrecord.h"
#include "vatdeclarations/vat7/vatzd.h"

namespace platform::dao {
class CdbDatabase;
}
class MonthSumsArray;
struct MonthSettings;

// What the registers give the positions of a VAT declaration. The VAT-7's
// register slots R0 to R31 and the JPK_V7's declaration sums are the same
// boxes under two numberings; both take them from here, so that a rule
// changed for one is changed for the other.
namespace vat7box {
// 0 to 31 are the VAT-7's register slots R0 to R31 (vat7form.h); then the
// art. 89a ust. 1 correction of sales, which only the JPK_V7 declares.
inline constexpr int kArt89aNet = 32;  // the base corrected (P_68)
inline constexpr int kArt89aVat = 33;  // the tax corrected (P_69)
inline constexpr int kCount = 34;
}  // namespace vat7box

// The edition whose rules the JPK_V7's declaration follows: the last one.
inline constexpr int kVat7LastEdition = 11;

// The deduction proportion of the year before the period's and whether the
// purchases' nets take it too.
struct Vat7Proportion {
  CRatio ratio;
  bool forNet = false;
};

// The tax of a registration of a document (a register line, or the part of
// it an art. 89b correction takes): the document's figures scaled to the
// registration's gross and taken in złoty, its taxed net and its VAT
// total, both halved (to grosze) for a purchase whose VAT is deducted by
// half, the net only with halfNet. The VAT-7's corrections and the
// JPK_V7's rows take their tax from here alone.
struct RegistrationTax {
  CAmount net;
  CAmount vat;
};
RegistrationTax TaxOfRegistration(const DocRecord& doc, CAmount gross, bool halfNet = false);
// The same of a register line of that gross after the earlier lines of the
// document brought before (ratetotals::ScalePart).
RegistrationTax TaxOfRegistration(const DocRecord& doc, CAmount before, CAmount gross,
                                  bool halfNet);

// What of an amount the deduction proportion deducts, to grosze.
CAmount ProportionShare(CAmount amount, CRatio proportion);

// The art. 89b corrections of one paragraph of a period, as both the
// declaration and the JPK_V7's rows take them: a document's tax counts in
// full for a purchase of taxed sales alone, by the deduction proportion for
// one of taxed and exempt sales, and not at all for one whose VAT was not
// deducted (of exempt sales alone, or no deduction), as its deduction went.
// The total is the full taxes and the proportion's share of the rest summed
// (rounded once); a row of the JPK_V7 declares a document's own share, and
// a row of its own what the total exceeds the rows by.
class Art89bCorrection {
 public:
  explicit Art89bCorrection(CRatio proportion) : proportion_(proportion) {}
  // Whether a correction takes the document's tax at all.
  static bool Counts(const DocRecord& doc);
  // Adds a document's tax; what its row declares.
  CAmount Add(const DocRecord& doc, CAmount tax);
  CAmount Total() const { return full_ + ProportionShare(shared_, proportion_); }
  CAmount Rounding() const { return Total() - rows_; }

 private:
  CRatio proportion_;
  CAmount full_, shared_, rows_;
};

// The tax of what of a document corrected under art. 89b ust. 1 is unpaid
// by a day (its gross less the payments in their order up to it, in the
// document's currency), which goes to unpaid; zero when nothing is unpaid.
CAmount Art89bUnpaidTax(const DocRecord& doc, std::span<const DocPayment> payments,
                        PackedDate through, CAmount& unpaid);
// The tax of the payments from one day to another of a document corrected
// earlier (art. 89b ust. 4): each payment counts on the later of its date
// and the event date, for what of the gross it still settles; paid gets
// the parts' sum and the tax is that of the document scaled to it, once.
CAmount Art89bPaidTax(const DocRecord& doc, std::span<const DocPayment> payments, PackedDate from,
                      PackedDate to, CAmount& paid);

// The art. 89b corrections the period's documents give, in złoty and
// grosze (rounded with the boxes).
struct Vat7Corrections {
  CAmount dueNow;   // ust. 1: the tax of purchases unpaid by the period's end (zero or below)
  CAmount paidNow;  // ust. 4: the tax of earlier corrections paid in the period (zero or above)
  // Editions 0 to 6 declare no amount under ust. 4, only that a payment came.
  bool paidNowMarked = false;
};

// The documents the art. 89b walks of a scan visited, each walk's in its
// order (the correction month, then the row): those corrected before the
// period (ust. 4) and those whose correction month lies in it (ust. 1),
// with that month. Listed only when both walks ran whole (edition 7 on).
struct Vat7CorrectionDocs {
  bool listed = false;
  std::vector<std::int32_t> earlier;
  std::vector<std::pair<std::uint16_t, std::int32_t>> due;  // IVA, ID
};

struct Vat7Boxes {
  std::array<CAmount, vat7box::kCount> box{};  // whole złoty
  bool split = false;  // a sale of the period under split payment
};

// The boxes of the months of the sums (settings and sums of the same
// period) by the edition's rules, each rounded to whole złoty. halfNet:
// the purchases' nets of half-deducted VAT are taken halved.
Vat7Boxes ComputeVat7Boxes(const MonthSumsArray& sums, const MonthSettings& settings, int edition,
                           const Vat7Proportion& proportion, bool halfNet,
                           const Vat7Corrections& corrections);

// The first box whose total is past the amount's range (null, which no
// rounding or comparison may turn into a figure), -1 when every one is whole.
int FirstBoxOutOfRange(const Vat7Boxes& boxes);

// The period's documents scanned for the art. 89b corrections (from 2013;
// before, none) and, given debtors, for the VAT-ZD entries of its sales
// unpaid by the 25th of the next month. A document that cannot be read
// stops the scan (ThrowDamagedDocument: DamagedDocument, or a damaged value
// for a null ID), and so does a correction month no walk reaches (a text in
// IVA, or in VATZD given debtors: CheckUndatedRows); database failures pass
// to the caller. Given
// payments, they receive the payments the scan read: those of every document
// whose correction month (IVA) lies from five years before the period's year
// to its last month, and with debtors those of the period's VAT-ZD months.
// False when the year has no such corrections (nothing scanned or read).
// Given docs, it receives the documents the art. 89b walks visited.
bool ScanVat7Documents(platform::dao::CdbDatabase& db, int year, int firstMonth, int lastMonth,
                       int edition, CRatio proportion, Vat7Corrections& corrections,
                       VatZdList* debtors, DocPaymentsById* payments = nullptr,
                       Vat7CorrectionDocs* docs = nullptr);
