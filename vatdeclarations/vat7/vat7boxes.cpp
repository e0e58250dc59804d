// The declaration's boxes from the month sums, and the scans of the
// period's documents for the corrections under art. 89b and the VAT-ZD.
//
// The VAT-7 and the JPK_V7 agree by these rules:
//  1. Both take their boxes from ComputeVat7Boxes alone, over the same
//     inputs: the period's month sums (stale months recomputed first), the
//     month settings, the deduction proportion of the year before with its
//     mark for the nets, the program's half-net setting and the art. 89b
//     corrections of ScanVat7Documents. Neither adds a rule of its own.
//  2. The JPK_V7 follows the last edition (kVat7LastEdition), the VAT-7 its
//     form's; under the last edition their boxes are equal: P_10-P_30 are
//     R0-R20, P_31-P_32 R22-R23, P_40-P_43 R26-R29, P_46-P_47 R30-R31.
//     R21, R24 and R25 (art. 17 ust. 1 pkt 7 or 8) are the VAT-7's only,
//     P_68-P_69 (art. 89a) the JPK_V7's only.
//  3. A box is a sum of the months in grosze rounded once, at the end, to
//     whole złoty; the proportion cuts the partial deductions' tax (and their
//     nets when marked) to grosze before that.
//  4. A month marked not_pv0a takes no sales boxes (R0-R12) from the
//     registers; one marked pv0b splits its sales by the purchases' structure.
//  5. From edition 5 the import of services (R17-R18) leaves out its part
//     under art. 28b (R19-R20).
//  6. Before 2013 there are no art. 89b corrections; the tax due back
//     (R30) is zero or below, the tax paid back (R31) zero or above.
//  7. A correction under art. 89b takes back, or gives again, what was
//     deducted: a document's tax (TaxOfRegistration of its unpaid part, or
//     of its part paid in the period, scaled once) in full for a purchase
//     of taxed sales, by the proportion for one of mixed sales, none for
//     one whose VAT was not deducted (Art89bCorrection). The JPK_V7's rows
//     K_46 and K_47 take each document's share from the same computation
//     and a rounding row what the total, shared once, differs by, so that
//     they add up to P_46 and P_47.
#include "vatdeclarations/vat7/vat7boxes.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/dates/month.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/sums/monthsums.h"
#include "documents/sums/ratefigures.h"
#include "platform/dao/dao.h"
#include "vatdeclarations/vat7/vat7form.h"
#include "vatrates/rates/vatrates.h"
#include "vatregisters/print/registerdata.h"

namespace dao = platform::dao;

namespace {

// The rows of a scan of corrections: only the documents' figures.
struct FigureRows {
  static std::string SelectList() { return LedgerFigureColumns::kSelectList; }
  explicit FigureRows(dao::CdbRecordset& rs) : columns(rs) {}
  bool Read(dao::CdbRecordset& rs, DocRecord& doc) const {
    return doc.ReadLedgerFigures(rs, columns);
  }
  LedgerFigureColumns columns;
};

// The rows of the VAT-ZD scan: the figures and what an entry shows of the
// document.
struct DebtorRows {
  static std::string SelectList() { return LedgerDebtorColumns::SelectList(); }
  explicit DebtorRows(dao::CdbRecordset& rs) : columns(rs) {}
  bool Read(dao::CdbRecordset& rs, DocRecord& doc) const {
    return doc.ReadLedgerDebtor(rs, columns, true);
  }
  LedgerDebtorColumns columns;
};

CAmount Paid(const DocPayment& p, const DocRecord& doc) { return p.ToPln(doc.cy_code, doc.xrate); }

class DocumentScan {
 public:
  DocumentScan(dao::CdbDatabase& db, int year, int firstMonth, int lastMonth, int edition,
               CRatio proportion)
      : db_(db), year_(year), edition_(edition), p_(proportion) {
    MonthIndex mi;
    first_ = mi.Set(year, firstMonth);
    last_ = mi.Set(year, lastMonth);
    lastMonth_ = lastMonth;
    firstDay_ = MakePackedDate(year, firstMonth, 1);
    lastDay_ = PackedLastDayOfMonth(year, lastMonth);
  }

  void Run(Vat7Corrections& c, VatZdList* debtors, Vat7CorrectionDocs* docs) {
    docs_ = docs;
    if (docs_) *docs_ = Vat7CorrectionDocs();
    LoadPayments(debtors != nullptr);
    CorrectedEarlier(c);
    if (edition_ >= 5) DueForCorrection(c);
    if (debtors) BadDebts(*debtors);
    if (docs_) docs_->listed = edition_ >= 7;
  }
  void TakePayments(DocPaymentsById& out) {
    payments_ = nullptr;
    out = std::move(paymentsOf_);
  }

 private:
  // The payments of every document the walks can reach, read in one pass
  // in the order of doc_pay's primary key instead of a seek per document.
  void LoadPayments(bool debtors) {
    static const std::string corrections = "SELECT ID FROM Ledger WHERE IVA >= ? AND IVA <= ?";
    if (debtors)
      ReadPaymentsOfDocuments(db_, Vat7ScannedDocumentIds(),
                              {dao::Variant::Long(Earliest()), dao::Variant::Long(last_),
                               dao::Variant::Long(first_), dao::Variant::Long(last_)},
                              paymentsOf_);
    else
      ReadPaymentsOfDocuments(db_, corrections,
                              {dao::Variant::Long(Earliest()), dao::Variant::Long(last_)},
                              paymentsOf_);
  }

  // The first correction month the scan of earlier corrections reaches.
  int Earliest() const { return (year_ - 5) * 12; }

  // Walks Ledger in the order of one of its month indexes (the month, then
  // the row id) from a month while the row's month is within the test,
  // reading each document as Rows reads it, with its payments.
  template <class Rows, class Within, class Visit>
  void Walk(const char* index, std::uint16_t DocRecord::*month, int from, Within within,
            Visit visit) {
    const std::string sql = "SELECT " + Rows::SelectList() + " FROM Ledger WHERE " + index +
                            " >= ? ORDER BY " + index + ", rowid";
    dao::CdbRecordset rs =
        db_.OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbReadOnly, {dao::Variant::Long(from)});
    static const std::vector<DocPayment> kNone;
    const Rows rows(rs);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      DocRecord doc;
      if (!rows.Read(rs, doc)) {
        // A row that cannot be read stops the scan while its month, read
        // apart, is within the walk's.
        if (!within(rs.FieldValue(index).lVal())) break;
        ThrowDamagedDocument(db_, rs);
      }
      if (!within(doc.*month)) break;
      const auto it = paymentsOf_.find(doc.ID);
      payments_ = it == paymentsOf_.end() ? &kNone : &it->second;
      if (!visit(doc)) break;
    }
  }

  // Payments within the period of documents corrected in an earlier month
  // (art. 89b ust. 4).
  void CorrectedEarlier(Vat7Corrections& c) {
    Art89bCorrection paid(p_);
    bool stop = false;
    Walk<FigureRows>(
        "IVA", &DocRecord::IVA, Earliest(), [this](int month) { return month < first_; },
        [&](const DocRecord& doc) {
          if (docs_) docs_->earlier.push_back(doc.ID);
          if (!Art89bCorrection::Counts(doc)) return true;
          CAmount part;
          const CAmount tax = Art89bPaidTax(doc, *payments_, firstDay_, lastDay_, part);
          // Editions 0 to 6 declare no amount, only that a payment came.
          if (!part.IsZero() && edition_ <= 6) {
            c.paidNowMarked = stop = true;
            return false;
          }
          paid.Add(doc, tax);
          return true;
        });
    if (stop || edition_ < 7) return;
    c.paidNow += paid.Total();
  }

  // Documents whose correction month falls in the period (art. 89b ust. 1).
  void DueForCorrection(Vat7Corrections& c) {
    Art89bCorrection due(p_);
    Walk<FigureRows>(
        "IVA", &DocRecord::IVA, first_, [this](int month) { return month <= last_; },
        [&](const DocRecord& doc) {
          if (docs_) docs_->due.emplace_back(doc.IVA, doc.ID);
          CAmount unpaid;
          if (Art89bCorrection::Counts(doc))
            due.Add(doc, Art89bUnpaidTax(doc, *payments_, lastDay_, unpaid));
          return true;
        });
    c.dueNow -= due.Total();
  }

  // Sales invoices unpaid by the 25th of the month after the period.
  void BadDebts(VatZdList& debtors) {
    const int nextYear = lastMonth_ == 12 ? year_ + 1 : year_;
    const int nextMonth = lastMonth_ == 12 ? 1 : lastMonth_ + 1;
    const PackedDate deadline = MakePackedDate(nextYear, nextMonth, 25);
    Walk<DebtorRows>(
        "VATZD", &DocRecord::VATZD, first_, [this](int month) { return month <= last_; },
        [&](const DocRecord& doc) {
          CAmount remaining = doc.GrossTotal();
          if (!(remaining > CAmount())) return true;
          for (const DocPayment& p : *payments_) {
            if (p.date > deadline) break;
            remaining -= Paid(p, doc);
          }
          if (!(remaining > CAmount())) return true;
          RateFigures part(doc);
          part.Scale(remaining);
          part.ConvertToPln(doc);
          VatZdEntry e;
          e.issueDate = doc.InvDate;
          e.dueDate = doc.AgeDate;
          e.SetNumber(doc.GetNumber());
          e.SetName(doc.contractorName);
          e.SetNip(VatZdDebtorNip(doc.GetContractorVatId()));
          e.net = part.NetTotal() - part.netFarmer;
          e.tax = part.VatTotal() - part.vatFarmer;
          debtors.push_back(e);
          return true;
        });
  }

  dao::CdbDatabase& db_;
  Vat7CorrectionDocs* docs_ = nullptr;
  int year_;
  int edition_;
  CRatio p_;
  DocPaymentsById paymentsOf_;
  const std::vector<DocPayment>* payments_ = nullptr;
  int first_ = 0;
  int last_ = 0;
  int lastMonth_ = 0;
  PackedDate firstDay_ = 0;
  PackedDate lastDay_ = 0;
};

}  // namespace

RegistrationTax TaxOfRegistration(const DocRecord& doc, CAmount gross, bool halfNet) {
  return TaxOfRegistration(doc, CAmount(), gross, halfNet);
}

RegistrationTax TaxOfRegistration(const DocRecord& doc, CAmount before, CAmount gross,
                                  bool halfNet) {
  const RateFigures part = RateFigures::PartInPln(doc, before, gross);
  RegistrationTax t{part.TaxedNetTotal(), part.VatTotal()};
  if (vatreg::docview::IsHalfDeductedVat(doc)) {
    t.vat.HalveRounded();
    if (halfNet) t.net.HalveRounded();
  }
  return t;
}

CAmount ProportionShare(CAmount amount, CRatio proportion) {
  return MulAmountByRatio(amount, proportion).Round(2);
}

bool Art89bCorrection::Counts(const DocRecord& doc) {
  return doc.deductVat && (doc.salesRelation == 1 || doc.salesRelation == 3);
}

CAmount Art89bCorrection::Add(const DocRecord& doc, CAmount tax) {
  if (doc.salesRelation == 1) {
    full_ += tax;
  } else {
    shared_ += tax;
    tax = ProportionShare(tax, proportion_);
  }
  rows_ += tax;
  return tax;
}

CAmount Art89bUnpaidTax(const DocRecord& doc, std::span<const DocPayment> payments,
                        PackedDate through, CAmount& unpaid) {
  unpaid = doc.GrossTotal();
  if (!(unpaid > CAmount())) return CAmount();
  for (const DocPayment& p : payments) {
    if (p.date > through) break;
    unpaid -= Paid(p, doc);
  }
  if (!(unpaid > CAmount())) return CAmount();
  return TaxOfRegistration(doc, unpaid).vat;
}

CAmount Art89bPaidTax(const DocRecord& doc, std::span<const DocPayment> payments, PackedDate from,
                      PackedDate to, CAmount& paid) {
  paid = CAmount();
  CAmount remaining = doc.GrossTotal();
  for (const DocPayment& p : payments) {
    if (!(remaining > CAmount())) break;
    const PackedDate date = std::max(p.date, doc.DocDate);
    if (date > to) break;
    const CAmount amount = Paid(p, doc);
    if (date >= from) paid += std::min(amount, remaining);
    remaining -= amount;
  }
  return paid.IsZero() ? CAmount() : TaxOfRegistration(doc, paid).vat;
}

const std::string& Vat7ScannedDocumentIds() {
  // One arm per month index, each on its own index: an OR of the two kept
  // a row set of the matches to drop a document met twice.
  static const std::string sql =
      "SELECT ID FROM Ledger WHERE IVA >= ? AND IVA <= ? UNION ALL SELECT ID FROM Ledger WHERE "
      "VATZD >= ? AND VATZD <= ?";
  return sql;
}

bool ScanVat7Documents(dao::CdbDatabase& db, int year, int firstMonth, int lastMonth, int edition,
                       CRatio proportion, Vat7Corrections& corrections, VatZdList* debtors,
                       DocPaymentsById* payments, Vat7CorrectionDocs* docs) {
  if (year < 2013) return false;
  // The walks choose their rows by the correction months: a month no walk
  // reaches (a text, which sorts after every number) is a damaged value.
  if (debtors)
    CheckUndatedRows(db, {DatedRows::kCorrectionMonths, DatedRows::kUnpaidSaleMonths});
  else
    CheckUndatedRows(db, {DatedRows::kCorrectionMonths});
  DocumentScan scan(db, year, firstMonth, lastMonth, edition, proportion);
  scan.Run(corrections, debtors, docs);
  if (payments) scan.TakePayments(*payments);
  return true;
}

Vat7Boxes ComputeVat7Boxes(const MonthSumsArray& sums, const MonthSettings& settings, int edition,
                           const Vat7Proportion& proportion, bool halfNet,
                           const Vat7Corrections& corrections) {
  Vat7Boxes out;
  auto& r = out.box;
  CAmount fn, ft, on, ot;
  for (int m = sums.firstMonth(); m <= sums.lastMonth(); ++m) {
    const MonthSums& s = sums[m];
    const MonthSettings::Row& t = settings.rows[static_cast<std::size_t>(m - 1)];
    if (!t.not_pv0a) {
      r[0] += s.net_zw;
      r[1] += s.np_odl;
      r[2] += s.art100;
      r[3] += s.net0k;
      r[4] += s.art129;
      r[5] += s.net_super;
      r[6] += s.vat_super;
      r[7] += s.net_obniz;
      r[8] += s.vat_obniz;
      r[9] += s.net_podst;
      r[10] += s.vat_podst;
      r[11] += s.wdt;
      r[12] += s.net0e;
    }
    if (t.pv0b) {
      VatTotalsBlock8 purchases;
      s.GetPurchaseStructure(purchases);
      VatTotalsBlock9 split;
      SplitByPurchaseStructure(s.GetAmount(t.pv2, t.pv1ed), purchases,
                               VatScaleForYearMonth(sums.year(), m), split);
      r[0] += split.amounts[0];
      r[3] += split.amounts[1];
      r[5] += split.amounts[2];
      r[6] += split.amounts[3];
      r[7] += split.amounts[4];
      r[8] += split.amounts[5];
      r[9] += split.amounts[6];
      r[10] += split.amounts[7];
    }
    r[13] += s.due_net_1;
    r[14] += s.due_vat_1;
    r[15] += s.due_net_4;
    r[16] += s.due_vat_4;
    r[17] += s.due_net_2;
    r[18] += s.due_vat_2;
    r[19] += s.art28b_net;
    r[20] += s.art28b_vat;
    r[21] += s.dostawy_art17ust1pkt7lub8;
    r[22] += s.due_net_3;
    r[23] += s.due_vat_3;
    r[24] += s.nabycia_art17ust1pkt7lub8_net;
    r[25] += s.nabycia_art17ust1pkt7lub8_vat;
    r[26] += s.PurchaseNetFull(1, halfNet);
    r[27] += s.pv11_2;
    fn += s.PurchaseNetPartial(1, halfNet);
    ft += s.pv13_2;
    r[28] += s.PurchaseNetFull(0, halfNet);
    r[29] += s.pv11_1;
    on += s.PurchaseNetPartial(0, halfNet);
    ot += s.pv13_1;
    r[vat7box::kArt89aNet] += s.spare1;
    r[vat7box::kArt89aVat] += s.spare2;
    out.split = out.split || s.split;
  }
  // From edition 5 the import of services is declared apart from its part
  // under art. 28b, which the month sums hold within it.
  if (edition >= 5) {
    r[17] -= r[19];
    r[18] -= r[20];
  }
  ft.MulRatio(proportion.ratio).Round(2);
  ot.MulRatio(proportion.ratio).Round(2);
  if (proportion.forNet) {
    fn.MulRatio(proportion.ratio).Round(2);
    on.MulRatio(proportion.ratio).Round(2);
  }
  r[26] += fn;
  r[27] += ft;
  r[28] += on;
  r[29] += ot;
  r[30] += corrections.dueNow;
  r[31] += corrections.paidNow;
  for (CAmount& v : r) v.Round(0);
  return out;
}

int FirstBoxOutOfRange(const Vat7Boxes& boxes) {
  for (std::size_t i = 0; i < boxes.box.size(); ++i)
    if (boxes.box[i].IsNull()) return static_cast<int>(i);
  return -1;
}
