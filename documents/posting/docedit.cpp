#include "documents/posting/docedit.h"

#include <algorithm>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/postingsets.h"
#include "documents/record/docschanged.h"
#include "documents/record/fieldread.h"
#include "documents/rows/bookentries.h"
#include "firms/figurechanges.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

// A fresh recordset on the document's Ledger row, so its values are the
// file's now.
dao::CdbRecordset LedgerRowById(DocTables& t, std::int32_t id) {
  dao::CdbRecordset byId = t.db.OpenRecordset("Ledger", dao::dbOpenTable);
  byId.SetIndex("ID");
  byId.Seek("=", {dao::Variant::Long(id)});
  if (byId.GetNoMatch()) dao::ThrowDaoError(dao::err::kNoCurrentRecord);
  return byId;
}

std::vector<dao::Variant> RowValues(const dao::CdbRecordset& rs) {
  std::vector<dao::Variant> values;
  const int count = rs.Fields.GetCount();
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values.push_back(rs.GetField(i));
  return values;
}

bool MonthsOpen(DocTables& t, std::initializer_list<PackedDate> dates, unsigned messageId) {
  std::vector<std::uint32_t> seen;
  for (PackedDate date : dates) {
    const std::uint32_t m = date >> 8;
    if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
    seen.push_back(m);
    if (!CheckMonthOpenForDocuments(t.db, PackedYear(date), PackedMonth(date), messageId))
      return false;
  }
  return true;
}

// Sales lines of the document against the new lines: the best match of a
// line's date is kept in place (and its number); the rest go or are added.
void MatchSalesLines(DocTables& t, const DocRecord& r, std::vector<RegisterLine> fresh,
                     PostingSets& s) {
  t.sr.Seek(">=", {dao::Variant::Long(r.ID)});
  while (!t.sr.GetNoMatch() && !t.sr.GetEOF() && docfield::Long(t.sr, "DocID") == r.ID) {
    const auto date = docfield::PackedLong(t.sr, "RegDate");
    const std::int32_t order = docfield::Long(t.sr, "DocOrd");
    const std::int32_t number = docfield::Long(t.sr, "RegNum");
    const CAmount amount = docfield::Amount(t.sr, "RegAmt");
    const std::uint8_t mask = docfield::Byte(t.sr, "Mask");
    const RenumberKey oldKey{static_cast<std::int32_t>(date), order, r.ID};
    auto best = fresh.end();
    int bestScore = 0;
    for (auto it = fresh.begin(); it != fresh.end(); ++it) {
      if (it->date != date) continue;
      const int score = (it->amount != amount ? 10 : 0) + (it->mask != mask ? 1 : 0);
      if (best == fresh.end() || score < bestScore) best = it, bestScore = score;
    }
    if (best != fresh.end()) {
      if (order != r.ord || best->amount != amount || best->mask != mask) {
        t.sr.Edit();
        t.sr.SetField("DocOrd", dao::Variant::Long(r.ord));
        t.sr.SetField("RegAmt", docfield::AmountValue(best->amount));
        t.sr.SetField("Mask", dao::Variant::Byte(best->mask));
        t.sr.Update();
        if (order != r.ord) {
          const RenumberKey newKey{oldKey.date, r.ord, r.ID};
          if (oldKey < newKey)
            s.sales.AddRange(oldKey, newKey, number);
          else
            s.sales.AddRange(newKey, oldKey, 0);
        }
      }
      fresh.erase(best);
    } else {
      t.sr.Delete();
      s.sales.Add(oldKey, number);
    }
    s.dirty.AddDate(date);
    t.sr.MoveNext();
  }
  for (const RegisterLine& line : fresh) AddSalesLine(t, r, line, s);
}

// Purchase lines (InputVAT) against the new lines, matched by date.
void MatchPurchaseLines(DocTables& t, const DocRecord& r, std::vector<RegisterLine> fresh,
                        PostingSets& s) {
  const bool marks[3] = {r.RZ != 0, r.RST != 0, r.RZB != 0};
  t.inputVat.Seek(">=", {dao::Variant::Long(r.ID)});
  while (!t.inputVat.GetNoMatch() && !t.inputVat.GetEOF() &&
         docfield::Long(t.inputVat, "DocID") == r.ID) {
    const auto date = docfield::PackedLong(t.inputVat, "RegDate");
    std::int32_t numbers[3];
    for (int reg = 0; reg < 3; ++reg)
      numbers[reg] = docfield::Long(t.inputVat, kPurchaseRegisterColumns[reg]);
    auto match = std::find_if(fresh.begin(), fresh.end(),
                              [&](const RegisterLine& l) { return l.date == date; });
    if (match != fresh.end()) {
      const CAmount amount = docfield::Amount(t.inputVat, "PayAmt");
      bool changed = amount != match->amount;
      bool markChanged[3] = {};
      for (int reg = 0; reg < 3; ++reg)
        if ((numbers[reg] != 0) != marks[reg]) markChanged[reg] = changed = true;
      if (changed) {
        t.inputVat.Edit();
        t.inputVat.SetField("PayAmt", docfield::AmountValue(match->amount));
        for (int reg = 0; reg < 3; ++reg)
          if (markChanged[reg])
            t.inputVat.SetField(kPurchaseRegisterColumns[reg],
                                dao::Variant::Long(marks[reg] ? -1 : 0));
        t.inputVat.Update();
        // A line leaving a register renumbers the rest from its number.
        for (int reg = 0; reg < 3; ++reg)
          if (markChanged[reg]) s.purchases.Add(reg, date, r.ID, marks[reg] ? 0 : numbers[reg]);
      }
      fresh.erase(match);
    } else {
      t.inputVat.Delete();
      for (int reg = 0; reg < 3; ++reg)
        if (numbers[reg]) s.purchases.Add(reg, date, r.ID, numbers[reg] > 0 ? numbers[reg] : 0);
    }
    s.dirty.AddDate(date);
    t.inputVat.MoveNext();
  }
  for (const RegisterLine& line : fresh) AddPurchaseLine(t, r, line, s);
}

// Purchase register positions kept in Ledger (VAT dates before 2013): a
// document that stays at its date in a register keeps its number.
void MoveLedgerPositions(const DocRecord& o, DocRecord& n, PostingSets& s) {
  std::int32_t* newNumbers[3] = {&n.RZ, &n.RST, &n.RZB};
  const std::int32_t oldNumbers[3] = {o.RZ, o.RST, o.RZB};
  const bool oldEarly = KeepsNumbersInLedger(o);
  const bool newEarly = KeepsNumbersInLedger(n);
  for (int reg = 0; reg < 3; ++reg) {
    const bool oldIn = oldNumbers[reg] != 0;
    const bool newIn = *newNumbers[reg] != 0;
    if (oldIn == newIn && o.DataVAT == n.DataVAT) {
      if (newIn && newEarly) {
        *newNumbers[reg] = oldNumbers[reg];
        s.dirty.AddDate(n.DataVAT);
      }
      continue;
    }
    if (oldIn && oldEarly) {
      s.purchases.Add(reg, o.DataVAT, o.ID, oldNumbers[reg] > 0 ? oldNumbers[reg] : 0);
      s.dirty.AddDate(o.DataVAT);
    }
    if (newIn && newEarly) {
      s.purchases.Add(reg, n.DataVAT, n.ID, 0);
      s.dirty.AddDate(n.DataVAT);
    }
  }
}

}  // namespace

std::vector<dao::Variant> StoredLedgerRow(DocTables& t, std::int32_t id) {
  return RowValues(LedgerRowById(t, id));
}

bool WriteEditedDocument(DocTables& t, int registerKind, std::int32_t firmId,
                         const DocRecord& oldRecord, DocRecord n,
                         const std::vector<RegisterLine>& lines,
                         std::span<const DocPayment> payments, bool paymentsChanged,
                         PackedDate firstLimit, PackedDate secondLimit,
                         const std::vector<dao::Variant>* readRow) {
  if (const std::string figure = n.FigurePastRange(); !figure.empty()) {
    MsgBox(FigurePastRangeText(n, figure) + "\nDokument nie został zapisany.",
           MB_OK | MB_ICONSTOP);
    return false;
  }
  if (const std::string refusal = n.SaveRefusal(registerKind); !refusal.empty()) {
    MsgBox(refusal + "\nDokument nie został zapisany.", MB_OK | MB_ICONSTOP);
    return false;
  }
  if (!MonthsOpen(t, {oldRecord.DocDate, n.DocDate}, kMsgMonthClosedForNew)) {
    BroadcastDocumentsChanged(firmId);
    return false;
  }
  WaitCursorScope wait;
  n.ID = oldRecord.ID;
  n.ComputeRegisterMarks(registerKind);
  const std::vector<BookEntry> entries = BuildBookEntries(n, firstLimit, secondLimit, payments);
  PostingSets s;
  s.Clear(firmId);
  if (oldRecord.CountsInEventMonth()) s.dirty.AddDate(oldRecord.DocDate);
  if (n.CountsInEventMonth()) s.dirty.AddDate(n.DocDate);
  bool saved = false;
  try {
    DocTransaction tx;
    // The check and the writes after it under one lock.
    t.db.LockForWriting();
    const dao::CdbRecordset stored = LedgerRowById(t, n.ID);
    // Another workstation saved the document after the editor read it: its
    // change is not overwritten unseen.
    if (readRow && RowValues(stored) != *readRow) dao::ThrowDaoError(dao::err::kDataChanged);
    const std::vector<std::uint8_t> row = stored.GetBookmark();
    UpdateBookEntries(n, entries, t.pkpir, s.book, s.dirty);
    // Lines of another kind than the new document's go whole.
    MatchSalesLines(t, n, n.group == 1 ? lines : std::vector<RegisterLine>(), s);
    MoveLedgerPositions(oldRecord, n, s);
    t.ledger.SetBookmark(row);
    t.ledger.Edit();
    n.WriteLedgerRow(t.ledger, payments, true);
    t.ledger.Update();
    if (paymentsChanged) SaveDocPayments(t.docPay, n.ID, payments, true);
    const bool inputLines = n.group != 1 && HasPurchaseMarks(n) && !KeepsNumbersInLedger(n);
    MatchPurchaseLines(t, n, inputLines ? MergedByDate(lines) : std::vector<RegisterLine>(), s);
    s.Apply(t);
    tx.Commit();
    saved = true;
    t.ledger.SetBookmark(row);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  if (saved) TellSourceFiguresChanged(true, firmId, s.dirty.months());
  BroadcastDocumentsChanged(firmId);
  return saved;
}

bool DeleteDocument(DocTables& t, std::int32_t firmId, const std::function<bool()>& confirm) {
  DocRecord doc;
  if (!doc.ReadLedgerRow(t.ledger, false)) return false;
  if (!MonthsOpen(t, {doc.DocDate}, kMsgMonthClosedForDelete)) return false;
  if (confirm && !confirm()) return false;
  WaitCursorScope wait;
  PostingSets s;
  s.Clear(firmId);
  if (doc.CountsInEventMonth()) s.dirty.AddDate(doc.DocDate);
  if (HasPurchaseMarks(doc) && KeepsNumbersInLedger(doc)) {
    const std::int32_t numbers[3] = {doc.RZ, doc.RST, doc.RZB};
    for (int reg = 0; reg < 3; ++reg)
      if (numbers[reg])
        s.purchases.Add(reg, doc.DataVAT, doc.ID, numbers[reg] > 0 ? numbers[reg] : 0);
    s.dirty.AddDate(doc.DataVAT);
  }
  bool deleted = false;
  try {
    const std::vector<std::uint8_t> row = t.ledger.GetBookmark();
    DocTransaction tx;
    // Every row of the document goes, whatever its kind says, so none is
    // left to be counted or numbered without it.
    t.pkpir.Seek(">=", {dao::Variant::Long(doc.ID)});
    while (!t.pkpir.GetNoMatch() && !t.pkpir.GetEOF() &&
           docfield::Long(t.pkpir, "doc_id") == doc.ID) {
      const PackedDate date = docfield::Date(t.pkpir, "reg_date");
      s.book.Add({static_cast<std::int32_t>(date), docfield::Long(t.pkpir, "doc_ord"), doc.ID},
                 docfield::Long(t.pkpir, "reg_no"));
      s.dirty.AddDate(date);
      t.pkpir.Delete();
      t.pkpir.MoveNext();
    }
    MatchSalesLines(t, doc, {}, s);
    MatchPurchaseLines(t, doc, {}, s);
    t.ledger.SetBookmark(row);
    t.ledger.Delete();
    t.ledger.MoveNext();
    std::vector<std::uint8_t> next;
    if (!t.ledger.GetEOF()) next = t.ledger.GetBookmark();
    s.Apply(t);
    tx.Commit();
    deleted = true;
    if (!next.empty()) t.ledger.SetBookmark(next);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  if (deleted) TellSourceFiguresChanged(true, firmId, s.dirty.months());
  BroadcastDocumentsChanged(firmId);
  return deleted;
}
