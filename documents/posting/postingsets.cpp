#include "documents/posting/postingsets.h"

#include "documents/record/fieldread.h"

namespace dao = platform::dao;

void PostingSets::Clear(std::int32_t firmId) {
  book.Clear();
  sales.Clear();
  purchases.Clear();
  dirty.Clear(firmId);
  newBookRows.clear();
  newSalesLines.clear();
  newPurchaseLines.clear();
}

namespace {

void WriteBookRow(dao::CdbRecordset& pkpir, const RenumberKey& key, CAmount amount,
                  std::int32_t number) {
  pkpir.AddNew();
  pkpir.SetField("reg_date", docfield::DateValue(static_cast<PackedDate>(key.date)));
  pkpir.SetField("doc_ord", dao::Variant::Long(key.order));
  pkpir.SetField("doc_id", dao::Variant::Long(key.id));
  pkpir.SetField("reg_no", dao::Variant::Long(number));
  pkpir.SetField("reg_amt", docfield::AmountValue(amount));
  pkpir.Update();
}

void WriteSalesLine(dao::CdbRecordset& sr, const RenumberKey& key, CAmount amount,
                    std::uint8_t mask, std::int32_t number) {
  sr.AddNew();
  sr.SetField("RegDate", dao::Variant::Long(key.date));
  sr.SetField("DocOrd", dao::Variant::Long(key.order));
  sr.SetField("DocID", dao::Variant::Long(key.id));
  sr.SetField("RegAmt", docfield::AmountValue(amount));
  sr.SetField("Mask", dao::Variant::Byte(mask));
  sr.SetField("RegNum", dao::Variant::Long(number));
  sr.Update();
}

void WritePurchaseLine(dao::CdbRecordset& inputVat, const PurchaseRenumberSet::AddedLine& line,
                       CAmount amount) {
  inputVat.AddNew();
  inputVat.SetField("RegDate", dao::Variant::Long(static_cast<std::int32_t>(line.date)));
  inputVat.SetField("DocID", dao::Variant::Long(line.id));
  inputVat.SetField("PayAmt", docfield::AmountValue(amount));
  for (int reg = 0; reg < 3; ++reg)
    inputVat.SetField(kPurchaseRegisterColumns[reg],
                      dao::Variant::Long(line.numbers[static_cast<std::size_t>(reg)]));
  inputVat.Update();
}

}  // namespace

void PostingSets::Apply(DocTables& t, const std::function<void()>& step) {
  const auto stepped = [&] {
    if (step) step();
  };
  std::vector<RenumberKey> keys;
  std::vector<std::int32_t> numbers;
  keys.reserve(newBookRows.size());
  for (const NewBookRow& row : newBookRows) keys.push_back(row.key);
  numbers.resize(keys.size());
  book.Apply(t.pkpir, keys, numbers);
  for (std::size_t i = 0; i < newBookRows.size(); ++i)
    WriteBookRow(t.pkpir, newBookRows[i].key, newBookRows[i].amount, numbers[i]);
  stepped();

  std::vector<PurchaseRenumberSet::AddedLine> lines;
  lines.reserve(newPurchaseLines.size());
  for (const NewPurchaseLine& line : newPurchaseLines) lines.push_back(line.line);
  purchases.Apply(t.ledger, t.inputVat, lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    WritePurchaseLine(t.inputVat, lines[i], newPurchaseLines[i].amount);
  stepped();

  keys.clear();
  for (const NewSalesLine& line : newSalesLines) keys.push_back(line.key);
  numbers.resize(keys.size());
  sales.Apply(t.sr, keys, numbers);
  for (std::size_t i = 0; i < newSalesLines.size(); ++i)
    WriteSalesLine(t.sr, newSalesLines[i].key, newSalesLines[i].amount, newSalesLines[i].mask,
                   numbers[i]);
  stepped();

  dirty.MarkStale(t.db);
  stepped();
  newBookRows.clear();
  newSalesLines.clear();
  newPurchaseLines.clear();
}

bool KeepsNumbersInLedger(const DocRecord& r) { return r.DataVAT && PackedYear(r.DataVAT) < 2013; }

bool HasPurchaseMarks(const DocRecord& r) { return r.RZ || r.RST || r.RZB; }

std::vector<RegisterLine> MergedByDate(const std::vector<RegisterLine>& lines) {
  std::vector<RegisterLine> merged;
  for (const RegisterLine& line : lines) {
    bool added = false;
    for (RegisterLine& m : merged)
      if (m.date == line.date) {
        m.amount += line.amount;
        added = true;
        break;
      }
    if (!added) merged.push_back(line);
  }
  return merged;
}

void AddSalesLine(DocTables& t, const DocRecord& r, const RegisterLine& line, PostingSets& s) {
  const RenumberKey key{static_cast<std::int32_t>(line.date), r.ord, r.ID};
  if (s.holdNewRows)
    s.newSalesLines.push_back({key, line.amount, line.mask});
  else
    WriteSalesLine(t.sr, key, line.amount, line.mask, 0);
  s.sales.Add(key, 0);
  s.dirty.AddDate(line.date);
}

void AddPurchaseLine(DocTables& t, const DocRecord& r, const RegisterLine& line, PostingSets& s) {
  const PurchaseRenumberSet::AddedLine added{
      line.date, r.ID, {r.RZ ? -1 : 0, r.RST ? -1 : 0, r.RZB ? -1 : 0}};
  if (s.holdNewRows)
    s.newPurchaseLines.push_back({added, line.amount});
  else
    WritePurchaseLine(t.inputVat, added, line.amount);
  for (int reg = 0; reg < 3; ++reg)
    if (added.numbers[static_cast<std::size_t>(reg)]) s.purchases.Add(reg, line.date, r.ID, 0);
  s.dirty.AddDate(line.date);
}

void AddBookRows(DocTables& t, const DocRecord& r, const std::vector<BookEntry>& entries,
                 PostingSets& s) {
  for (const BookEntry& e : entries) {
    const RenumberKey key{static_cast<std::int32_t>(e.date), r.ord, r.ID};
    if (s.holdNewRows)
      s.newBookRows.push_back({key, e.amount});
    else
      WriteBookRow(t.pkpir, key, e.amount, 0);
    s.book.Add(key, 0);
    s.dirty.AddDate(e.date);
  }
}

void AddLedgerPurchasePositions(const DocRecord& r, PostingSets& s) {
  const std::int32_t numbers[3] = {r.RZ, r.RST, r.RZB};
  for (int reg = 0; reg < 3; ++reg)
    if (numbers[reg]) s.purchases.Add(reg, r.DataVAT, r.ID, 0);
  s.dirty.AddDate(r.DataVAT);
}
