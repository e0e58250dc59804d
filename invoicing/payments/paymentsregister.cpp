/*
 * Builds a report of the payments in a period from two tables: inv_pay, with invoice details
 * looked up in Invoice, and payonact. Both feed one list of RegisterEntry under a common limit;
 * the list is sorted and then turned into report rows. Reading stops once the limit is exceeded,
 * and a message takes the place of the report.
 */
#include "invoicing/payments/paymentsregister.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bank/currency/ratetext.h"
#include "base/amount/amount.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/compose.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

namespace {

struct RegisterEntry {
  PackedDate date = 0;
  std::int32_t number = 0;
  std::string suffix, series, vatn;
  CAmount amount;
  std::string currency;
  std::int32_t rate1 = 0, rate2 = 0;
};

}  // namespace

bool ReportPaymentsInPeriod(std::int32_t firmId, dao::CdbDatabase& db, const CDate& from, const CDate& to) {
  constexpr std::size_t kMaxEntries = 1000;
  std::vector<RegisterEntry> entries;
  bool tooMany = false;
  try {
    dao::CdbRecordset inv = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    inv.SetIndex("PrimaryKey");
    dao::CdbRecordset pay = db.OpenRecordset("inv_pay", dao::dbOpenTable, dao::dbReadOnly);
    pay.SetIndex("dt");
    pay.Seek(">=", {dao::Variant::Date(from.ToOleDateValue())});
    std::int32_t lastId = -1;
    RegisterEntry invoice;
    for (; !pay.GetNoMatch() && !pay.GetEOF(); pay.MoveNext()) {
      CDate date;
      GetDateField(pay, "pay_date", date);
      // The dt index runs by payment date, so the first later date ends the reading.
      if (date > to) break;
      // Checked before adding: exactly 1000 payments still pass, and the next one within the
      // period refuses the report.
      if (entries.size() >= kMaxEntries) {
        tooMany = true;
        break;
      }
      RegisterEntry e;
      std::int32_t id = 0;
      ReadFieldAsLong(pay, "inv_id", &id);
      // Consecutive payments of one invoice reuse the details already read instead of seeking
      // again.
      if (id != lastId) {
        // Cleared first, so a payment whose invoice is missing gets number 0 and no VATN rather
        // than the previous invoice's.
        invoice = {};
        inv.Seek("=", {dao::Variant(id)});
        if (!inv.GetNoMatch()) {
          ReadFieldAsLong(inv, "No", &invoice.number);
          ReadFieldString(inv, "NoSuffix", &invoice.suffix);
          ReadFieldString(inv, "series", &invoice.series);
          ReadFieldString(inv, "VATN", &invoice.vatn);
        }
        lastId = id;
      }
      e = invoice;
      e.date = date.ToPacked();
      GetAmountField(pay, "pay_amt", e.amount);
      ReadFieldString(pay, "cy_code", &e.currency);
      ReadFieldAsLong(pay, "xrate1", &e.rate1);
      ReadFieldAsLong(pay, "xrate2", &e.rate2);
      entries.push_back(std::move(e));
    }
    dao::CdbRecordset acct = db.OpenRecordset("payonact", dao::dbOpenTable, dao::dbReadOnly);
    acct.SetIndex("main");
    acct.Seek(">=", {dao::Variant(std::uint8_t{1})});
    for (; !tooMany && !acct.GetNoMatch() && !acct.GetEOF(); acct.MoveNext()) {
      CDate date;
      GetDateField(acct, "pay_date", date);
      // The key has way and VATN before the date, so dates rise at most within one contractor; a
      // date outside the period is skipped and does not end the loop.
      if (date < from || date > to) continue;
      if (entries.size() >= kMaxEntries) {
        tooMany = true;
        break;
      }
      RegisterEntry e;
      e.date = date.ToPacked();
      ReadFieldString(acct, "VATN", &e.vatn);
      GetAmountField(acct, "pay_amt", e.amount);
      ReadFieldString(acct, "cy_code", &e.currency);
      // No invoice belongs to this payment, so there is no rate (1) to read: 0 stands for a
      // foreign currency and 10, the rate of PLN, otherwise.
      e.rate1 = IsForeignCurrency(e.currency) ? 0 : 10;
      ReadFieldAsLong(acct, "xrate2", &e.rate2);
      entries.push_back(std::move(e));
    }
  } catch (const dao::CdbException& ex) {
    ShowDaoError(ex);
    return false;
  }
  if (tooMany) {
    MsgBoxId(65270, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (entries.empty()) {
    MsgBox("Nie było wpłat w zadanym okresie", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // Payments on account have number 0, so they come before the invoice payments of the same
  // contractor and day.
  std::stable_sort(entries.begin(), entries.end(), [](const RegisterEntry& a, const RegisterEntry& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.vatn != b.vatn) return a.vatn < b.vatn;
    return a.number < b.number;
  });
  ReportData report;
  report.AddColumn("Data", 12, 0, 0, 2);
  report.AddColumn("NIP kontrahenta", 16, 0, 0, 2);
  report.AddColumn("Nr faktury", 23, 0, 0, 2);
  report.AddColumn("Kwota", 12, 1, 0, 2);
  report.AddColumn("Waluta", 7, 0, 0, 2);
  report.AddColumn("Kurs (1)", 12, 0, 0, 2);
  report.AddColumn("Kurs (2)", 12, 0, 0, 2);
  report.title = "Raport wpłat za okres od " + from.Format(true) + " do " + to.Format(true);
  bool foreign = false;
  for (const RegisterEntry& e : entries) {
    report.AddRow();
    report.AddDate(e.date);
    report.AddText(e.vatn);
    // Number 0 marks a payment without an invoice and gives an empty cell.
    report.AddText(e.number ? std::to_string(e.number) + AppendSlashPart(e.suffix, e.series) : std::string());
    report.AddAmount(e.amount);
    if (IsForeignCurrency(e.currency)) {
      foreign = true;
      report.AddText(e.currency);
      report.AddText(FormatExchangeRate(e.rate1));
      report.AddText(FormatExchangeRate(e.rate2));
    } else {
      // Three empty cells keep the row in step with the currency and rate columns, which
      // RemoveEmptyColumns can drop when no payment is foreign.
      report.AddEmpty();
      report.AddEmpty();
      report.AddEmpty();
    }
  }
  if (foreign)
    report.footnote = "Kurs (1) - dla dnia faktury, kurs (2) - dla dnia płatności";
  else
    report.RemoveEmptyColumns();
  report.Show("Wplaty4", false, firmId, 1);
  return true;
}
