/*
 * Gathers a contractor's open invoices and payments on account for the payment wizard, then writes
 * the wizard's decisions to the database. Collect fills the lists, with open amounts in the
 * invoice's currency and earlier payments converted to it. WriteContractorPayment works in one
 * transaction on payonact, inv_pay and Invoice. RecordContractorPayment passes one data object
 * through the wizard and on to the writes.
 */
#include "invoicing/payments/contractorpayments.h"

#include "bank/currency/conversions.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/model/invoicerow.h"

namespace dao = platform::dao;

bool PAY4INVS::Collect() {
  WaitCursorScope wait;
  ClearLists();
  try {
    dao::CdbRecordset inv = db_.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    inv.SetIndex("Bal2");
    dao::CdbRecordset pay = db_.OpenRecordset("inv_pay", dao::dbOpenTable, dao::dbReadOnly);
    pay.SetIndex("inv");
    // The buyer's invoices under its key, then those stored before under its
    // number alone that are its own (their country and number tell).
    const std::string older = OlderContractorId();
    for (const std::string* key :
         std::initializer_list<const std::string*>{&contractorId, &older}) {
      // Compares addresses, not texts: the contractor's own key is searched even when empty, while
      // an empty older key ends the loop.
      if (key == &older && older.empty()) break;
      // Settled rows of a key sort before its unsettled ones in this index, so the search starts
      // at the first unsettled invoice.
      inv.Seek(">=", {TextToVariantOrNull(*key), dao::Variant(false)});
      for (; !inv.GetNoMatch() && !inv.GetEOF(); inv.MoveNext()) {
        std::string vatn;
        ReadFieldString(inv, "VATN", &vatn);
        // The seek lands on a greater key when this one has no such rows, so the key is checked on
        // the first row too.
        if (vatn != *key) break;
        if (key == &older) {
          std::string country, nip;
          ReadFieldString(inv, "country", &country);
          ReadFieldString(inv, "NIP", &nip);
          if (!IsPartyUnderOlderKey(country, nip, contractorId)) continue;
        }
        ReceiptItem item;
        ReadFieldAsLong(inv, "ID", &item.id);
        std::int32_t number = 0;
        std::string suffix, series, name;
        ReadFieldAsLong(inv, "No", &number);
        ReadFieldString(inv, "NoSuffix", &suffix);
        ReadFieldString(inv, "series", &series);
        ReadFieldString(inv, "Name", &name);
        // The last invoice read decides the name, even one that turns out to be paid.
        if (!contractorId.empty()) contractorName = name;
        item.number = std::to_string(number) + AppendSlashPart(suffix, series);
        CDate date;
        GetDateField(inv, "DocDate", date);
        item.date = date.ToPacked();
        CAmount docAmt, corrAmt;
        GetAmountField(inv, "DocAmt", docAmt);
        GetAmountField(inv, "CorrAmt", corrAmt);
        const CurrencyRate currency = ReadStoredCurrency(inv);
        item.currency = currency.Code();
        item.rate = currency.Encode();
        item.amount = docAmt + corrAmt;
        CAmount paid;
        pay.Seek(">=", {dao::Variant(item.id)});
        for (; !pay.GetNoMatch() && !pay.GetEOF(); pay.MoveNext()) {
          std::int32_t invId = 0, rate1 = 0;
          ReadFieldAsLong(pay, "inv_id", &invId);
          if (invId != item.id) break;
          CAmount amount;
          std::string code;
          GetAmountField(pay, "pay_amt", amount);
          ReadFieldString(pay, "cy_code", &code);
          ReadFieldAsLong(pay, "xrate1", &rate1);
          // Payments may be in other currencies; each is brought to the invoice's currency at its
          // own xrate1 before summing.
          paid += ConvertAmountBetweenCurrencies(amount, code, rate1, item.currency, item.rate);
        }
        item.open = item.amount - paid;
        item.paymentRate = 0;
        // An invoice for 100.00 with payments of 60.00 and 40.00 has nothing open and is left out,
        // as is one with a negative amount and no payments.
        if (paid < item.amount) items.push_back(std::move(item));
      }
    }
    dao::CdbRecordset acct = db_.OpenRecordset("payonact", dao::dbOpenTable, dao::dbReadOnly);
    acct.SetIndex("main");
    // Its payments on account likewise; they carry no country, so those
    // under the older key only where that key is no other party's.
    const std::string olderOnAccount = OlderIdWithoutCountry();
    for (const std::string* key :
         std::initializer_list<const std::string*>{&contractorId, &olderOnAccount}) {
      if (key == &olderOnAccount && olderOnAccount.empty()) break;
      acct.Seek(">=", {dao::Variant(std::uint8_t{1}), dao::Variant(*key)});
      for (; !acct.GetNoMatch() && !acct.GetEOF(); acct.MoveNext()) {
        std::uint8_t way = 0;
        std::string vatn;
        ReadFieldByte(acct, "way", &way);
        ReadFieldString(acct, "VATN", &vatn);
        if (way != 1 || vatn != *key) break;
        OnAccountPayment p;
        CDate date;
        GetDateField(acct, "pay_date", date);
        p.date = date.ToPacked();
        GetAmountField(acct, "pay_amt", p.amount);
        ReadFieldString(acct, "cy_code", &p.currency);
        ReadFieldAsLong(acct, "xrate2", &p.rate);
        ReadFieldByte(acct, "method", &p.method);
        // Keeps the key the row was found under, which may be the older one and differ from
        // contractorId.
        p.vatId = vatn;
        onAccount.push_back(std::move(p));
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool WriteContractorPayment(dao::CdbDatabase& db, const CReceiptData& data) {
  WaitCursorScope wait;
  dao::CdbDBEngine& engine = GetDbEngine();
  // Tells the handler whether a transaction is open, so that a failed BeginTrans is not followed
  // by a rollback.
  bool begun = false;
  const CDate date(data.date);
  try {
    engine.BeginTrans();
    begun = true;
    db.LockForWriting();
    dao::CdbRecordset acct = db.OpenRecordset("payonact", dao::dbOpenTable);
    acct.SetIndex("main");
    if (!data.newPayment) {
      bool found = false;
      acct.Seek("=", {dao::Variant(std::uint8_t{1}), dao::Variant(data.PickedOnAccountId()),
                      dao::Variant::Date(date.ToOleDateValue())});
      // Way, key and date need not single out a payment, so amount, currency, rate and method are
      // compared as well. Of identical rows one is deleted.
      for (; !acct.GetNoMatch() && !acct.GetEOF(); acct.MoveNext()) {
        std::uint8_t way = 0, method = 0;
        std::string vatn, code;
        CDate at;
        CAmount amount;
        std::int32_t rate = 0;
        ReadFieldByte(acct, "way", &way);
        ReadFieldString(acct, "VATN", &vatn);
        GetDateField(acct, "pay_date", at);
        if (way != 1 || vatn != data.PickedOnAccountId() || at != date) break;
        GetAmountField(acct, "pay_amt", amount);
        ReadFieldString(acct, "cy_code", &code);
        ReadFieldAsLong(acct, "xrate2", &rate);
        ReadFieldByte(acct, "method", &method);
        if (amount == data.amount && code == data.currency && rate == data.rate && method == data.method) {
          acct.Delete();
          found = true;
          break;
        }
      }
      // The picked payment is gone, for instance used meanwhile at another workstation; nothing
      // has been written yet, so the rollback just ends the transaction.
      if (!found) {
        engine.Rollback();
        begun = false;
        MsgBox("Nie znaleziono wskazanej wpłaty \"na konto\"", MB_OK);
        return false;
      }
    }
    CAmount rest = data.remainder;
    dao::CdbRecordset inv = db.OpenRecordset("Invoice", dao::dbOpenTable);
    inv.SetIndex("PrimaryKey");
    dao::CdbRecordset pay = db.OpenRecordset("inv_pay", dao::dbOpenTable);
    pay.SetIndex("inv");
    for (const ReceiptItem& item : data.items) {
      if (item.allocated.IsZero()) continue;
      inv.Seek("=", {dao::Variant(item.id)});
      if (inv.GetNoMatch()) {
        // The share is in the payment's currency, like rest: a remainder of 20.00 and a missing
        // invoice's 80.00 give 100.00 on account.
        rest += item.allocatedInPayment;
        continue;
      }
      pay.AddNew();
      SetFieldLong(pay, "inv_id", item.id);
      WriteFieldDate(pay, "pay_date", &date);
      WriteFieldAmount(pay, "pay_amt", &item.allocatedInPayment);
      SetFieldString(pay, "cy_code", data.currency);
      // xrate1 is the item's conversion rate, xrate2 the payment's own; Collect later reads xrate1
      // to value the payment.
      SetFieldLong(pay, "xrate1", item.paymentRate);
      SetFieldLong(pay, "xrate2", data.rate);
      SetFieldByte(pay, "method", data.method);
      pay.Update();
      inv.Edit();
      // Comes after pay.Update, so the new payment is already stored when the balance is
      // refreshed, and between the invoice's Edit and Update.
      UpdateInvoiceBalance(inv, pay);
      inv.Update();
    }
    // A payment of 100.00 picked from the account with 60.00 allocated was deleted whole above;
    // the 40.00 left returns here as a new row under contractorId, even if the old row had the
    // older key.
    if (!rest.IsZero()) {
      acct.AddNew();
      SetFieldByte(acct, "way", 1);
      SetFieldString(acct, "VATN", data.contractorId);
      WriteFieldDate(acct, "pay_date", &date);
      WriteFieldAmount(acct, "pay_amt", &rest);
      SetFieldString(acct, "cy_code", data.currency);
      SetFieldLong(acct, "xrate2", data.rate);
      SetFieldByte(acct, "method", data.method);
      acct.Update();
    }
    engine.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowDaoError(e);
    return false;
  }
}

bool RecordContractorPayment(dao::CdbDatabase& db, std::int32_t firmId) {
  PAY4INVS data(firmId, db);
  if (RunPaymentWizard(data) == IDCANCEL) return false;
  return WriteContractorPayment(db, data);
}
