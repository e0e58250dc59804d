#include "documents/payments/pay4docs.h"

#include <algorithm>
#include <memory>

#include "base/app/desktop.h"
#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "documents/record/doccodes.h"
#include "documents/record/docschanged.h"
#include "documents/record/fieldread.h"
#include "documents/rows/bookentries.h"
#include "firms/figurechanges.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

constexpr PackedDate kFirstScannedDay = MakePackedDate(2012, 1, 1);

// Where a document the list cannot read is not taken.
constexpr const char* kPaymentsInto = "rozliczeniu płatności";

CAmount PaidInDocumentCurrency(const DocRecord& r, const std::vector<DocPayment>& payments,
                               PackedDate upTo = 0xFFFFFFFF, bool before = false) {
  CAmount sum;
  for (const DocPayment& p : payments)
    if (before ? p.date < upTo : p.date <= upTo) sum += p.ToPln(r.cy_code, r.xrate);
  return sum;
}

dao::CdbRecordset OpenTable(dao::CdbDatabase& db, const char* name, const char* index) {
  dao::CdbRecordset rs = db.OpenRecordset(name, dao::dbOpenTable);
  rs.SetIndex(index);
  return rs;
}

// Tells the documents left out of the list, the progress window closed
// first; true.
bool Tell(const std::vector<std::string>& unread, std::unique_ptr<StepProgress>& progress) {
  progress.reset();
  if (unread.empty()) return true;
  std::string text;
  for (const std::string& line : unread) text += (text.empty() ? "" : "\n") + line;
  MsgBox(text, MB_ICONEXCLAMATION);
  return true;
}

}  // namespace

bool PAY4DOCS::Collect() {
  ClearLists();
  const int months = MonthIndexFromMonth(GetToday()) - 2012 * 12;
  std::unique_ptr<StepProgress> progress = CreateCancellableProgress();
  progress->SetText("Analiza dokumentów...");
  progress->SetRange(months > 0 ? months : 1);
  std::vector<std::string> unread;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    dao::CdbRecordset ledger = OpenTable(db, "Ledger", "Master");
    dao::CdbRecordset docPay = OpenTable(db, "doc_pay", "PrimaryKey");
    // The documents are chosen by date: one of no date is told as one that
    // does not read.
    try {
      CheckUndatedRows(db, {DatedRows::kDocuments});
    } catch (const dao::CdbException& e) {
      LeaveOut(e, unread);
    }
    ledger.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(kFirstScannedDay))});
    // A document of the contractor keys as its invoices do; one entered
    // before by its number alone without a country (PL811234567) is its
    // too, where that key is no other party's.
    const std::string older = OlderIdWithoutCountry();
    std::uint32_t month = 0;
    bool cancelled = false;
    for (; !ledger.GetNoMatch() && !ledger.GetEOF(); ledger.MoveNext()) {
      DocRecord r;
      bool read = false;
      try {
        read = r.ReadLedgerRow(ledger, true);
        if (!read) ThrowDamagedDocument(db, ledger);
      } catch (const DamagedDocument& d) {
        LeaveOut(DamagedDocumentText(d, kPaymentsInto), unread);
      } catch (const dao::CdbException& e) {
        LeaveOut(e, unread);
      }
      if (!read) continue;
      if ((r.DocDate >> 8) != month) {
        // Stopped by the user: the documents found so far are offered.
        if (progress->Cancelled()) {
          cancelled = true;
          break;
        }
        month = r.DocDate >> 8;
        progress->SetPos(PackedYear(r.DocDate) * 12 + PackedMonth(r.DocDate) - 1 - 2012 * 12);
      }
      if (!r.hasPayments) continue;
      const std::string key = MakeVatIdWithPrefix(r.GetVatIdKey());
      if (key != contractorId && (older.empty() || key != older)) continue;
      if (contractorName.empty() && !contractorId.empty()) contractorName = r.GetContractorName();
      CAmount a = r.GetBookAmount();
      if (a.IsZero()) continue;
      const bool sale = r.group == 1;
      if ((a > CAmount()) != (way == 1 ? sale : !sale)) continue;
      std::vector<DocPayment> payments;
      try {
        ReadDocPayments(docPay, r.ID, payments);
      } catch (const dao::CdbException& e) {
        LeaveOut(e, unread);  // a payment of no amount: the document is not offered
        continue;
      }
      CAmount paid = PaidInDocumentCurrency(r, payments);
      if (a.IsNegative()) {
        a = -a;
        paid = -paid;
      }
      if (!(paid < a)) continue;
      ReceiptItem item;
      item.id = r.ID;
      item.number = r.GetNumber();
      item.date = r.cy_date ? r.cy_date : r.DocDate;
      item.currency = r.cy_code;
      item.rate = r.xrate;
      item.amount = a;
      item.open = a - paid;
      items.push_back(std::move(item));
    }
    if (cancelled) return Tell(unread, progress);
    dao::CdbRecordset onAcct = OpenTable(db, "payonact", "main");
    for (const std::string* id : std::initializer_list<const std::string*>{&contractorId, &older}) {
      if (id == &older && older.empty()) break;
      onAcct.Seek(">=",
                  {dao::Variant::Byte(static_cast<std::uint8_t>(way)), dao::Variant::Text(*id)});
      for (; !onAcct.GetNoMatch() && !onAcct.GetEOF(); onAcct.MoveNext()) {
        if (docfield::Byte(onAcct, "way") != way || docfield::Text(onAcct, "VATN") != *id) break;
        OnAccountPayment p;
        p.date = docfield::Date(onAcct, "pay_date");
        try {
          p.amount = docfield::StoredAmount(onAcct, "pay_amt");
        } catch (const dao::CdbException& e) {
          LeaveOut(e, unread);  // one of no amount is not offered
          continue;
        }
        p.currency = docfield::Text(onAcct, "cy_code");
        p.rate = docfield::Long(onAcct, "xrate2");
        p.method = docfield::Byte(onAcct, "method");
        p.vatId = *id;
        onAccount.push_back(std::move(p));
      }
    }
    return Tell(unread, progress);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void PAY4DOCS::LeaveOut(const std::string& text, std::vector<std::string>& unread) {
  if (told_.insert(text).second) unread.push_back(text);
}

void PAY4DOCS::LeaveOut(const dao::CdbException& e, std::vector<std::string>& unread) {
  // Only a damaged value leaves a document out; another failure ends the list.
  if (e.Number() != dao::err::kDamaged) throw e;
  LeaveOut(FormatDbErrorText(e), unread);
}

bool AddDocumentPayment(DocTables& t, const PaymentFirmContext& firm, PostingSets& sets,
                        DocPayment payment) {
  DocRecord r;
  if (!r.ReadLedgerRow(t.ledger, true)) dao::ThrowDaoError(dao::err::kInvalidArgument, "Ledger");
  if (!r.hasPayments) return true;
  const CAmount a = r.GetBookAmount();
  if (a.IsNegative()) payment.amount = -payment.amount;
  std::vector<DocPayment> payments;
  ReadDocPayments(t.docPay, r.ID, payments);
  if (static_cast<int>(payments.size()) >= kMaxDocPayments) return false;
  const auto at = std::find_if(payments.begin(), payments.end(),
                               [&](const DocPayment& p) { return p.date > payment.date; });
  payments.insert(at, payment);

  // A document paid in full by the end of a bad-debt correction month loses
  // that month.
  if (!a.IsNegative())
    for (std::uint16_t* mark : {&r.IVA, &r.VATZD}) {
      if (!*mark) continue;
      const CMonth m = CMonth::FromMonthIndex(*mark);
      if (!(PaidInDocumentCurrency(r, payments, MakePackedDate(m.year(), m.month(), 31)) < a))
        *mark = 0;
    }

  const PackedDate effective = std::max(payment.date, r.DocDate);
  sets.dirty.AddDate(effective);
  t.ledger.Edit();
  r.WriteLedgerRow(t.ledger, payments, true);
  t.ledger.Update();
  SaveDocPayments(t.docPay, r.ID, payments, true);

  if (r.IsCashPitAllowed() && r.kaso_pit) {
    const PackedDate bookEnd = firm.bookPeriodEnd ? firm.bookPeriodEnd(PackedYear(r.DocDate)) : 0;
    UpdateBookEntries(r, BuildBookEntries(r, firm.endOfActivity, bookEnd, payments), t.pkpir,
                      sets.book, sets.dirty);
  }

  // A sale's payment is taxed on its own day under the cash method, an
  // advance before the delivery too (art. 21 ust. 1 with art. 19a ust. 8).
  const PackedDate taxDay = r.group == 1 ? payment.date : effective;
  if (r.DataVAT && !(taxDay < r.DataVAT)) return true;
  const int kind = firm.vatKind ? firm.vatKind(PackedYear(r.DocDate), PackedMonth(r.DocDate)) : 1;
  const bool cashVat = kind == 3 || kind == 4;
  const CAmount k = payment.ToPln(r.cy_code, r.xrate);
  if (r.group == 1) {
    // An intra-Community supply keeps its general tax point (art. 21 ust. 6),
    // its VAT date; one stored without it (by the rule before) still takes
    // its lines from its payments, so that none goes unreported.
    if (!cashVat || (IsOutsideCashMethod(r) && r.DataVAT)) return true;
    const RegisterLine line{taxDay, k, RegisterLine::kFromPayment};
    sets.dirty.AddDate(taxDay);
    AddSalesLine(t, r, line, sets);
    if (!r.DataVAT) return true;
    t.sr.Seek(">=",
              {dao::Variant::Long(r.ID), dao::Variant::Long(static_cast<std::int32_t>(r.DataVAT))});
    for (; !t.sr.GetNoMatch() && !t.sr.GetEOF(); t.sr.MoveNext()) {
      if (docfield::Long(t.sr, "DocID") != r.ID ||
          docfield::PackedLong(t.sr, "RegDate") != r.DataVAT)
        break;
      if (!(docfield::Byte(t.sr, "Mask") & 1)) continue;
      const CAmount rest = docfield::StoredAmount(t.sr, "RegAmt") - k;
      if (a.IsNegative() ? rest < CAmount() : rest > CAmount()) {
        t.sr.Edit();
        t.sr.SetField("RegAmt", docfield::AmountValue(rest));
        t.sr.Update();
      } else {
        t.sr.Delete();
        sets.sales.Add({static_cast<std::int32_t>(r.DataVAT), r.ord, r.ID}, 0);
      }
      break;
    }
    sets.dirty.AddDate(r.DataVAT);
    return true;
  }
  if (!HasPurchaseMarks(r) || !(cashVat || r.jpkDocType == kJpkMK) || PackedYear(r.DocDate) < 2013)
    return true;
  auto seekLine = [&](PackedDate date) {
    t.inputVat.Seek(
        "=", {dao::Variant::Long(r.ID), dao::Variant::Long(static_cast<std::int32_t>(date))});
    return !t.inputVat.GetNoMatch();
  };
  auto touched = [&](PackedDate date) {
    const std::int32_t marks[3] = {r.RZ, r.RST, r.RZB};
    for (int reg = 0; reg < 3; ++reg)
      if (marks[reg]) sets.purchases.Add(reg, date, r.ID, 0);
    sets.dirty.AddDate(date);
  };
  if (seekLine(effective)) {
    t.inputVat.Edit();
    t.inputVat.SetField("PayAmt",
                        docfield::AmountValue(docfield::StoredAmount(t.inputVat, "PayAmt") + k));
    t.inputVat.Update();
  } else {
    AddPurchaseLine(t, r, {effective, k, RegisterLine::kFromPayment}, sets);
  }
  if (r.DataVAT && seekLine(r.DataVAT)) {
    const CAmount left = a - PaidInDocumentCurrency(r, payments, r.DataVAT, true);
    const CAmount amount = docfield::StoredAmount(t.inputVat, "PayAmt");
    if (a.IsNegative() ? amount < left : amount > left) {
      if (left.IsZero()) {
        t.inputVat.Delete();
        touched(r.DataVAT);
      } else {
        t.inputVat.Edit();
        t.inputVat.SetField("PayAmt", docfield::AmountValue(left));
        t.inputVat.Update();
      }
    }
    sets.dirty.AddDate(r.DataVAT);
  }
  return true;
}

namespace {

// The picked payment on account: its row, found by way, contractor, day and
// every other value; false when it has changed meanwhile.
bool FindPickedPayment(dao::CdbRecordset& rs, const CReceiptData& d) {
  const CDate day(d.date);
  rs.Seek(">=", {dao::Variant::Byte(static_cast<std::uint8_t>(d.way)),
                 dao::Variant::Text(d.PickedOnAccountId()), docfield::DateValue(d.date)});
  for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
    if (docfield::Byte(rs, "way") != d.way || docfield::Text(rs, "VATN") != d.PickedOnAccountId() ||
        docfield::Date(rs, "pay_date") != day.ToPacked())
      return false;
    // One of no amount (left out of the list) is no payment picked.
    if (!rs.FieldValue("pay_amt").IsNull() && docfield::Amount(rs, "pay_amt") == d.amount &&
        docfield::Text(rs, "cy_code") == d.currency && docfield::Long(rs, "xrate2") == d.rate &&
        docfield::Byte(rs, "method") == d.method)
      return true;
  }
  return false;
}

}  // namespace

bool RecordPaymentPass(const CReceiptData& d, const PaymentFirmContext& firm) {
  bool done = false;
  bool anyDocument = false;
  PostingSets sets;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, d.firmId);
    DocTables t;
    t.Open(*ref.GetDatabase());
    dao::CdbRecordset byId = OpenTable(t.db, "Ledger", "ID");

    // Nothing is written when a document cannot take one more payment.
    for (const ReceiptItem& item : d.items) {
      if (!(item.allocated > CAmount())) continue;
      byId.Seek("=", {dao::Variant::Long(item.id)});
      if (byId.GetNoMatch()) continue;
      std::vector<DocPayment> payments;
      ReadDocPayments(t.docPay, item.id, payments);
      if (static_cast<int>(payments.size()) >= kMaxDocPayments) {
        DocRecord r;
        r.ReadLedgerRow(byId, true);
        MsgBox("Dokument " + r.GetNumber() +
                   " ma już 256 płatności - nie można dopisać następnej. Operacja przerwana.",
               MB_ICONEXCLAMATION);
        return false;
      }
    }

    DocTransaction tx;
    // The documents' payments, open amounts, bad-debt marks and cash-method
    // rows are computed from what is read next: under the write lock, so
    // another workstation's payment cannot come between.
    t.db.LockForWriting();
    dao::CdbRecordset onAcct = OpenTable(t.db, "payonact", "main");
    if (d.newPayment) {
      if (!d.remainder.IsZero()) {
        onAcct.AddNew();
        onAcct.SetField("way", dao::Variant::Byte(static_cast<std::uint8_t>(d.way)));
        onAcct.SetField("VATN", dao::Variant::Text(d.contractorId));
        onAcct.SetField("pay_date", docfield::DateValue(d.date));
        onAcct.SetField("pay_amt", docfield::AmountValue(d.remainder));
        onAcct.SetField("cy_code", dao::Variant::Text(d.currency));
        onAcct.SetField("xrate2", dao::Variant::Long(d.rate));
        onAcct.SetField("method", dao::Variant::Byte(d.method));
        onAcct.Update();
      }
    } else if (!FindPickedPayment(onAcct, d)) {
      tx.Rollback();
      MsgBox("Nie znaleziono wskazanej wpłaty \"na konto\". Operacja przerwana.",
             MB_ICONEXCLAMATION);
      return false;
    } else if (d.remainder.IsZero()) {
      onAcct.Delete();
    } else {
      onAcct.Edit();
      onAcct.SetField("pay_amt", docfield::AmountValue(d.remainder));
      onAcct.Update();
    }

    sets.Clear(d.firmId);
    for (const ReceiptItem& item : d.items) {
      if (!(item.allocated > CAmount())) continue;
      byId.Seek("=", {dao::Variant::Long(item.id)});
      if (byId.GetNoMatch()) continue;
      t.ledger.SetBookmark(byId.GetBookmark());
      DocPayment p;
      p.date = d.date;
      p.amount = item.allocatedInPayment;
      p.currency = d.currency;
      p.rate1 = item.paymentRate;
      p.rate2 = d.rate;
      p.method = d.method;
      AddDocumentPayment(t, firm, sets, p);
      anyDocument = true;
    }
    sets.Apply(t);
    tx.Commit();
    done = true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    MsgBox("Nie zmieniono płatności do dokumentów", MB_ICONEXCLAMATION);
  }
  if (done) TellSourceFiguresChanged(true, d.firmId, sets.dirty.months());
  if (anyDocument) BroadcastDocumentsChanged(d.firmId);
  return done;
}

bool LoadPaymentFirmContext(std::int32_t firmId, PaymentFirmContext& context) {
  auto vat = std::make_shared<VatPeriods>();
  auto pit = std::make_shared<PitPeriods>();
  if (!vat->Load(firmId) || !pit->Load(firmId)) return false;
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  context.vatKind = [vat](int year, int month) {
    return vat->Exists() ? static_cast<int>(vat->KindForMonth(year, month)) : 1;
  };
  context.bookPeriodEnd = [pit](int year) { return pit->FirstRyczaltMonth(year); };
  context.endOfActivity = firm.EndDate();
  return true;
}

void RecordDocumentPayments(std::int32_t firmId, int way) {
  PaymentFirmContext context;
  if (!LoadPaymentFirmContext(firmId, context)) return;
  PAY4DOCS data(firmId, way);
  data.date = GetToday().ToPacked();
  while (RunPaymentWizard(data) != IDCANCEL) {
    WaitCursorScope wait;
    RecordPaymentPass(data, context);
  }
}
