/*
 * Walks one series of the Invoice table by issue date and turns the invoices booked in one month
 * into document records with their payments. Open positions the cursors, Next is called until it
 * returns false, and Close drops them. Next drives Produce, which judges a row, skips it, fills
 * the record or ends the walk. Three recordsets share the work: byDate_ leads, byId_ looks up the
 * invoice a correction applies to, and payments_ follows the current invoice. Issue dates bound
 * the walk, but the booking date worked out for each row decides whether it belongs to the month.
 */
#include "invoicing/window/exportsource.h"

#include "bank/currency/currencyrate.h"
#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/correction.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/orderadvances.h"
#include "invoicing/model/vatrates.h"
#include "invoicing/payments/invoicepayments.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

// Puts a date on the same scale as bookMonth_, for the test in Produce.
int MonthIndexOfDate(PackedDate d) {
  MonthIndex m;
  return m.SetFromPackedDate(d);
}

}  // namespace

// Works on whole segments: 201-1-5 and 201-1-7 give 201-1, 201-1 and 201-12 give 201, and 201 and
// 202 share nothing, so the result is empty.
std::string CommonAccountPrefix(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  if (n == a.size() && n == b.size()) return a;
  // Cut back to a segment boundary: the shorter one ending where the other
  // has its "-", else the last "-" before the difference.
  if ((n == a.size() && n < b.size() && b[n] == '-') || (n == b.size() && n < a.size() && a[n] == '-'))
    return a.substr(0, n);
  // The search covers only the common part, so a dash after the difference cannot count.
  const std::size_t dash = a.substr(0, n).rfind('-');
  return dash == std::string::npos ? std::string() : a.substr(0, dash);
}

CInvoiceSrc::CInvoiceSrc(dao::CdbDatabase& db, int documentKind, std::uint8_t documentFlag, std::string series,
                         PackedDate first, PackedDate last, std::uint16_t bookMonth)
    : db_(db),
      kind_(documentKind),
      flag_(documentFlag),
      series_(std::move(series)),
      first_(first),
      last_(last),
      bookMonth_(bookMonth) {}

// Returns 1 when no row lies at or after the starting key, else 0. A 0 does not promise a
// document, since the row found may belong to a later series or another month.
int CInvoiceSrc::Open() {
  byDate_ = db_.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
  byDate_.SetIndex("DateNr");
  byId_ = db_.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
  byId_.SetIndex("PrimaryKey");
  payments_ = db_.OpenRecordset("inv_pay", dao::dbOpenTable, dao::dbReadOnly);
  payments_.SetIndex("inv");
  byDate_.Seek(">=", {dao::Variant(series_), dao::Variant::Date(CDate(first_).ToOleDateValue())});
  end_ = byDate_.GetNoMatch();
  return end_ ? 1 : 0;
}

void CInvoiceSrc::Close() {
  byDate_ = {};
  byId_ = {};
  payments_ = {};
}

// The cursor moves on before a produced document is returned, so the following call starts at the
// next row. Once end_ is set, further calls return false without reading.
bool CInvoiceSrc::Next(DocRecord& document, std::vector<DocPayment>& payments) {
  while (!end_ && !byDate_.GetEOF()) {
    bool stop = false;
    const bool produced = Produce(document, payments, stop);
    if (stop) {
      end_ = true;
      return false;
    }
    byDate_.MoveNext();
    if (produced) return true;
  }
  end_ = true;
  return false;
}

// Has three outcomes: true for a filled document, false for a row to skip, and false with stop set
// to end the walk. It never moves byDate_, which is left to Next.
bool CInvoiceSrc::Produce(DocRecord& doc, std::vector<DocPayment>& payments, bool& stop) {
  payments.clear();
  dao::CdbRecordset& rs = byDate_;
  std::string series;
  CDate issue, ship;
  ReadFieldString(rs, "series", &series);
  GetDateField(rs, "DocDate", issue);
  // Relies on the index order of series, then date: past last_ or in a later series, no further
  // row can qualify.
  if (series > series_ || (series == series_ && CDate(last_) < issue)) {
    stop = true;
    return false;
  }
  std::int16_t type = 0;
  ReadFieldAsShort(rs, "Type", &type);
  if (type == -1) return false;
  std::uint8_t typex = 0;
  ReadFieldByte(rs, "typex", &typex);
  GetDateField(rs, "ShipDate", ship);
  PackedDate event = InvoiceEventDate(type, issue.ToPacked(), ship.ToPacked());
  // The tax point of the supply, whose law applies (for a correction, of
  // the supply it corrects; byId_ stays on that invoice for the
  // correction's figures below).
  PackedDate supply = SupplyTaxPoint(type, issue.ToPacked(), ship.ToPacked());
  std::int16_t options = 0;
  ReadFieldAsShort(rs, "spare2", &options);
  std::int32_t applyTo = 0;
  if (type == 2 || type == 3) {
    std::uint8_t correctionType = 0;
    ReadFieldByte(rs, "TypKorekty", &correctionType);
    ReadFieldAsLong(rs, "ApplyToID", &applyTo);
    byId_.Seek("=", {dao::Variant(applyTo)});
    // A correction whose invoice cannot be found is skipped, and the walk goes on.
    if (byId_.GetNoMatch()) return false;
    std::int16_t baseType = 0;
    CDate baseIssue, baseShip;
    ReadFieldAsShort(byId_, "Type", &baseType);
    GetDateField(byId_, "DocDate", baseIssue);
    GetDateField(byId_, "ShipDate", baseShip);
    const PackedDate sale = InvoiceEventDate(baseType, baseIssue.ToPacked(), baseShip.ToPacked());
    supply = SupplyTaxPoint(baseType, baseIssue.ToPacked(), baseShip.ToPacked());
    // A raising correction whose cause existed at the sale is booked with
    // the sale it corrects (art. 29a ust. 17 of the VAT act).
    if (correctionType == 1) event = sale;
  }
  // A domestic reverse-charge supply, and any correction of one, is booked
  // at its tax point: its base without tax is declared there (P_31, VAT-27)
  // and has no place in a period after October 2019, however late the
  // invoice came.
  if (options & 0x10) {
    std::string country, nip;
    ReadFieldString(rs, "country", &country);
    ReadFieldString(rs, "NIP", &nip);
    // Comes after the correction block because supply must already be that of the corrected
    // invoice, and because it overrides the sale date a raising correction may have set.
    if (ReverseChargeKindOf(supply, country, nip) == ReverseChargeKind::kDomestic) event = supply;
  }
  // The document is filled only past this test, so rows of other months cost no line parsing. An
  // invoice issued in one month can thus be booked in another.
  if (MonthIndexOfDate(event) != bookMonth_) return false;

  ClipInvoice row;
  const std::int16_t spare2 = ReadInvoiceColumns(rs, row);
  doc.Init(kind_, event, flag_);
  // The reference is taken only when time_done is set.
  if (!rs.FieldValue("time_done").IsNull()) ReadFieldString(rs, "ref", &doc.ref);
  doc.InvDate = issue.ToPacked();
  // Number 12 with suffix a in series FV becomes 12a/FV, cut to 36 characters.
  std::string number = std::to_string(row.number) + row.suffix;
  if (!series.empty()) number += "/" + series;
  doc.SetNumber(number.substr(0, 36));
  doc.SetContractorNip(BuyerVatNumber(row.country, row.nip));
  doc.SetContractorName(row.name);
  doc.SetContractorAddress(row.address);

  CorrectionTotals totals;
  std::vector<InvLine> lines;
  CurrencyRate currency;
  std::uint8_t rateSet = 0;
  bool grossPricing = false;
  std::uint8_t marginKind = 0;
  bool reverseCharge = false;
  // Both branches fill the same set of variables (lines, totals, currency, rate set and pricing
  // flags), so the code after them need not know which one ran.
  if (type == 2 || type == 3) {
    doc.AgeDate = issue.ToPacked();
    CorrectionDoc corr;
    corr.applyToId = applyTo;
    ClipInvoice base;
    // byId_ still stands on the corrected invoice. Currency, gross pricing and rate set come from
    // it, while the margin and reverse-charge options come from the correction's own row.
    const std::int16_t baseSpare2 = ReadInvoiceColumns(byId_, base);
    corr.type = type;
    corr.typex = typex;
    corr.currency = base.currency;
    corr.grossPricing = base.grossPricing;
    corr.taxByItem = row.taxByItem;
    corr.marginKind = MarginKindOfOption(static_cast<std::uint8_t>(spare2 & 0xFF));
    corr.reverseCharge = (spare2 & 0x10) ? 1 : 0;
    if (!RateSetOfRow(baseSpare2, base.issueDate, corr.rateSet)) {
      stop = true;
      return false;
    }
    if (corr.marginKind) ReadFieldString(byId_, "dok_nab", &doc.RD);
    CAmount p15zk, amount;
    GetAmountField(rs, "P_15ZK", p15zk);
    GetAmountField(rs, "DocAmt", amount);
    corr.p15zk = p15zk;
    // DocAmt of a correction is the difference: 1000 before and -200 give 800 after.
    corr.afterAmount = p15zk + amount;
    corr.amount = amount;
    InvLineBlock block;
    // Corrected lines are read from the record of the original invoice, where the correction is
    // found by its issue date and number. If it is not found, lines and totals stay empty.
    block.ReadFromRecord(byId_);
    const int index = block.FindCorrection(issue.ToPacked(), row.number);
    if (index >= 0) {
      LinePtrArray before, after;
      block.LinesAfterCorrections(index, before);
      block.CorrectionLinesAt(index, after);
      // Lines are paired by slot. A slot with no corrected line keeps its earlier content on both
      // sides, so it counts as unchanged.
      for (int s = 0; s < before.Size(); ++s) {
        const InvLine* b = before.At(s);
        if (!b) continue;
        if (WarnUnknownVatRate(b->rateCode)) {
          stop = true;
          return false;
        }
        CorrItem item;
        item.before = item.after = *b;
        if (const InvLine* a = after.At(s)) {
          item.after = *a;
          item.changed = CorrectionChangedFlags(*b, *a, corr.marginKind != 0);
        }
        corr.items.push_back(item);
        // The account and GTU groups below are therefore taken from the lines as they stood before
        // this correction.
        lines.push_back(*b);
      }
      totals = corr.ComputeTotals();
    }
    currency = corr.currency;
    rateSet = corr.rateSet;
    grossPricing = corr.grossPricing;
    marginKind = corr.marginKind;
    reverseCharge = corr.reverseCharge;
  } else {
    doc.AgeDate = row.dueDate.ToPacked();
    if (!RateSetOfRow(spare2, issue, rateSet)) {
      stop = true;
      return false;
    }
    row.rateSet = rateSet;
    if (row.marginKind) doc.RD = row.purchaseDoc;
    doc.proc = row.proc;
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray parsed;
    block.GetLines(parsed);
    for (int s = 0; s < parsed.Size(); ++s)
      if (const InvLine* l = parsed.At(s)) {
        if (WarnUnknownVatRate(l->rateCode)) {
          stop = true;
          return false;
        }
        lines.push_back(*l);
      }
    // The rate set, the lines and, for a settlement, the advances must be in the row before
    // ComputeTotals uses it.
    row.lines = lines;
    if (type == 0 && typex == 2 && !ReadAdvanceRows(db_, row)) {
      stop = true;
      return false;
    }
    CAmount gross, net, art100;
    RateSummary rows;
    row.ComputeTotals(VatRatesOfSet(rateSet), gross, net, rows, art100);
    totals.receivable = gross;
    totals.rows = rows;
    totals.art100 = art100;
    // For an advance or a settlement the amount due replaces the gross total just computed.
    if (row.IsAdvanceOrSettlement()) totals.receivable = row.advanceAmount;
    currency = row.currency;
    grossPricing = row.grossPricing;
    marginKind = row.marginKind;
    reverseCharge = row.reverseCharge;
  }

  // The account all lines share, and the GTU groups.
  bool firstLine = true;
  std::string account;
  std::int32_t gtu = 0;
  for (const InvLine& l : lines) {
    // The flag is needed because an empty account also means that nothing is shared: starting from
    // an empty string would keep the result empty.
    account = firstLine ? l.Account() : CommonAccountPrefix(account, l.Account());
    firstLine = false;
    // Group n sets bit n-1, so group 7 adds 64. Groups outside 1 to 13 are ignored, as are advance
    // invoices.
    if (l.gtu >= 1 && l.gtu <= 13 && !(type == 0 && typex == 1)) gtu |= 1 << (l.gtu - 1);
  }
  doc.SetAccount(account.substr(0, 10));
  doc.GTU = gtu;

  if ((type == 0 || type == 1) && !row.paid) {
    doc.hasPayments = 1;
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "ID", &id);
    // The seek lands on the first payment of this invoice or a later one, so the loop compares
    // inv_id and stops when it changes. At most 256 payments are taken; with none, hasPayments is
    // still 1.
    payments_.Seek(">=", {dao::Variant(id)});
    for (; !payments_.GetNoMatch() && !payments_.GetEOF() && payments.size() < 256; payments_.MoveNext()) {
      std::int32_t invId = 0;
      ReadFieldAsLong(payments_, "inv_id", &invId);
      if (invId != id) break;
      payments.push_back(ReadInvoicePaymentRow(payments_));
    }
  }
  const bool bill = (type == 1 || type == 3) && typex == 1;
  if (row.docType == 1 && !(type == 1 && typex == 1 && !reverseCharge)) doc.jpkDocType = 1;
  if (const std::string refusal = InvoiceRateRefusal(row.FullNumber(), currency); !refusal.empty()) {
    // Its amounts would go to the registers as złoty.
    MsgBox(refusal, MB_OK | MB_ICONSTOP);
    stop = true;
    return false;
  }
  if (currency.Code() != "PLN") {
    doc.cy_date = issue.ToPacked();
    doc.cy_code = currency.Code();
    doc.xrate = currency.Encode();
  }
  // A bill goes to the book but never to the VAT register. Other documents are judged for each
  // separately, and an advance invoice can reach only the VAT register.
  if (bill) {
    doc.inBook = 1;
    doc.bookAmount = row.IsAdvanceOrSettlement() ? row.advanceAmount : (type == 3 ? totals.receivable : row.total);
    doc.inVat = 0;
  } else {
    const bool advance = type == 0 && typex == 1;
    if (!totals.receivable.IsZero() && !advance) {
      doc.inBook = 1;
      doc.bookAmount = totals.receivable;
    }
    bool anyRate = false;
    // Rows are tested one by one, not summed, so 100 in one rate and -100 in another still count.
    for (const RateRow& r : totals.rows) anyRate |= !r.value.IsZero() || !r.vat.IsZero();
    doc.inVat = anyRate ? 1 : 0;
    if (anyRate) {
      // Stored one higher than the internal index: set 0 is written as 1.
      doc.vatRateSet = static_cast<std::uint8_t>(rateSet + 1);
      RateSummary rows = totals.rows;
      // Without reverse charge the value is a filler, and each test of it below also checks
      // reverseCharge.
      const ReverseChargeKind charge = reverseCharge
                                           ? ReverseChargeKindOf(supply, row.country, row.nip)
                                           : ReverseChargeKind::kDomestic;
      if (reverseCharge && charge == ReverseChargeKind::kNone) {
        MsgBox("Dokument nr " + doc.GetNumber() + " z dnia " + FormatPackedDate(doc.InvDate) +
                   ": " + kNoDomesticReverseChargeText,
               MB_OK | MB_ICONSTOP);
        stop = true;
        return false;
      }
      if (reverseCharge && charge == ReverseChargeKind::kDomestic) {
        doc.vatDueKind = 3;
      } else if (reverseCharge) {
        // Not subject to the tax in the country: its value, without tax, is
        // the supply outside the country.
        for (const int at : {0, 4, 6, 8}) {
          // With 1000 in row 0 and nothing else, netNotSubject becomes 1000 and netBasic 0. The
          // values must move before the fields are filled below.
          rows[9].value += rows[at].value;
          rows[at].value = CAmount();
        }
      } else {
        if (marginKind == 1) doc.proc |= 2;
        if (marginKind >= 2) doc.proc |= 4;
        // Gross-priced rows carry tax in their value: 123 with 23 of tax becomes 100 net.
        if (grossPricing)
          for (RateRow& r : rows) r.value -= r.vat;
      }
      doc.netBasic = rows[0].value + rows[4].value + rows[6].value + rows[8].value;
      doc.vatBasic = rows[0].vat + rows[4].vat + rows[6].vat + rows[8].vat;
      doc.netReduced = rows[1].value;
      doc.vatReduced = rows[1].vat;
      doc.netSuperReduced = rows[7].value;
      doc.vatSuperReduced = rows[7].vat;
      doc.netZero = rows[2].value;
      doc.netExempt = rows[3].value;
      doc.netNotSubject = rows[9].value;
      doc.netFarmer = rows[10].value;
      doc.vatFarmer = rows[10].vat;
      doc.netTaxi = rows[11].value;
      doc.vatTaxi = rows[11].vat;
      // Must precede the kArt100 test below, which gives way to this flag.
      if (!reverseCharge && marginKind && !doc.netNotSubject.IsZero()) doc.vatFlags |= vatflag::kNotSubjectNoDeduction;
      if (!doc.netZero.IsZero()) doc.zeroRateKind = BuyerRegion(row.country, BuyerVatNumber(row.country, row.nip));
      // The flag is for the whole amount: 300 out of 500 not subject does not set it.
      if (!totals.art100.IsZero() && totals.art100 == doc.netNotSubject &&
          !(doc.vatFlags & vatflag::kNotSubjectNoDeduction))
        doc.vatFlags |= vatflag::kArt100;
      if (reverseCharge && charge == ReverseChargeKind::kServicesToUnion &&
          !doc.netNotSubject.IsZero())
        doc.vatFlags |= vatflag::kArt100;
    }
  }
  // Bit 0 is cleared for booking dates from 1 July 2021 on, whatever the invoice row carried; the
  // other bits stay.
  if (event >= MakePackedDate(2021, 7, 1)) doc.proc &= ~1;
  return true;
}
