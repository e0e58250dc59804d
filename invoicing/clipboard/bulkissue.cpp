#include "invoicing/clipboard/bulkissue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/ratechoice.h"
#include "invoicing/model/vatrates.h"

namespace dao = platform::dao;

namespace {

bool MovesStock(const ClipInvoice& doc) { return doc.type != -1 || doc.docType == 1; }

void AddStockLines(const ClipInvoice& doc, GoodsQtyAccumulator& acc) {
  for (const InvLine& line : doc.lines)
    if (line.fromStock) acc.Add(DecodeBase36Digits(line), -line.QuantityAsAmount());
}

// The firm's joint-numbering option; false (after a message) without its row.
bool ReadJointNumbering(std::int32_t firmId, bool& joint) {
  dao::CdbDatabase* main = GetMainDatabase();
  try {
    if (!main) dao::ThrowDaoError(dao::err::kObjectInvalid);
    dao::CdbRecordset firma = main->OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
    firma.SetIndex("ID");
    firma.Seek("=", {dao::Variant(firmId)});
    if (firma.GetNoMatch()) {
      MsgBox("Nie znaleziono firmy", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    std::uint8_t common = 0;
    ReadFieldBool(firma, "CommonNum", &common);
    joint = common != 0;
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

struct CachedRate {
  std::string code;
  std::int32_t rate = 0;
};

}  // namespace

int IssueClipboardInvoices(InvoiceClipboard& clipboard, std::string_view series, bool monthly,
                           const CDate& issueDate, dao::CdbDatabase& db) {
  auto& items = clipboard.Items();
  const std::uint8_t rateSet = VatSetForDate(issueDate);
  bool joint = false;
  if (!ReadJointNumbering(clipboard.FirmId(), joint)) return 0;
  {
    GoodsQtyAccumulator check(&db);
    for (const auto& doc : items)
      if (MovesStock(*doc)) AddStockLines(*doc, check);
    if (!check.Check()) return 0;
  }
  const bool several = items.size() > 1;
  std::unique_ptr<StepProgress> progress;
  auto step = [&](const char* text) {
    if (!several) return;
    progress = CreateCancellableProgress();
    progress->SetText(text);
    progress->SetRange(static_cast<int>(items.size()));
  };

  step("Przeliczanie nowych dokumentów...");
  std::vector<CachedRate> cache;
  int pos = 0;
  for (auto& docPtr : items) {
    ClipInvoice& doc = *docPtr;
    if (progress) progress->SetPos(++pos);
    if (doc.issueDate == issueDate) continue;
    if (doc.type == -1) {
      doc.paid = 0;
    } else {
      doc.shipDate = issueDate;
      doc.docType = 0;
    }
    if (issueDate.year() >= 2014 && (doc.shipDateKind == 4 || doc.shipDateKind == 6)) {
      doc.dueDate = issueDate;
    } else {
      const int term = doc.dueDate.IsNull() || doc.issueDate.IsNull() ? 0 : doc.dueDate.DaysSince(doc.issueDate);
      doc.dueDate = issueDate;
      doc.dueDate.AddDays(term);
    }
    doc.issueDate = issueDate;
    bool recompute = doc.corrCount > 0;
    if (doc.rateSet != rateSet) {
      doc.rateSet = rateSet;
      recompute = recompute || doc.type != 1;
    }
    if (!doc.currency.IsHome()) {
      const std::string code = doc.currency.Code();
      auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedRate& c) { return c.code == code; });
      if (found == cache.end()) {
        std::int32_t rate = doc.currency.Encode();
        if (!ChooseDocumentRate(issueDate, code, rate, "rezygnację z wystawienia dokumentów")) return 0;
        if (cache.size() >= 64) cache.pop_back();
        cache.push_back({code, rate});
        found = cache.end() - 1;
      }
      CurrencyRate fresh;
      fresh.Set(code, found->rate);
      if (fresh.RateDiffers(doc.currency)) {
        for (InvLine& line : doc.lines) {
          line.price = ConvertPriceByRates(line.price, doc.currency, fresh);
          if (doc.IsMarginInvoice()) line.SetPurchasePrice(ConvertPriceByRates(line.PurchasePrice(), doc.currency, fresh));
        }
        doc.currency = fresh;
        recompute = true;
      }
    }
    if (recompute) doc.RecomputeTotal();
  }

  step("Wystawianie nowych dokumentów...");
  int issued = 0;
  dao::CdbDBEngine& engine = GetDbEngine();
  while (!items.empty()) {
    if (progress && progress->Cancelled()) break;
    ClipInvoice& doc = *items.front();
    doc.series = series;
    doc.flags = 0;
    const bool docJoint = joint && doc.type != -1;
    bool begun = false;
    try {
      engine.BeginTrans();
      begun = true;
      db.LockForWriting();
      numbering_detail::NextNumber(db, series, monthly, docJoint, doc.type, issueDate, doc.number, doc.suffix);
      dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
      rs.AddNew();
      SetFieldString(rs, "series", doc.series);
      WriteInvoiceColumns(rs, doc, monthly, false);
      LinePtrArray lines(false);
      for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        doc.lines[i].position = static_cast<std::uint16_t>(i + 1);
        lines.Set(static_cast<int>(i), &doc.lines[i]);
      }
      InvLineBlock block;
      if (!block.SetLines(lines)) dao::ThrowDaoError(dao::err::kFieldTooSmall, "Lin");
      block.WriteToRecord(rs);
      if (doc.type == -1) {
        WriteFieldBool(rs, "Bal", true);
        SetFieldLong(rs, "BalDate", 0);
      } else {
        UpdateInvoiceBalance(db, rs);
      }
      rs.Update();
      if (MovesStock(doc)) {
        GoodsQtyAccumulator acc(&db);
        acc.SetMode(doc.type == -1 ? GoodsQtyAccumulator::kReservation : GoodsQtyAccumulator::kStock);
        AddStockLines(doc, acc);
        acc.Apply();
      }
      engine.CommitTrans();
    } catch (const dao::CdbException& e) {
      if (begun) engine.Rollback();
      if (e.Number() == dao::err::kDuplicateKey)
        MsgBox(FormatStringId(65240, {std::to_string(doc.number) + doc.suffix}), MB_OK | MB_ICONEXCLAMATION);
      else
        ShowDaoError(e);
      break;
    }
    clipboard.Remove(0);
    ++issued;
    if (progress) progress->SetPos(issued);
  }
  return issued;
}
