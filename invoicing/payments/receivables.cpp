/*
 * Works out what contractors owed on a given day, split into age slots, as a statement of one
 * contractor or a summary of many. AgeBrackets maps dates to slots, TreatInvoice puts an invoice
 * and its payments into debit and credit slots, CompensateSlots sets them off, and OnAccount
 * subtracts payments on account from the totals. Both reports walk the Bal2 index by contractor
 * and settled state and depend on its order. Slots are in PLN once TreatInvoice returns them, so
 * they can be added up across invoices.
 */
#include "invoicing/payments/receivables.h"

#include <algorithm>
#include <cstdlib>

#include "bank/currency/conversions.h"
#include "bank/currency/currencyrate.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "base/text/compose.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "invoicing/model/invoicerow.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/model/invlineblock.h"

namespace dao = platform::dao;

namespace {

struct InvoiceView {
  std::int32_t id = 0;
  std::string vatn, name, address, suffix, series;
  std::int32_t number = 0;
  CDate docDate, ageDate;
  bool settled = false;
  std::int32_t balDate = 0;
  CAmount docAmt, corrAmt;
  CurrencyRate currency;
};

InvoiceView ReadView(dao::CdbRecordset& rs) {
  InvoiceView v;
  ReadFieldAsLong(rs, "ID", &v.id);
  ReadFieldString(rs, "VATN", &v.vatn);
  ReadFieldString(rs, "Name", &v.name);
  ReadFieldString(rs, "Address", &v.address);
  ReadFieldString(rs, "NoSuffix", &v.suffix);
  ReadFieldString(rs, "series", &v.series);
  ReadFieldAsLong(rs, "No", &v.number);
  GetDateField(rs, "DocDate", v.docDate);
  GetDateField(rs, "AgeDate", v.ageDate);
  std::uint8_t bal = 0;
  ReadFieldBool(rs, "Bal", &bal);
  v.settled = bal != 0;
  ReadFieldAsLong(rs, "BalDate", &v.balDate);
  GetAmountField(rs, "DocAmt", v.docAmt);
  GetAmountField(rs, "CorrAmt", v.corrAmt);
  v.currency = ReadStoredCurrency(rs);
  return v;
}

std::string NumberText(std::int32_t number, std::string_view suffix, std::string_view series) {
  return std::to_string(number) + AppendSlashPart(suffix, series);
}

CAmount ToPln(CAmount amount, const CurrencyRate& currency) { return ConvertAmountToCurrency(amount, currency); }

// One row of the detailed statement.
struct StatementRow {
  std::string kind, number;
  CDate date, due;
  CAmount total;
  std::vector<CAmount> slots;
  bool result = false;
};

// The treatment of one invoice: its slots in PLN; rows when asked.
std::vector<CAmount> TreatInvoice(dao::CdbDatabase& db, dao::CdbRecordset* invoiceRow, const InvoiceView& v,
                                  const AgeBrackets& brackets, bool laterPayments,
                                  std::vector<StatementRow>* rows) {
  const int n = brackets.SlotCount();
  // Debits hold amounts at or above zero and credits those at or below zero, both in the invoice's
  // currency; CompensateSlots relies on these signs.
  std::vector<CAmount> debits(static_cast<std::size_t>(n)), credits(static_cast<std::size_t>(n));
  const bool foreign = !v.currency.IsHome();
  const CAmount total = v.docAmt + v.corrAmt;
  const int due = brackets.Slot(v.ageDate);
  (total > CAmount() ? debits : credits)[static_cast<std::size_t>(due)] += total;
  // The rows are for printing and take no part in the sums. Corrections are read from the invoice
  // record itself, so they appear when invoiceRow is given.
  if (rows) {
    StatementRow r{"faktura", NumberText(v.number, v.suffix, v.series), v.docDate, v.ageDate, ToPln(v.docAmt, v.currency),
                   std::vector<CAmount>(static_cast<std::size_t>(n)), false};
    r.slots[static_cast<std::size_t>(due)] = r.total;
    rows->push_back(std::move(r));
    if (invoiceRow) {
      InvLineBlock block;
      block.ReadFromRecord(*invoiceRow);
      for (int i = 0; i < block.CorrCount(); ++i) {
        const CorrEntry& e = block.Entry(i);
        StatementRow c{"korekta", NumberText(e.number, e.Suffix(), v.series), CDate(static_cast<PackedDate>(e.date)),
                       CDate(), ToPln(e.amount, v.currency), std::vector<CAmount>(static_cast<std::size_t>(n)), false};
        c.slots[static_cast<std::size_t>(due)] = c.total;
        rows->push_back(std::move(c));
      }
    }
  }
  dao::CdbRecordset pay = db.OpenRecordset("inv_pay", dao::dbOpenTable, dao::dbReadOnly);
  pay.SetIndex("inv");
  pay.Seek(">=", {dao::Variant(v.id)});
  for (; !pay.GetNoMatch() && !pay.GetEOF(); pay.MoveNext()) {
    std::int32_t invId = 0, rate1 = 0;
    ReadFieldAsLong(pay, "inv_id", &invId);
    if (invId != v.id) break;
    CDate date;
    GetDateField(pay, "pay_date", date);
    // Stopping here counts on the index giving an invoice's payments by rising date; otherwise
    // earlier ones could be lost.
    if (!laterPayments && date > brackets.Date()) break;
    CAmount amount;
    std::string code;
    GetAmountField(pay, "pay_amt", amount);
    ReadFieldString(pay, "cy_code", &code);
    ReadFieldAsLong(pay, "xrate1", &rate1);
    const CAmount p = ConvertAmountBetweenCurrencies(amount, code, rate1, v.currency.Code(), v.currency.Encode());
    const int slot = brackets.Slot(date);
    // A payment of 40.00 puts -40.00 into the credits of its slot; a negative payment, such as
    // -10.00, adds 10.00 to the debits.
    if (p > CAmount())
      credits[static_cast<std::size_t>(slot)] -= p;
    else
      debits[static_cast<std::size_t>(slot)] -= p;
    if (rows) {
      // The printed row converts the payment straight to PLN, while the balance goes through the
      // invoice's currency, so with foreign currencies the rows and the result may differ by
      // rounding.
      const CAmount pln = IsForeignCurrency(code) ? AmountToPlnAtRate(amount, rate1, true) : amount;
      StatementRow r{"wpłata", "", date, CDate(), -pln, std::vector<CAmount>(static_cast<std::size_t>(n)), false};
      r.slots[static_cast<std::size_t>(slot)] = -pln;
      rows->push_back(std::move(r));
    }
  }
  // Set off in the invoice's currency, before conversion: a debt and a payment that match there
  // cancel to exactly zero, with no cents left from rounding to PLN.
  CompensateSlots(debits, credits);
  std::vector<CAmount> slots(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    const CAmount s = debits[static_cast<std::size_t>(j)] + credits[static_cast<std::size_t>(j)];
    slots[static_cast<std::size_t>(j)] = foreign ? ToPln(s, v.currency) : s;
  }
  return slots;
}

CAmount Sum(const std::vector<CAmount>& slots) {
  CAmount s;
  for (const CAmount& a : slots) s += a;
  return s;
}

// Payments on account of the contractor: rows when asked; subtracted from
// the slot totals.
bool OnAccount(dao::CdbDatabase& db, std::string_view vatn, const AgeBrackets& brackets, bool laterPayments,
               std::vector<CAmount>& totals, std::vector<StatementRow>* rows, bool* withoutRate = nullptr) {
  // Becomes true for a row worth zero in PLN for want of a rate as well, so the statement is still
  // shown with its warning.
  bool any = false;
  dao::CdbRecordset rs = db.OpenRecordset("payonact", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("main");
  rs.Seek(">=", {dao::Variant(std::uint8_t{1}), dao::Variant(vatn)});
  for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
    std::uint8_t way = 0;
    std::string key, code;
    ReadFieldByte(rs, "way", &way);
    ReadFieldString(rs, "VATN", &key);
    if (way != 1 || key != vatn) break;
    CDate date;
    GetDateField(rs, "pay_date", date);
    if (!laterPayments && date > brackets.Date()) break;
    CAmount amount;
    std::int32_t rate2 = 0;
    GetAmountField(rs, "pay_amt", amount);
    ReadFieldString(rs, "cy_code", &code);
    ReadFieldAsLong(rs, "xrate2", &rate2);
    const bool foreign = IsForeignCurrency(code);
    const CAmount pln = foreign ? AmountToPlnAtRate(amount, rate2, true) : amount;
    // A rate below 10 counts as missing. The flag is set here but not cleared, so a caller can
    // collect it over many contractors.
    if (foreign && rate2 < 10 && withoutRate) *withoutRate = true;
    const int slot = brackets.Slot(date);
    // Goes straight into the totals without compensation: 50.00 on account can leave -50.00 in one
    // slot beside a debt in another.
    totals[static_cast<std::size_t>(slot)] -= pln;
    any = true;
    if (rows) {
      StatementRow r{"wpłata \"na konto\"", foreign && rate2 < 10 ? "brak kursu " + code + "!" : "", date, CDate(),
                     -pln, std::vector<CAmount>(static_cast<std::size_t>(brackets.SlotCount())), false};
      r.slots[static_cast<std::size_t>(slot)] = -pln;
      rows->push_back(std::move(r));
    }
  }
  return any;
}

std::string ReportTitle(const ReceivablesRequest& req) {
  std::string t = "Raport należności na dzień " + req.date.Format(true);
  if (req.laterPayments) t += " (uwzględnia późniejsze wpłaty)";
  return t;
}

// The order here, the total, slot 0, then the overdue slots, is the order in which the reports
// must add their amounts.
void AddSlotColumns(ReportData& report, const AgeBrackets& brackets, int razemWidth, int sum) {
  report.AddColumn("Razem", razemWidth, 1, sum, 2);
  report.AddColumn("Przyszłe", 10, 1, sum, 2);
  for (const std::string& t : brackets.Titles()) report.AddColumn(t, 10, 1, sum, 2);
}

}  // namespace

AgeBrackets::AgeBrackets(const CDate& date, std::vector<int> lengths) : date_(date), lengths_(std::move(lengths)) {
  bounds_.push_back(date_);
  for (int d : lengths_) bounds_.push_back(bounds_.back().MinusDays(d));
}

// Lengths 30, 30, 30 give bounds at the report's day and 30, 60 and 90 days before it. A date 30
// days back is not below the second bound and stays in slot 1; 31 days back gives 2 and 91 days
// back gives 4. The bounds run from newest to oldest, so the last one the date lies below decides.
int AgeBrackets::Slot(const CDate& date) const {
  if (date >= bounds_[0]) return 0;
  int slot = 1;
  for (std::size_t k = 0; k < bounds_.size(); ++k)
    if (date < bounds_[k]) slot = static_cast<int>(k) + 1;
  return slot;
}

// Lengths 30, 30, 30 give "1-30 dni", "31-60 dni", "61-90 dni" and "Ponad 90 dni", the headings of
// slots 1 to 4; slot 0 gets its column in AddSlotColumns.
std::vector<std::string> AgeBrackets::Titles() const {
  if (lengths_.empty()) return {"Przeterminowane"};
  std::vector<std::string> out;
  int start = 1;
  for (int d : lengths_) {
    out.push_back(std::to_string(start) + "-" + std::to_string(start + d - 1) + " dni");
    start += d;
  }
  out.push_back("Ponad " + std::to_string(start - 1) + " dni");
  return out;
}

// Takes lengths separated by blanks or commas, so "30, 30 60" gives three. Empty text is valid and
// leads to a single overdue column. On failure lengths holds what was read before the refused
// token.
bool ParseBrackets(std::string_view text, std::vector<int>& lengths, std::string& message) {
  lengths.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    if (i >= text.size()) break;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    const std::string token(text.substr(i, j - i));
    i = j;
    if (lengths.size() >= 12) {
      message = "Za wiele przedziałów";
      return false;
    }
    // atoi gives 0 for a token that does not start with a number, so words are refused together
    // with zero and negative lengths.
    const int value = std::atoi(token.c_str());
    if (value < 1) {
      message = "Niepoprawny przedział: '" + token + "'";
      return false;
    }
    lengths.push_back(value);
  }
  return true;
}

// Sets credits off against debits from the oldest slot, the last index, towards slot 0, so the
// oldest debts are cleared first. Take debits of 0, 50 and 100 and credits of -120, 0 and 0: the
// 100 is used up and -20 is left, which lowers the 50 to 30. The sum of both lists stays 30, and
// afterwards at least one list is zero throughout.
void CompensateSlots(std::vector<CAmount>& debits, std::vector<CAmount>& credits) {
  int a = static_cast<int>(debits.size()) - 1;
  int k = static_cast<int>(credits.size()) - 1;
  while (a >= 0 && k >= 0) {
    CAmount& d = debits[static_cast<std::size_t>(a)];
    CAmount& c = credits[static_cast<std::size_t>(k)];
    const CAmount s = d + c;
    if (CAmount() < s) {
      d = s;
      c = CAmount();
      --k;
    } else if (s < CAmount()) {
      c = s;
      d = CAmount();
      --a;
    } else {
      d = c = CAmount();
      --a;
      --k;
    }
  }
}

ReceivablesSettings ReadReceivablesSettings() {
  ReceivablesSettings s;
  s.detailed = GetUserIniInt("Receivables", "Detailed", 0);
  s.laterPayments = GetUserIniInt("Receivables", "Future Trans", 1);
  s.brackets = GetUserIniString("Receivables", "Brackets", "30,30,30");
  return s;
}

void WriteReceivablesSettings(const ReceivablesSettings& s) {
  SetUserIniInt("Receivables", "Detailed", s.detailed);
  SetUserIniInt("Receivables", "Future Trans", s.laterPayments);
  SetUserIniString("Receivables", "Brackets", s.brackets.c_str());
}

bool ReportOneContractor(dao::CdbDatabase& db, std::int32_t firmId, const ReceivablesRequest& req,
                         std::string_view nip) {
  const AgeBrackets brackets(req.date, req.brackets);
  const int n = brackets.SlotCount();
  const std::string key = MakeVatIdWithPrefix(nip);
  ReportData report;
  report.AddColumn("Rodzaj operacji", 19, 0, 0, 2);
  report.AddColumn("Nr dokumentu", 15, 0, 0, 2);
  report.AddColumn("Data operacji", 12, 0, 0, 2);
  report.AddColumn("Termin zapłaty", 12, 0, 0, 2);
  AddSlotColumns(report, brackets, 10, 0);
  report.title = ReportTitle(req);
  struct Kept {
    CDate date;
    std::int32_t number;
    std::vector<StatementRow> rows;
  };
  std::vector<Kept> kept;
  std::vector<CAmount> totals(static_cast<std::size_t>(n));
  std::vector<StatementRow> accountRows;
  bool anyAccount = false;
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("Bal2");
    report.subtitle = "NIP: " + (nip.empty() ? std::string("nieznany") : std::string(nip));
    // Finds the contractor's last row, to take the name and address from it. When there is none
    // the seek lands on a smaller key, hence the comparison with key below.
    rs.Seek("<=", {TextToVariantOrNull(key), dao::Variant(false), dao::Variant(std::int32_t{2147483647})});
    if (!nip.empty() && !rs.GetNoMatch()) {
      const InvoiceView v = ReadView(rs);
      if (v.vatn == key) report.subtitle += ", " + v.name + ", " + v.address;
    }
    if (req.laterPayments)
      rs.Seek(">=", {TextToVariantOrNull(key), dao::Variant(false)});
    else
      rs.Seek(">", {TextToVariantOrNull(key), dao::Variant(true),
                    dao::Variant(static_cast<std::int32_t>(req.date.ToPacked()))});
    // With later payments counted, the loop starts at the unsettled invoices. Otherwise it starts
    // at those settled after the report's day, since they were still open then, and runs on into
    // the unsettled ones.
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      const InvoiceView v = ReadView(rs);
      if (v.vatn != key) break;
      // Unsettled rows are expected by rising document date, so the first later one ends the loop;
      // settled rows are ordered by settlement date, so a later document is just passed over.
      if (v.docDate > req.date) {
        if (!v.settled) break;
        continue;
      }
      std::vector<StatementRow> rows;
      const std::vector<CAmount> slots = TreatInvoice(db, &rs, v, brackets, req.laterPayments, &rows);
      const CAmount balance = Sum(slots);
      // After compensation the slots share one sign, so a zero sum means that no slot holds
      // anything.
      if (balance.IsZero()) continue;
      if (rows.size() > 1) rows.push_back({"wynik kompensacji", "", CDate(), CDate(), balance, slots, true});
      for (int j = 0; j < n; ++j) totals[static_cast<std::size_t>(j)] += slots[static_cast<std::size_t>(j)];
      kept.push_back({v.docDate, v.number, std::move(rows)});
    }
    anyAccount = OnAccount(db, key, brackets, req.laterPayments, totals, &accountRows);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (kept.empty() && !anyAccount) {
    MsgBox("Zero należności", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The index gives settled invoices before unsettled ones, so the statement has to be put in
  // order of document date and number here.
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return a.date != b.date ? a.date < b.date : a.number < b.number;
  });
  auto emit = [&](const StatementRow& r) {
    report.AddRow();
    report.AddText(r.kind);
    report.AddText(r.number);
    report.AddDate(r.result ? 0 : r.date.ToPacked());
    report.AddDate(r.due.ToPacked());
    report.AddAmount(r.total);
    for (const CAmount& s : r.slots) report.AddAmount(s);
  };
  for (const Kept& k : kept) {
    for (const StatementRow& r : k.rows) emit(r);
    report.AddRow(false);
  }
  for (const StatementRow& r : accountRows) emit(r);
  report.AddRow(false);
  report.AddRow();
  report.AddText("Podsumowanie");
  report.AddEmpty();
  report.AddEmpty();
  report.AddEmpty();
  report.AddAmount(Sum(totals));
  for (const CAmount& s : totals) report.AddAmount(s);
  report.Show("Dluznik" + std::to_string(req.brackets.size()), false, firmId, 1);
  return true;
}

bool ReportAllContractors(dao::CdbDatabase& db, std::int32_t firmId, const ReceivablesRequest& req) {
  const AgeBrackets brackets(req.date, req.brackets);
  const int n = brackets.SlotCount();
  ReportData report;
  report.AddColumn("NIP", 15, 0, 0, 2);
  report.AddColumn("Nazwa kontrahenta", 30, 0, 0, 2);
  report.AddColumn("Adres", 30, 0, 0, 2);
  AddSlotColumns(report, brackets, 11, 1);
  report.title = ReportTitle(req);
  bool withoutRate = false;
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("Bal2");
    while (!rs.GetEOF()) {
      InvoiceView first = ReadView(rs);
      const std::string vatn = first.vatn;
      // Settled rows come first, by settlement date. Those settled by the report's day owe nothing
      // and are jumped over; if the first was settled later, there is nothing to skip and the
      // cursor stays. With later payments counted, the settled rows are skipped altogether.
      if (first.settled) {
        if (req.laterPayments)
          rs.Seek(">=", {TextToVariantOrNull(vatn), dao::Variant(false)});
        else if (first.balDate <= static_cast<std::int32_t>(req.date.ToPacked()))
          rs.Seek(">", {TextToVariantOrNull(vatn), dao::Variant(true),
                        dao::Variant(static_cast<std::int32_t>(req.date.ToPacked()))});
      }
      std::vector<CAmount> totals(static_cast<std::size_t>(n));
      std::string name, address;
      for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
        const InvoiceView v = ReadView(rs);
        // Leaves the cursor on the next contractor's first row for the outer loop, which does not
        // move it.
        if (v.vatn != vatn) break;
        // Passed over rather than ending the loop, because the cursor must still reach the next
        // contractor.
        if (v.docDate > req.date) continue;
        const std::vector<CAmount> slots = TreatInvoice(db, nullptr, v, brackets, req.laterPayments, nullptr);
        for (int j = 0; j < n; ++j) totals[static_cast<std::size_t>(j)] += slots[static_cast<std::size_t>(j)];
        // Invoices without a key are gathered in one row "nieznany", so no single buyer's name and
        // address are shown for them.
        if (!vatn.empty()) {
          name = v.name;
          address = v.address;
        }
      }
      // After a seek without a match the cursor has no current record, so the outer loop must not
      // read on. The contractor's payments on account are still counted before it ends.
      const bool ended = rs.GetNoMatch();
      OnAccount(db, vatn, brackets, req.laterPayments, totals, nullptr, &withoutRate);
      const CAmount total = Sum(totals);
      if (!total.IsZero()) {
        report.AddRow();
        report.AddText(vatn.empty() ? "nieznany" : vatn);
        report.AddText(name);
        report.AddText(address);
        report.AddAmount(total);
        for (const CAmount& s : totals) report.AddAmount(s);
      }
      if (ended) break;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // A foreign payment on account without a rate counts as zero; the summary
  // says so, as the statement of one contractor marks such a row.
  if (withoutRate) report.footnote = "Nie uwzględniono wpłat \"na konto\" w walucie obcej bez kursu";
  report.Show("Nalezne" + std::to_string(req.brackets.size()), false, firmId, 1);
  return true;
}
