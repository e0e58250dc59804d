// The registers into a VAT-7: the month sums of the period, the month
// settings of the sales division, the deduction proportion, and from 2013 the
// scans of documents corrected under art. 89b and of the VAT-ZD invoices.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/app/desktop.h"
#include "base/dates/month.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/docrecord.h"
#include "documents/record/fieldread.h"
#include "documents/sums/monthsums.h"
#include "documents/sums/ratefigures.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"
#include "vatdeclarations/vat7/vat7form.h"
#include "vatrates/deduction/deductionratio.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

// The tax of a document scaled to a part of its gross, in złoty: halved for
// the vehicle modes that deduct half.
CAmount TaxOfPart(const DocRecord& doc, CAmount gross) {
  RateFigures part(doc);
  part.Scale(gross);
  part.ConvertToPln(doc);
  CAmount tax = part.VatTotal();
  if (doc.GetVehicleMode() > 1) tax.HalveRounded();
  return tax;
}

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
// document; a row that cannot be read is skipped.
struct DebtorRows {
  static std::string SelectList() { return LedgerDebtorColumns::SelectList(); }
  explicit DebtorRows(dao::CdbRecordset& rs) : columns(rs) {}
  bool Read(dao::CdbRecordset& rs, DocRecord& doc) const {
    return doc.ReadLedgerDebtor(rs, columns, true);
  }
  LedgerDebtorColumns columns;
};

CAmount Paid(const DocPayment& p, const DocRecord& doc) { return p.ToPln(doc.cy_code, doc.xrate); }

class RegisterScan {
 public:
  RegisterScan(Vat7Form& form, dao::CdbDatabase& db, CRatio proportion)
      : f_(form), p_(proportion), db_(db) {
    MonthIndex mi;
    first_ = mi.Set(f_.year, f_.firstMonth);
    last_ = mi.Set(f_.year, f_.lastMonth);
    firstDay_ = f_.FirstDay();
    lastDay_ = f_.LastDay();
  }

  void Run() {
    LoadPayments();
    CorrectedEarlier();
    if (f_.edition >= 5) DueForCorrection();
    BadDebts();
  }

 private:
  // The payments of every document the walks can reach, read in one pass
  // in the order of doc_pay's primary key instead of a seek per document.
  void LoadPayments() {
    ReadPaymentsOfDocuments(db_, Vat7ScannedDocumentIds(),
                            {dao::Variant::Long(Earliest()), dao::Variant::Long(last_),
                             dao::Variant::Long(first_), dao::Variant::Long(last_)},
                            paymentsOf_);
  }

  // The first correction month the scan of earlier corrections reaches.
  int Earliest() const { return (f_.year - 5) * 12; }

  // Walks Ledger in the order of one of its month indexes (the month, then
  // the row id) from a month while the row's month is within the test,
  // reading each document as Rows reads it, with its payments.
  template <class Rows, class Within, class Visit>
  void Walk(const char* index, int from, Within within, Visit visit) {
    const std::string sql = "SELECT " + Rows::SelectList() + " FROM Ledger WHERE " + index +
                            " >= ? ORDER BY " + index + ", rowid";
    dao::CdbRecordset rs =
        db_.OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbReadOnly, {dao::Variant::Long(from)});
    static const std::vector<DocPayment> kNone;
    const Rows rows(rs);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      DocRecord doc;
      if (!rows.Read(rs, doc)) continue;
      if (!within(doc)) break;
      const auto it = paymentsOf_.find(doc.ID);
      payments_ = it == paymentsOf_.end() ? &kNone : &it->second;
      if (!visit(doc)) break;
    }
  }

  // Payments within the period of documents corrected in an earlier month
  // (art. 89b ust. 4).
  void CorrectedEarlier() {
    CAmount x;
    bool stop = false;
    Walk<FigureRows>(
        "IVA", Earliest(), [this](const DocRecord& d) { return d.IVA < first_; },
        [&](const DocRecord& doc) {
          CAmount remaining = doc.GrossTotal();
          for (const DocPayment& p : *payments_) {
            if (!(remaining > CAmount())) break;
            const PackedDate date = std::max(p.date, doc.DocDate);
            if (date > lastDay_) break;
            const CAmount amount = Paid(p, doc);
            if (date >= firstDay_) {
              if (f_.edition <= 6) {
                f_.art89b4Computed = true;
                stop = true;
                return false;
              }
              const CAmount portion = std::min(amount, remaining);
              const CAmount tax = TaxOfPart(doc, portion);
              if (doc.salesRelation == 1)
                f_.r[31] += tax;
              else
                x += tax;
            }
            remaining -= amount;
          }
          return true;
        });
    if (stop || f_.edition < 7) return;
    f_.r[31] += x.MulRatio(p_).Round(2);
  }

  // Documents whose correction month falls in the period (art. 89b ust. 1).
  void DueForCorrection() {
    CAmount x;
    Walk<FigureRows>(
        "IVA", first_, [this](const DocRecord& d) { return d.IVA <= last_; },
        [&](const DocRecord& doc) {
          CAmount remaining = doc.GrossTotal();
          if (!(remaining > CAmount())) return true;
          for (const DocPayment& p : *payments_) {
            if (p.date > lastDay_) break;
            remaining -= Paid(p, doc);
          }
          if (!(remaining > CAmount())) return true;
          const CAmount tax = TaxOfPart(doc, remaining);
          if (doc.salesRelation == 1)
            f_.r[30] -= tax;
          else
            x += tax;
          return true;
        });
    f_.r[30] -= x.MulRatio(p_).Round(2);
  }

  // Sales invoices unpaid by the 25th of the month after the period.
  void BadDebts() {
    const int nextYear = f_.lastMonth == 12 ? f_.year + 1 : f_.year;
    const int nextMonth = f_.lastMonth == 12 ? 1 : f_.lastMonth + 1;
    const PackedDate deadline = MakePackedDate(nextYear, nextMonth, 25);
    Walk<DebtorRows>(
        "VATZD", first_, [this](const DocRecord& d) { return d.VATZD <= last_; },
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
          f_.zdComputed.push_back(e);
          return true;
        });
  }

  Vat7Form& f_;
  CRatio p_;
  dao::CdbDatabase& db_;
  DocPaymentsById paymentsOf_;
  const std::vector<DocPayment>* payments_ = nullptr;
  int first_ = 0;
  int last_ = 0;
  PackedDate firstDay_ = 0;
  PackedDate lastDay_ = 0;
};

}  // namespace

const std::string& Vat7ScannedDocumentIds() {
  // One arm per month index, each on its own index: an OR of the two kept
  // a row set of the matches to drop a document met twice.
  static const std::string sql =
      "SELECT ID FROM Ledger WHERE IVA >= ? AND IVA <= ? UNION ALL SELECT ID FROM Ledger WHERE "
      "VATZD >= ? AND VATZD <= ?";
  return sql;
}

bool ComputeVat7FromRegisters(Vat7Form& form) {
  form.r.fill(CAmount());
  form.art89b4Computed = false;
  form.splitComputed = false;
  form.zdComputed.clear();
  MonthSumsArray sums(form.firmId, form.year, form.firstMonth, form.lastMonth);
  if (!sums.Compute(true)) return false;
  WaitCursorScope wait;
  MonthSettings settings(form.firmId, form.year, form.firstMonth, form.lastMonth);
  if (!settings.Load()) return false;
  CRatio proportion;
  std::uint8_t purchaseFlag = 0;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, form.firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    proportion = ReadDeductionRatio(db, form.year - 1, &purchaseFlag, 1);
    if (form.year >= 2013) RegisterScan(form, db, proportion).Run();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }

  auto& r = form.r;
  const bool halfNet = GetProgramSettings().halfNetCars != 0;
  CAmount fn, ft, on, ot;
  for (int m = form.firstMonth; m <= form.lastMonth; ++m) {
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
                               VatScaleForYearMonth(form.year, m), split);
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
    r[26] += halfNet ? s.pv10alt_2 : s.pv10_2;
    r[27] += s.pv11_2;
    fn += halfNet ? s.pv12alt_2 : s.pv12_2;
    ft += s.pv13_2;
    r[28] += halfNet ? s.pv10alt_1 : s.pv10_1;
    r[29] += s.pv11_1;
    on += halfNet ? s.pv12alt_1 : s.pv12_1;
    ot += s.pv13_1;
    form.splitComputed = form.splitComputed || s.split;
  }
  if (form.edition >= 5) {
    r[17] -= r[19];
    r[18] -= r[20];
  }
  ft.MulRatio(proportion).Round(2);
  ot.MulRatio(proportion).Round(2);
  if (purchaseFlag) {
    fn.MulRatio(proportion).Round(2);
    on.MulRatio(proportion).Round(2);
  }
  r[26] += fn;
  r[27] += ft;
  r[28] += on;
  r[29] += ot;
  for (CAmount& v : r) v.Round(0);
  return true;
}
