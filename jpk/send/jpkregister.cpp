#include "jpk/send/jpkregister.h"

#include <ctime>

#include "base/app/appcontext.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "jpk/common/jpkhelpers.h"
#include "platform/dao/dao.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

PackedDate JpkRegisterDayAfter(PackedDate day) {
  PackedDate next = day;
  if (!PackedDateAddDays(next, 1)) next = day + 1;
  return next;
}

bool IsJpkRegisterRowOf(CdbRecordset& rs, std::string_view symbol, PackedDate lastDay) {
  if (rs.GetNoMatch() || rs.GetEOF() || rs.GetBOF()) return false;
  std::string sub, rowSymbol;
  std::int32_t thru = 0;
  ReadFieldString(rs, "sub", &sub);
  ReadFieldString(rs, "symbol", &rowSymbol);
  ReadFieldAsLong(rs, "thru_date", &thru);
  return sub.empty() && rowSymbol == symbol && static_cast<PackedDate>(thru) == lastDay;
}

namespace {

void AddAttachment(CdbRecordset& appx, std::int32_t id, const std::string& name,
                   const std::vector<std::uint8_t>& blob) {
  appx.AddNew();
  SetFieldLong(appx, "edek_id", id);
  SetFieldString(appx, "name", name);
  appx.SetField("blob", Variant::Binary(blob.data(), blob.size()));
  appx.Update();
}

}  // namespace

JpkRegisterResult WriteJpkRegisterRow(std::int32_t firmId, const JpkRegisterEntry& entry,
                                      const std::vector<PackedJpkPart>& parts,
                                      std::int32_t& rowId) {
  rowId = 0;
  // The parts are read before the transaction, which then only writes.
  std::vector<std::vector<std::uint8_t>> zips(parts.size()), aes(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!ReadWholeFile(parts[i].zipPath, zips[i])) {
      ShowFileException(FileError::FromErrno(errno, parts[i].ZipName()));
      return JpkRegisterResult::Failed;
    }
    if (!ReadWholeFile(parts[i].aesPath, aes[i])) {
      ShowFileException(FileError::FromErrno(errno, parts[i].AesName()));
      return JpkRegisterResult::Failed;
    }
  }
  bool inTransaction = false;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", false);
    rs.Seek("<", {Variant(std::string()), Variant(entry.symbol),
                  Variant(static_cast<std::int32_t>(JpkRegisterDayAfter(entry.lastDay)))});
    std::vector<std::uint8_t> replaced;
    for (; IsJpkRegisterRowOf(rs, entry.symbol, entry.lastDay); rs.MovePrevious()) {
      std::int16_t status = 0;
      ReadFieldAsShort(rs, "status", &status);
      if (status >= kEdekHandedOver) continue;
      if (entry.status < status &&
          MsgBox("Ten dokument zastąpi w rejestrze dokument podpisany",
                 MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) {
        if (entry.status < 1000) return JpkRegisterResult::Kept;
        break;
      }
      replaced = rs.GetBookmark();
      break;
    }

    platform::dao::CdbDBEngine& engine = GetDbEngine();
    engine.BeginTrans();
    inTransaction = true;
    if (!replaced.empty()) {
      rs.SetBookmark(replaced);
      rs.Delete();
    }
    rs.AddNew();
    SetFieldString(rs, "sub", "");
    SetFieldLong(rs, "from_date", static_cast<std::int32_t>(entry.firstDay));
    SetFieldLong(rs, "thru_date", static_cast<std::int32_t>(entry.lastDay));
    SetFieldString(rs, "symbol", entry.symbol);
    SetFieldString(rs, "name", entry.name);
    SetFieldByte(rs, "korekta", entry.korekta);
    SetFieldShort(rs, "status", entry.status);
    SetFieldString(rs, "ref", entry.ref);
    SetFieldByte(rs, "auth", entry.auth);
    WriteFieldBool(rs, "complete", true);
    SetFieldByte(rs, "type", 1);
    const std::int64_t now = std::time(nullptr);
    const std::int64_t none = 0;
    WriteFieldTime(rs, "time_chgd", &now);
    WriteFieldTime(rs, "time_sent", entry.status >= kEdekHandedOver ? &now : &none);
    SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
    SetFieldString(rs, "doc", entry.doc);
    rs.SetField("UPO", TextToVariantOrNull(entry.upo));
    rs.SetField("info", TextToVariantOrNull(entry.info));
    if (!entry.us.empty()) SetFieldString(rs, "US", CutToChars(entry.us, 40));
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "id", &id);
    CdbRecordset appx =
        db.GetDatabase()->OpenRecordset(EdekAttachmentTableName(), platform::dao::dbOpenTable);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      AddAttachment(appx, id, parts[i].ZipName(), zips[i]);
      AddAttachment(appx, id, parts[i].AesName(), aes[i]);
    }
    engine.CommitTrans();
    inTransaction = false;
    rowId = id;
  } catch (const CdbException& e) {
    if (inTransaction) {
      try {
        GetDbEngine().Rollback();
      } catch (const CdbException&) {
      }
    }
    ShowDaoError(e);
    return JpkRegisterResult::Failed;
  }
  NotifyRegisterRow(EdekRegKey(0, firmId, ""), rowId);
  return JpkRegisterResult::Written;
}

int CountEarlierFilings(std::int32_t firmId, std::string_view symbol, PackedDate lastDay,
                        int correctionStyle, const JpkFile& first) {
  if (symbol.rfind("JPK_V7", 0) == 0) {
    // The purpose stands in the header, near the top of the file.
    JpkFileReader reader(first);
    std::string head(65536, '\0');
    const long n = reader.Read(head.data(), head.size());
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string mark = "<CelZlozenia poz=\"P_7\">";
    const std::size_t at = head.find(mark);
    return at != std::string::npos && at + mark.size() < head.size() &&
                   head[at + mark.size()] == '2'
               ? 1
               : 0;
  }
  if (correctionStyle == 0) return 0;
  int count = 0;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    CdbRecordset rs = JpkOpenForReading(*db.GetDatabase(), EdekRegisterTableName(), "symbol");
    rs.Seek(">=", {Variant(std::string()), Variant(std::string(symbol)),
                   Variant(static_cast<std::int32_t>(lastDay))});
    for (; IsJpkRegisterRowOf(rs, symbol, lastDay); rs.MoveNext()) {
      std::int16_t status = 0;
      ReadFieldAsShort(rs, "status", &status);
      if (status < kEdekHandedOver || status > 3999) continue;
      std::uint8_t korekta = 0;
      ReadFieldByte(rs, "korekta", &korekta);
      if (korekta > 1)
        count = korekta;
      else
        ++count;
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return count;
}
