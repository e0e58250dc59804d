#include "invoicing/model/invoicedelete.h"

#include <string>
#include <vector>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicerow.h"

namespace dao = platform::dao;

namespace {

struct DocKey {
  std::int32_t id = 0;
  std::int16_t type = 0;
  std::uint8_t typex = 0;
  std::int32_t number = 0;
  std::string suffix;
  CDate date;
  std::int32_t applyTo = 0;
  std::uint8_t corrCount = 0;
  std::uint8_t docType = 0;
};

DocKey ReadKey(dao::CdbRecordset& rs) {
  DocKey k;
  ReadFieldAsLong(rs, "ID", &k.id);
  ReadFieldAsShort(rs, "Type", &k.type);
  ReadFieldByte(rs, "typex", &k.typex);
  ReadFieldAsLong(rs, "No", &k.number);
  ReadFieldString(rs, "NoSuffix", &k.suffix);
  GetDateField(rs, "DocDate", k.date);
  ReadFieldAsLong(rs, "ApplyToID", &k.applyTo);
  ReadFieldByte(rs, "CorrCnt", &k.corrCount);
  ReadFieldByte(rs, "doc_type", &k.docType);
  return k;
}

bool IsCorrection(const DocKey& k) { return k.type > 1 || (k.type == -1 && k.typex == 2); }

bool AskDelete() {
  return MsgBox(LoadStringId(65189), MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES;
}

// The documents based on the base (rows with its ApplyToID, pro formas
// skipped).
std::vector<DocKey> Based(dao::CdbDatabase& db, std::int32_t base) {
  std::vector<DocKey> out;
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("apply");
  rs.Seek(">=", {dao::Variant(base)});
  for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
    DocKey k = ReadKey(rs);
    if (k.applyTo != base) break;
    if (k.type != -1) out.push_back(std::move(k));
  }
  return out;
}

// A document of the order issued after the correction (or the same day with a
// higher ID) takes it into account; the first such with a number, else none.
bool LaterDocumentOfOrder(dao::CdbDatabase& db, const DocKey& correction, DocKey& found) {
  auto takes = [&](const DocKey& d) {
    return d.date > correction.date || (d.date == correction.date && d.id > correction.id);
  };
  std::vector<std::int32_t> withCorrections;
  for (const DocKey& d : Based(db, correction.applyTo)) {
    if (takes(d)) {
      found = d;
      return d.number != 0;
    }
    if (d.corrCount != 0 && withCorrections.size() < 64) withCorrections.push_back(d.id);
  }
  for (std::int32_t id : withCorrections)
    for (const DocKey& d : Based(db, id))
      if (takes(d)) {
        found = d;
        return d.number != 0;
      }
  return false;
}

bool DeleteCorrection(dao::CdbDatabase& db, const DocKey& corr) {
  if (!AskDelete()) return false;
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    if (corr.type == -1) {
      DocKey later;
      if (LaterDocumentOfOrder(db, corr, later)) {
        MsgBox("Nie można usunąć korekty, bo z datą " + later.date.Format() + " wystawiono fakturę nr " +
                   std::to_string(later.number) + later.suffix + " ją uwzględniającą",
               MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
    dao::CdbRecordset base = db.OpenRecordset("Invoice", dao::dbOpenTable);
    base.SetIndex("PrimaryKey");
    base.Seek("=", {dao::Variant(corr.applyTo)});
    InvLineBlock block;
    GoodsQtyAccumulator acc(&db);
    bool changeBase = false;
    DocKey baseKey;
    if (!base.GetNoMatch()) {
      baseKey = ReadKey(base);
      block.ReadFromRecord(base);
      const int index = block.FindCorrection(corr.date.ToPacked(), corr.number);
      if (index >= 0) {
        if (block.CorrectionOverlapsLater(index)) {
          MsgBox("Nie można usunąć korekty, bo są następne korekty zmieniające te same pozycje",
                 MB_OK | MB_ICONEXCLAMATION);
          return false;
        }
        const bool movesStock = corr.type == 3 || (corr.type == 2 && corr.typex != 1);
        if (movesStock || (corr.type == -1 && baseKey.docType == 1)) {
          acc.SetMode(movesStock ? GoodsQtyAccumulator::kStock : GoodsQtyAccumulator::kReservation);
          block.StockChangesOfCorrection(index, acc);
          if (!acc.Check()) return false;
        }
        block.RemoveCorrectionAt(index);
        changeBase = true;
      }
    }
    engine.BeginTrans();
    begun = true;
    db.LockForWriting();
    acc.Apply();
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(corr.id)});
    if (!rs.GetNoMatch()) rs.Delete();
    if (changeBase) {
      base.Seek("=", {dao::Variant(corr.applyTo)});
      if (base.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
      base.Edit();
      block.WriteToRecord(base);
      if (corr.type == 3 || (corr.type == 2 && corr.typex != 1)) UpdateInvoiceBalance(db, base);
      base.Update();
    }
    engine.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowDaoError(e);
    return true;  // the window refills in any case
  }
}

bool DeleteOther(dao::CdbDatabase& db, dao::CdbRecordset& rs, const DocKey& doc) {
  if (doc.type >= 0 || (doc.type == -1 && doc.typex == 1)) {
    if (doc.corrCount != 0) {
      MsgBox("Nie można usunąć dokumentu, do którego jest korekta", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if ((doc.type == 0 && doc.typex != 1) || doc.type == 1) {
      dao::CdbRecordset pay = db.OpenRecordset("inv_pay", dao::dbOpenTable, dao::dbReadOnly);
      pay.SetIndex("inv");
      pay.Seek(">=", {dao::Variant(doc.id)});
      std::int32_t invId = 0;
      if (!pay.GetNoMatch()) ReadFieldAsLong(pay, "inv_id", &invId);
      if (invId == doc.id) {
        MsgBox("Nie można usunąć dokumentu, do którego są wpłaty", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
  }
  if (!AskDelete()) return false;
  GoodsQtyAccumulator acc(&db);
  const bool movesGoods = !(doc.type == -1 && doc.docType != 1) && !(doc.type == 0 && doc.typex == 1);
  if (movesGoods) {
    acc.SetMode(doc.type >= 0 ? GoodsQtyAccumulator::kStock : GoodsQtyAccumulator::kReservation);
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray lines;
    block.GetLines(lines);
    for (int i = 0; i < lines.Size(); ++i)
      if (const InvLine* line = lines.At(i); line && line->fromStock)
        acc.Add(DecodeBase36Digits(*line), line->QuantityAsAmount());
    if (!acc.Check()) return false;
  }
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    db.LockForWriting();
    acc.Apply();
    rs.Seek("=", {dao::Variant(doc.id)});
    if (!rs.GetNoMatch()) rs.Delete();
    engine.CommitTrans();
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowDaoError(e);
  }
  return true;
}

}  // namespace

bool DeleteInvoiceDocument(dao::CdbDatabase& db, std::int32_t id) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(id)});
    if (rs.GetNoMatch()) return false;
    const DocKey doc = ReadKey(rs);
    return IsCorrection(doc) ? DeleteCorrection(db, doc) : DeleteOther(db, rs, doc);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
