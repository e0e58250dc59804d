#include "invoicing/model/invoicesave.h"

#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/numbering.h"

namespace dao = platform::dao;

namespace {

// A non-owning array of the document's lines with positions 1, 2, ...
void LinesOf(ClipInvoice& doc, LinePtrArray& out) {
  out = LinePtrArray(false);
  int slot = 0;
  for (InvLine& line : doc.lines) {
    line.position = static_cast<std::uint16_t>(slot + 1);
    out.Set(slot++, &line);
  }
}

void WritePreviousAdvances(dao::CdbDatabase& db, const ClipInvoice& doc, std::int32_t id,
                           const AdvList& advances) {
  // A changed advance invoice lists its advances anew.
  db.Execute("DELETE FROM prev_adv WHERE inv_id = ?", dao::dbFailOnError, {dao::Variant(id)});
  AdvEntry self;
  self.Set(doc.issueDate.ToPacked(), 0, doc.number, {}, {}, {});
  dao::CdbRecordset rs = db.OpenRecordset("prev_adv", dao::dbOpenTable);
  for (const AdvEntry& e : advances.Entries()) {
    if (AdvEntry::Compare(e, self) > 0) continue;
    rs.AddNew();
    SetFieldLong(rs, "inv_id", id);
    SetFieldShort(rs, "ord", 2);
    rs.SetField("full_no", TextToVariantOrNull(AdvEntryFullNumber(e)));
    rs.SetField("ref", TextToVariantOrNull(e.ksefNumber));
    const CDate date(e.date);
    WriteFieldDate(rs, "inv_date", &date);
    rs.Update();
  }
}

void ApplyGoods(dao::CdbDatabase& db, const InvoiceSaveRequest& req) {
  const ClipInvoice& doc = *req.doc;
  auto apply = [&](GoodsQtyAccumulator* acc) {
    if (!acc) return;
    acc->SetDatabase(&db);
    acc->Apply();
  };
  if (doc.type == -1) {
    apply(req.reservations);
    return;
  }
  if (doc.type == 0 && doc.typex == 1) return;
  apply(req.stock);
  if (!req.releaseOrder || req.applyToId == 0) return;
  dao::CdbRecordset order = db.OpenRecordset("Invoice", dao::dbOpenTable);
  order.SetIndex("PrimaryKey");
  order.Seek("=", {dao::Variant(req.applyToId)});
  if (order.GetNoMatch()) return;
  std::uint8_t docType = 0;
  ReadFieldByte(order, "doc_type", &docType);
  if (docType != 1) return;
  order.Edit();
  SetFieldByte(order, "doc_type", 0);
  order.Update();
  apply(req.reservations);
}

std::string TypedNumber(std::int32_t number, std::string_view suffix) {
  return std::to_string(number) + std::string(suffix);
}

}  // namespace

bool NumberStillFree(dao::CdbDatabase& db, std::string_view series, const CDate& issueDate, std::int32_t number,
                     std::string_view suffix, std::int32_t id, bool monthly, bool jointNumbering, std::int16_t type,
                     InvoiceSaveOutcome& out) {
  const std::int32_t free =
      numbering_detail::CheckNumber(db, series, issueDate, number, id, monthly, jointNumbering, type);
  if (free == number) return true;
  GetDbEngine().Rollback();
  MsgBox(FormatStringId(65240, {TypedNumber(number, suffix)}), MB_OK | MB_ICONEXCLAMATION);
  out.result = InvoiceSaveResult::kNumberTaken;
  out.proposedNumber = free;
  return false;
}

void ShowNumberedSaveError(const dao::CdbException& e, std::int32_t number, std::string_view suffix) {
  if (e.Number() == dao::err::kDuplicateKey)
    MsgBox(FormatStringId(65240, {TypedNumber(number, suffix)}), MB_OK | MB_ICONEXCLAMATION);
  else
    ShowDaoError(e);
}

bool CheckLinesFitInvoice(const ClipInvoice& doc) {
  ClipInvoice copy;
  copy.lines = doc.lines;
  LinePtrArray lines;
  LinesOf(copy, lines);
  if (SerializeLines(lines).size() <= InvLineBlock::kMaxArrayBytes) return true;
  MsgBox("Pozycje dokumentu zajmują zbyt wiele miejsca, by można go było zapisać.\n"
         "Skróć opisy lub podstawy zwolnienia albo podziel dokument na dwa.",
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}

InvoiceSaveOutcome SaveInvoiceDocument(dao::CdbDatabase& db, InvoiceSaveRequest& req) {
  InvoiceSaveOutcome out;
  ClipInvoice& doc = *req.doc;
  if (const std::string refusal = InvoiceRateRefusal(doc.FullNumber(), doc.currency); !refusal.empty()) {
    MsgBox(refusal + "\nDokument nie został zapisany.", MB_OK | MB_ICONEXCLAMATION);
    return out;
  }
  if (req.writeLines && !CheckLinesFitInvoice(doc)) return out;
  LinePtrArray lines;
  LinesOf(doc, lines);
  dao::CdbDBEngine& engine = GetDbEngine();
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    db.LockForWriting();
    if (!NumberStillFree(db, doc.series, doc.issueDate, doc.number, doc.suffix, req.id, req.monthly,
                         req.jointNumbering, doc.type, out))
      return out;
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (req.id == 0) {
      rs.AddNew();
      SetFieldString(rs, "series", doc.series);
      if (doc.type >= 0 && req.applyToId != 0) {
        SetFieldLong(rs, "ApplyToID", req.applyToId);
        SetFieldLong(rs, "ApplyNo", doc.applyNumber);
        WriteFieldDate(rs, "ApplyDate", &doc.applyDate);
        rs.SetField("ApplyNoSuffix", TextToVariantOrNull(doc.applySuffix));
      }
    } else {
      rs.Seek("=", {dao::Variant(req.id)});
      if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
      rs.Edit();
    }
    WriteInvoiceColumns(rs, doc, req.monthly, req.keepOptionBit7);
    if (req.writeLines) {
      InvLineBlock block;
      if (req.id != 0) block.ReadFromRecord(rs);
      block.SetLines(lines);
      block.WriteToRecord(rs);
    }
    if (doc.type == -1 || (doc.type == 0 && doc.typex == 1)) {
      WriteFieldBool(rs, "Bal", true);
      SetFieldLong(rs, "BalDate", 0);
    } else {
      UpdateInvoiceBalance(db, rs);
    }
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    ReadFieldAsLong(rs, "ID", &out.id);
    if (doc.IsAdvanceOrSettlement() && req.advances)
      WritePreviousAdvances(db, doc, out.id, *req.advances);
    ApplyGoods(db, req);
    engine.CommitTrans();
    begun = false;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowNumberedSaveError(e, doc.number, doc.suffix);
    out.result = InvoiceSaveResult::kFailed;
    return out;
  }
  doc.id = out.id;
  out.result = InvoiceSaveResult::kSaved;
  if (req.rememberChoices) {
    if (doc.marginKind != 0) SetUserIniInt("Faktura", "Marza", doc.marginKind);
    if (doc.type != -1 && !doc.IsAdvanceOrSettlement() && !doc.shipMonthly)
      SetUserIniInt("Faktura", "ShipDateType", doc.shipDateKind);
  }
  return out;
}
