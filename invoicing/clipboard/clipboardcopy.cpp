#include <memory>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "invoicing/clipboard/clipboard.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

bool CopyInvoiceToClipboard(std::int32_t firmId, std::string_view firmName, dao::CdbRecordset& invoice,
                            dao::CdbRecordset& sesh, dao::CdbRecordset& prevAdv) {
  InvoiceClipboard& clip = TheInvoiceClipboard();
  if (!clip.EnsureFirm(firmId, firmName)) return false;
  auto doc = std::make_unique<ClipInvoice>();
  try {
    if (!doc->Load(invoice, &sesh, &prevAdv, clip.GetPurpose() == InvoiceClipboard::kIssuing)) return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const std::bad_alloc&) {
    MsgBoxId(65306, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const bool proForma = doc->type == -1;
  clip.Append(std::move(doc));
  MsgBoxTimed(std::string(proForma ? "Pro forma" : "Faktura") + " została skopiowana do schowka", 1200);
  return true;
}

bool CopyInvoicesToClipboard(std::int32_t firmId, std::string_view firmName, std::string_view series,
                             std::int16_t per, std::int16_t type, std::int32_t first, std::int32_t last) {
  InvoiceClipboard& clip = TheInvoiceClipboard();
  if (!clip.EnsureFirm(firmId, firmName)) return false;
  std::unique_ptr<StepProgress> progress;
  if (first < last) {
    progress = CreateCancellableProgress();
    progress->SetText("Wczytywanie faktur...");
    progress->SetRange(last - first + 1);
  }
  std::vector<std::unique_ptr<ClipInvoice>> loaded;
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return false;
  dao::CdbDatabase& db = *ref.GetDatabase();
  try {
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("TypedNr");
    dao::CdbRecordset sesh = db.OpenRecordset("sesh", dao::dbOpenTable, dao::dbReadOnly);
    sesh.SetIndex("sesh_no");
    dao::CdbRecordset prevAdv = db.OpenRecordset("prev_adv", dao::dbOpenTable, dao::dbReadOnly);
    prevAdv.SetIndex("ord");
    rs.Seek(">=", {dao::Variant(series), dao::Variant(type), dao::Variant(per), dao::Variant(first)});
    const bool issuing = clip.GetPurpose() == InvoiceClipboard::kIssuing;
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::string s;
      std::int16_t t = 0, p = 0;
      std::int32_t no = 0;
      std::uint8_t typex = 0;
      ReadFieldString(rs, "series", &s);
      ReadFieldAsShort(rs, "Type", &t);
      ReadFieldAsShort(rs, "per", &p);
      ReadFieldAsLong(rs, "No", &no);
      if (!platform::win::EqualsNoCasePl(s, series) || t != type || p != per || no > last) break;
      ReadFieldByte(rs, "typex", &typex);
      if ((t == 1 && typex == 0) || (t == 0 && typex != 0) || (t == -1 && typex == 2)) continue;
      auto doc = std::make_unique<ClipInvoice>();
      if (!doc->Load(rs, &sesh, &prevAdv, issuing)) return false;
      loaded.push_back(std::move(doc));
      if (progress) {
        progress->SetPos(no - first + 1);
        if (progress->Cancelled()) return false;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const std::bad_alloc&) {
    MsgBoxId(65306, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  progress.reset();
  const bool proForma = type == -1;
  if (loaded.empty()) {
    MsgBox("Nie skopiowano żadnych " + InvoiceCountWord(proForma, 5), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  const int count = static_cast<int>(loaded.size());
  for (auto& doc : loaded) clip.Append(std::move(doc));
  MsgBoxTimed("Skopiowano do schowka " + std::to_string(count) + " " + InvoiceCountWord(proForma, count), 1500);
  return true;
}
