#include "documents/rows/bookentries.h"

#include <algorithm>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/record/fieldread.h"
#include "platform/dao/exception.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

// The book amount's share of part of the full amount a: unscaled when part is
// all of a, a is 0, or part lies beyond a.
CAmount Share(CAmount bookAmount, CAmount part, CAmount a) {
  const bool beyond = a > CAmount() ? part > a : part < a;
  if (part == a || a.IsZero() || beyond) return bookAmount;
  return MultiplyAmountByDouble(bookAmount, part.Ratio(a)).Round(2);
}

// What of part is still open of rest, in the sign of the full amount.
CAmount LimitTo(CAmount part, CAmount rest, bool negative) {
  if (negative) return part < rest ? rest : (part > CAmount() ? CAmount() : part);
  return part > rest ? rest : (part < CAmount() ? CAmount() : part);
}

PackedDate TwoYearsOn(PackedDate date) {
  CDate d(date);
  if (d.IsNull()) return 0;
  d.AddMonths(24);
  return d.ToPacked();
}

}  // namespace

void MergeRegisterLines(std::vector<RegisterLine>& target, const std::vector<RegisterLine>& source,
                        bool merge) {
  target.clear();
  for (const RegisterLine& line : source) {
    if (merge && !target.empty() && target.back().date == line.date)
      target.back().amount += line.amount;
    else
      target.push_back(line);
  }
}

std::vector<BookEntry> BuildBookEntries(const DocRecord& r, PackedDate firstLimit,
                                        PackedDate secondLimit,
                                        std::span<const DocPayment> payments) {
  std::vector<BookEntry> entries;
  if (!r.IsCashPitAllowed()) return entries;
  if (!r.kaso_pit) {
    entries.push_back({r.DocDate, r.bookAmount});
    return entries;
  }
  const CAmount a = r.GetBookAmount();
  const bool negative = a.IsNegative();
  CAmount rest = a;
  // The limit: revenue two years after its issue (its event date when it has
  // no issue date), at most the end of activity; a cost at the end of
  // activity or of the book period, when there is one.
  constexpr PackedDate kNoLimit = 0xFFFFFFFF;
  PackedDate limit;
  if (r.group == 1) {
    limit = TwoYearsOn(r.InvDate ? r.InvDate : r.DocDate);
    if (firstLimit && firstLimit < limit) limit = firstLimit;
  } else {
    limit = firstLimit ? firstLimit : kNoLimit;
    if (secondLimit && secondLimit < limit) limit = secondLimit;
  }
  auto effective = [&](const DocPayment& p) { return std::max(p.date, r.DocDate); };

  std::size_t i = 0;
  while (i < payments.size() && effective(payments[i]) <= limit) {
    const PackedDate date = effective(payments[i]);
    CAmount paid;
    for (; i < payments.size() && effective(payments[i]) == date; ++i)
      paid += payments[i].ToPln(r.cy_code, r.xrate);
    // Never more than is still open: an overpaid document records its amount
    // once.
    paid = LimitTo(paid, rest, negative);
    if (paid.IsZero()) continue;
    entries.push_back({date, Share(r.bookAmount, paid, a)});
    rest -= paid;
  }
  if (r.group != 1) {
    CAmount after;
    for (; i < payments.size(); ++i) after += payments[i].ToPln(r.cy_code, r.xrate);
    rest = LimitTo(after, rest, negative);
  }
  if (rest.IsZero() || limit == kNoLimit) return entries;
  const CAmount amount = Share(r.bookAmount, rest, a);
  if (!entries.empty() && entries.back().date == limit)
    entries.back().amount += amount;
  else
    entries.push_back({limit, amount});
  return entries;
}

void UpdateBookEntries(const DocRecord& record, std::vector<BookEntry> entries,
                       dao::CdbRecordset& pkpir, BookRenumberSet& renumber, DirtyMonthSet& dirty) {
  const std::int32_t id = record.ID;
  pkpir.Seek(">=", {dao::Variant::Long(id)});
  while (!pkpir.GetNoMatch() && !pkpir.GetEOF() && docfield::Long(pkpir, "doc_id") == id) {
    const PackedDate date = docfield::Date(pkpir, "reg_date");
    const std::int32_t order = docfield::Long(pkpir, "doc_ord");
    const std::int32_t number = docfield::Long(pkpir, "reg_no");
    const RenumberKey oldKey{static_cast<std::int32_t>(date), order, id};
    auto match = std::find_if(entries.begin(), entries.end(),
                              [&](const BookEntry& e) { return e.date == date; });
    if (match != entries.end()) {
      CAmount amount;
      GetAmountField(pkpir, "reg_amt", amount);
      if (order != record.ord || amount != match->amount) {
        pkpir.Edit();
        if (order != record.ord) pkpir.SetField("doc_ord", dao::Variant::Long(record.ord));
        pkpir.SetField("reg_amt", dao::Variant::Currency(match->amount.GetRaw()));
        pkpir.Update();
        if (order != record.ord) {
          const RenumberKey newKey{oldKey.date, record.ord, id};
          if (oldKey < newKey)
            renumber.AddRange(oldKey, newKey, number);
          else
            renumber.AddRange(newKey, oldKey, 0);
        }
      }
      entries.erase(match);
    } else {
      pkpir.Delete();
      renumber.Add(oldKey, number);
    }
    dirty.AddDate(date);
    pkpir.MoveNext();
  }
  for (const BookEntry& e : entries) {
    pkpir.AddNew();
    pkpir.SetField("reg_date", docfield::DateValue(e.date));
    pkpir.SetField("doc_ord", dao::Variant::Long(record.ord));
    pkpir.SetField("doc_id", dao::Variant::Long(id));
    pkpir.SetField("reg_no", dao::Variant::Long(0));
    pkpir.SetField("reg_amt", dao::Variant::Currency(e.amount.GetRaw()));
    pkpir.Update();
    renumber.Add({static_cast<std::int32_t>(e.date), record.ord, id}, 0);
    dirty.AddDate(e.date);
  }
}

bool LoadDocumentWithLines(dao::CdbRecordset& ledger, dao::CdbRecordset& docPay,
                           dao::CdbRecordset& sr, DocRecord& record,
                           std::vector<RegisterLine>& lines, std::vector<DocPayment>& payments) {
  lines.clear();
  payments.clear();
  if (!record.ReadLedgerRow(ledger, false)) return false;
  if (record.inVat && WarnUnknownVatScale(static_cast<std::uint8_t>(record.GetVatRateEra()), false))
    return false;
  if (!LoadDocPayments(docPay, record.ID, payments)) return false;
  try {
    sr.Seek(">=", {dao::Variant::Long(record.ID)});
    while (!sr.GetNoMatch() && !sr.GetEOF() && docfield::Long(sr, "DocID") == record.ID) {
      RegisterLine line;
      line.date = static_cast<PackedDate>(docfield::Long(sr, "RegDate"));
      GetAmountField(sr, "RegAmt", line.amount);
      ReadFieldByte(sr, "Mask", &line.mask);
      lines.push_back(line);
      sr.MoveNext();
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}
