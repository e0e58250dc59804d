/*
 * Reads an invoice with its payments for editing and writes the edited list back.
 * LoadInvoicePayments keeps two copies, stored as read and payments sorted by date.
 * SaveInvoicePayments reads the table again under the write lock, compares it with stored to
 * notice changes made elsewhere, and only then replaces the rows and refreshes the invoice's
 * balance.
 */
#include "invoicing/payments/invoicepayments.h"

#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/model/invoicerow.h"

namespace dao = platform::dao;

namespace {

std::vector<DocPayment> ReadPayments(dao::CdbDatabase& db, std::int32_t invoiceId) {
  std::vector<DocPayment> out;
  dao::CdbRecordset pay = db.OpenRecordset("inv_pay", dao::dbOpenTable, dao::dbReadOnly);
  pay.SetIndex("inv");
  pay.Seek(">=", {dao::Variant(invoiceId)});
  for (; !pay.GetNoMatch() && !pay.GetEOF(); pay.MoveNext()) {
    std::int32_t id = 0;
    ReadFieldAsLong(pay, "inv_id", &id);
    // The seek may stop at a later invoice's rows when this one has none; the result is then
    // empty.
    if (id != invoiceId) break;
    out.push_back(ReadInvoicePaymentRow(pay));
  }
  return out;
}

}  // namespace

DocPayment ReadInvoicePaymentRow(dao::CdbRecordset& row) {
  DocPayment p;
  CDate date;
  GetDateField(row, "pay_date", date);
  p.date = date.ToPacked();
  GetAmountField(row, "pay_amt", p.amount);
  ReadFieldString(row, "cy_code", &p.currency);
  ReadFieldAsLong(row, "xrate1", &p.rate1);
  ReadFieldAsLong(row, "xrate2", &p.rate2);
  ReadFieldByte(row, "method", &p.method);
  return p;
}

CAmount InvoicePayments::ValueOf(const DocPayment& payment) const { return payment.ToPln(currency, rate); }

// With an amount of 100.00 and payments worth 70.00 and 50.00 the result is -20.00, so an overpaid
// invoice shows as negative.
CAmount InvoicePayments::Remaining() const {
  CAmount rest = amount;
  for (const DocPayment& p : payments) rest -= ValueOf(p);
  return rest;
}

bool LoadInvoicePayments(dao::CdbDatabase& db, std::int32_t invoiceId, InvoicePayments& out) {
  // Clears what an earlier load left, so after a failure the caller does not see a mix of two
  // invoices.
  out = InvoicePayments();
  out.invoiceId = invoiceId;
  try {
    dao::CdbRecordset inv = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    inv.SetIndex("PrimaryKey");
    inv.Seek("=", {dao::Variant(invoiceId)});
    // Thrown here so that the handler below reports a missing invoice like a database error.
    if (inv.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    CAmount docAmt, corrAmt;
    GetAmountField(inv, "DocAmt", docAmt);
    GetAmountField(inv, "CorrAmt", corrAmt);
    GetDateField(inv, "DocDate", out.issueDate);
    const CurrencyRate currency = ReadStoredCurrency(inv);
    out.currency = currency.Code();
    out.rate = currency.Encode();
    out.amount = docAmt + corrAmt;
    out.stored = ReadPayments(db, invoiceId);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // stored keeps the table's reading order because SaveInvoicePayments compares it with a fresh
  // read element by element; a sorted copy could look like a change.
  out.payments = out.stored;
  std::stable_sort(out.payments.begin(), out.payments.end(),
                   [](const DocPayment& a, const DocPayment& b) { return a.date < b.date; });
  return true;
}

bool CanAddInvoicePayment(const InvoicePayments& payments) {
  if (static_cast<int>(payments.payments.size()) < InvoicePayments::kMaxNewEntries) return true;
  MsgBox(FormatStringId(65314, {std::to_string(InvoicePayments::kMaxNewEntries)}), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

PaymentsSaveResult SaveInvoicePayments(dao::CdbDatabase& db, InvoicePayments& p) {
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    db.LockForWriting();
    if (ReadPayments(db, p.invoiceId) != p.stored) {
      engine.Rollback();
      begun = false;
      MsgBox("Wpłaty za tę fakturę zmieniono w międzyczasie. Lista zostanie odczytana ponownie.",
             MB_OK | MB_ICONEXCLAMATION);
      // Read into a separate object, so the edited list survives if the reading fails; the result
      // is kChangedElsewhere either way.
      InvoicePayments fresh;
      if (LoadInvoicePayments(db, p.invoiceId, fresh)) p = std::move(fresh);
      return PaymentsSaveResult::kChangedElsewhere;
    }
    // Rows are replaced wholesale rather than matched, which also covers deleted and edited
    // payments; a database error later in the block brings the old ones back through the rollback.
    db.Execute("DELETE FROM inv_pay WHERE inv_id = ?", dao::dbFailOnError, {dao::Variant(p.invoiceId)});
    dao::CdbRecordset pay = db.OpenRecordset("inv_pay", dao::dbOpenTable);
    for (const DocPayment& x : p.payments) {
      pay.AddNew();
      SetFieldLong(pay, "inv_id", p.invoiceId);
      const CDate date(x.date);
      WriteFieldDate(pay, "pay_date", &date);
      WriteFieldAmount(pay, "pay_amt", &x.amount);
      SetFieldString(pay, "cy_code", x.currency);
      SetFieldLong(pay, "xrate1", x.rate1);
      SetFieldLong(pay, "xrate2", x.rate2);
      SetFieldByte(pay, "method", x.method);
      pay.Update();
    }
    dao::CdbRecordset inv = db.OpenRecordset("Invoice", dao::dbOpenTable);
    inv.SetIndex("PrimaryKey");
    inv.Seek("=", {dao::Variant(p.invoiceId)});
    if (inv.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    inv.Edit();
    // The balance is refreshed after the new rows are written and before the commit, so both take
    // effect together.
    UpdateInvoiceBalance(db, inv);
    inv.Update();
    engine.CommitTrans();
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowDaoError(e);
    return PaymentsSaveResult::kFailed;
  }
  // Set after the commit, so a failed save keeps the basis for the next comparison.
  p.stored = p.payments;
  return PaymentsSaveResult::kSaved;
}
