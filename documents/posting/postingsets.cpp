#include "documents/posting/postingsets.h"

#include "documents/record/fieldread.h"

namespace dao = platform::dao;

void PostingSets::Clear(std::int32_t firmId) {
  book.Clear();
  sales.Clear();
  purchases.Clear();
  dirty.Clear(firmId);
}

void PostingSets::Apply(DocTables& t) {
  book.Apply(t.pkpir);
  purchases.Apply(t.ledger, t.inputVat);
  sales.Apply(t.sr);
  dirty.MarkStale(t.db);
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
  t.sr.AddNew();
  t.sr.SetField("RegDate", dao::Variant::Long(static_cast<std::int32_t>(line.date)));
  t.sr.SetField("DocOrd", dao::Variant::Long(r.ord));
  t.sr.SetField("DocID", dao::Variant::Long(r.ID));
  t.sr.SetField("RegAmt", docfield::AmountValue(line.amount));
  t.sr.SetField("Mask", dao::Variant::Byte(line.mask));
  t.sr.SetField("RegNum", dao::Variant::Long(0));
  t.sr.Update();
  s.sales.Add({static_cast<std::int32_t>(line.date), r.ord, r.ID}, 0);
  s.dirty.AddDate(line.date);
}

void AddPurchaseLine(DocTables& t, const DocRecord& r, const RegisterLine& line, PostingSets& s) {
  const std::int32_t marks[3] = {r.RZ ? -1 : 0, r.RST ? -1 : 0, r.RZB ? -1 : 0};
  t.inputVat.AddNew();
  t.inputVat.SetField("RegDate", dao::Variant::Long(static_cast<std::int32_t>(line.date)));
  t.inputVat.SetField("DocID", dao::Variant::Long(r.ID));
  t.inputVat.SetField("PayAmt", docfield::AmountValue(line.amount));
  for (int reg = 0; reg < 3; ++reg)
    t.inputVat.SetField(kPurchaseRegisterColumns[reg], dao::Variant::Long(marks[reg]));
  t.inputVat.Update();
  for (int reg = 0; reg < 3; ++reg)
    if (marks[reg]) s.purchases.Add(reg, line.date, r.ID, 0);
  s.dirty.AddDate(line.date);
}

void AddBookRows(DocTables& t, const DocRecord& r, const std::vector<BookEntry>& entries,
                 PostingSets& s) {
  for (const BookEntry& e : entries) {
    t.pkpir.AddNew();
    t.pkpir.SetField("reg_date", docfield::DateValue(e.date));
    t.pkpir.SetField("doc_ord", dao::Variant::Long(r.ord));
    t.pkpir.SetField("doc_id", dao::Variant::Long(r.ID));
    t.pkpir.SetField("reg_no", dao::Variant::Long(0));
    t.pkpir.SetField("reg_amt", docfield::AmountValue(e.amount));
    t.pkpir.Update();
    s.book.Add({static_cast<std::int32_t>(e.date), r.ord, r.ID}, 0);
    s.dirty.AddDate(e.date);
  }
}

void AddLedgerPurchasePositions(const DocRecord& r, PostingSets& s) {
  const std::int32_t numbers[3] = {r.RZ, r.RST, r.RZB};
  for (int reg = 0; reg < 3; ++reg)
    if (numbers[reg]) s.purchases.Add(reg, r.DataVAT, r.ID, 0);
  s.dirty.AddDate(r.DataVAT);
}
