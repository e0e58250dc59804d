/*
 * Records JPK documents and their packed and encrypted files in the firm's register, and reads
 * back what was filed for a period. A document that is only registered takes one step,
 * WriteJpkRegisterRow, which may replace an unfiled row. An upload takes two: ReserveJpkSending
 * stores the row with its reference before any part goes, and SettleJpkSending later puts the
 * answer into that row. Both ways of adding a row read the part files first and share AddRow.
 * ReadJpkPeriodFilings supplies the rows from which the next correction number and the questions
 * to the user are worked out.
 */
#include "jpk/send/jpkregister.h"

#include <algorithm>

#include "base/app/appcontext.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/upo/fetchupo.h"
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
  // A seek that finds nothing, or a MovePrevious past the first row, leaves no current record, so
  // the position is tested before any field is read.
  if (rs.GetNoMatch() || rs.GetEOF() || rs.GetBOF()) return false;
  std::string sub, rowSymbol;
  std::int32_t thru = 0;
  ReadFieldString(rs, "sub", &sub);
  ReadFieldString(rs, "symbol", &rowSymbol);
  ReadFieldAsLong(rs, "thru_date", &thru);
  return sub.empty() && rowSymbol == symbol && static_cast<PackedDate>(thru) == lastDay;
}

namespace {

// Links the blob to its register row through edek_id; DeleteRow finds the attachments by the same
// field.
void AddAttachment(CdbRecordset& appx, std::int32_t id, const std::string& name,
                   const std::vector<std::uint8_t>& blob) {
  appx.AddNew();
  SetFieldLong(appx, "edek_id", id);
  SetFieldString(appx, "name", name);
  appx.SetField("blob", Variant::Binary(blob.data(), blob.size()));
  appx.Update();
}

}  // namespace

namespace jpkregister_detail {

// The parts' zips and encrypted files, read before a transaction that then
// only writes; false, told, when one cannot be read.
bool ReadParts(const std::vector<PackedJpkPart>& parts, std::vector<std::vector<std::uint8_t>>& zips,
               std::vector<std::vector<std::uint8_t>>& aes) {
  // Both vectors get one slot per part, so index i means the same part in parts, zips and aes;
  // AddRow relies on this.
  zips.assign(parts.size(), {});
  aes.assign(parts.size(), {});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!ReadWholeFile(parts[i].zipPath, zips[i])) {
      ShowFileException(FileError::FromErrno(errno, parts[i].ZipName()));
      return false;
    }
    if (!ReadWholeFile(parts[i].aesPath, aes[i])) {
      ShowFileException(FileError::FromErrno(errno, parts[i].AesName()));
      return false;
    }
  }
  return true;
}

// Adds the row and its attachments (in the caller's transaction); its id.
std::int32_t AddRow(DbRef& db, CdbRecordset& rs, const JpkRegisterEntry& entry,
                    const std::vector<PackedJpkPart>& parts,
                    const std::vector<std::vector<std::uint8_t>>& zips,
                    const std::vector<std::vector<std::uint8_t>>& aes) {
  rs.AddNew();
  SetEdekRowHead(rs, {.symbol = entry.symbol,
                      .name = entry.name,
                      .ref = entry.ref,
                      .firstDay = entry.firstDay,
                      .lastDay = entry.lastDay,
                      .korekta = entry.korekta,
                      .authKind = entry.auth,
                      .type = 1,
                      .status = entry.status});
  SetFieldString(rs, "doc", entry.doc);
  rs.SetField("UPO", TextToVariantOrNull(entry.upo));
  rs.SetField("info", TextToVariantOrNull(entry.info));
  // An empty text leaves the field unset; a longer one is cut to 40 characters.
  if (!entry.us.empty()) SetFieldString(rs, "US", CutToChars(entry.us, 40));
  rs.Update();
  // After Update, DAO does not make the added record current. Without this move the id would be
  // read from another row and the attachments linked to it.
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "id", &id);
  CdbRecordset appx =
      db.GetDatabase()->OpenRecordset(EdekAttachmentTableName(), platform::dao::dbOpenTable);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    AddAttachment(appx, id, parts[i].ZipName(), zips[i]);
    AddAttachment(appx, id, parts[i].AesName(), aes[i]);
  }
  return id;
}

// The newest unfiled row (below 32) of the entry's symbol and period, which
// a new one replaces: its bookmark, empty for none; a new status below its
// asks first (kept: Cancel for a document not sent).
bool FindReplaced(CdbRecordset& rs, const JpkRegisterEntry& entry, std::vector<std::uint8_t>& replaced) {
  replaced.clear();
  // Seeks to the last key before the day after the period. For a period ending 28 February the key
  // is 1 March, so the period's own rows lie just before it; seeking below 28 February itself
  // would skip them all.
  rs.Seek("<", {Variant(std::string()), Variant(entry.symbol),
                Variant(static_cast<std::int32_t>(JpkRegisterDayAfter(entry.lastDay)))});
  for (; IsJpkRegisterRowOf(rs, entry.symbol, entry.lastDay); rs.MovePrevious()) {
    std::int16_t status = 0;
    ReadFieldAsShort(rs, "status", &status);
    // A filed row does not end the search: an older unfiled row of the same period may stand
    // before it.
    if (status >= kEdekHandedOver) continue;
    // With 24 stored, a new 16 asks first, while a new 24 or an upload's 3000 replaces the row
    // unasked.
    if (entry.status < status &&
        MsgBox("Ten dokument zastąpi w rejestrze dokument podpisany",
               MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) {
      if (entry.status < 1000) return false;
      break;
    }
    replaced = rs.GetBookmark();
    break;
  }
  return true;
}

// Deletes the row at the bookmark and its attachments.
void DeleteRow(DbRef& db, CdbRecordset& rs, const std::vector<std::uint8_t>& bookmark) {
  std::int32_t id = 0;
  rs.SetBookmark(bookmark);
  // The id has to be read before Delete, since a deleted record's fields can no longer be read and
  // the attachments are found by it.
  ReadFieldAsLong(rs, "id", &id);
  rs.Delete();
  db.GetDatabase()->Execute("DELETE FROM " + EdekAttachmentTableName() + " WHERE edek_id = ?",
                            platform::dao::dbFailOnError, {Variant(id)});
}

}  // namespace jpkregister_detail

// Files are read and the user is asked before the transaction starts, so no message box holds it
// open. rowId stays 0 unless the result is Written.
JpkRegisterResult WriteJpkRegisterRow(std::int32_t firmId, const JpkRegisterEntry& entry,
                                      const std::vector<PackedJpkPart>& parts,
                                      std::int32_t& rowId) {
  rowId = 0;
  std::vector<std::vector<std::uint8_t>> zips, aes;
  if (!jpkregister_detail::ReadParts(parts, zips, aes)) return JpkRegisterResult::Failed;
  DbRef db;
  std::vector<std::uint8_t> replaced;
  try {
    OpenFirmDatabase(db, firmId);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", true);
    if (!jpkregister_detail::FindReplaced(rs, entry, replaced)) return JpkRegisterResult::Kept;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return JpkRegisterResult::Failed;
  }
  std::int32_t id = 0;
  if (!RunRegisterTransaction([&] {
        CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", false);
        // The old row goes in the same transaction that adds the new one, so a failed insert does
        // not cost the user the earlier document.
        if (!replaced.empty()) jpkregister_detail::DeleteRow(db, rs, replaced);
        id = jpkregister_detail::AddRow(db, rs, entry, parts, zips, aes);
      }))
    return JpkRegisterResult::Failed;
  rowId = id;
  // Announced only after the transaction has succeeded, with the id of a row that exists.
  NotifyRegisterRow(EdekRegKey(0, firmId, ""), rowId);
  return JpkRegisterResult::Written;
}

SentDocument JpkSentDocument(std::string_view symbol, PackedDate lastDay, std::uint8_t korekta,
                             const std::string& fileName) {
  SentDocument d;
  d.symbol = symbol;
  d.lastDay = lastDay;
  d.korekta = korekta;
  d.type = 1;
  // Narrows the match to rows holding this file, so another file of a set for the same period does
  // not count as an earlier sending of it.
  d.same = HoldsOneOfJpkFiles({fileName});
  return d;
}

SendingRowResult ReserveJpkSending(std::int32_t firmId, const JpkRegisterEntry& entry,
                                   const std::vector<PackedJpkPart>& parts,
                                   const std::string& fileName,
                                   const std::vector<std::int32_t>& known,
                                   std::vector<SentRow>& appeared, std::int32_t& rowId) {
  rowId = 0;
  std::vector<std::vector<std::uint8_t>> zips, aes;
  if (!jpkregister_detail::ReadParts(parts, zips, aes)) return SendingRowResult::Failed;
  const EdekRegKey key(0, firmId, "");
  // The row is added in the callback, under the lock that also covers the check for new rows. On
  // Conflict the caller gets them in appeared and decides whether to try again with a longer known
  // list.
  const SendingRowResult result = WriteSendingUnderLock(
      key, JpkSentDocument(entry.symbol, entry.lastDay, entry.korekta, fileName), known, 0,
      appeared, [&](DbRef& db, CdbRecordset& rs) {
        rowId = jpkregister_detail::AddRow(db, rs, entry, parts, zips, aes);
        return true;
      });
  if (result == SendingRowResult::Written) NotifyRegisterRow(key, rowId);
  return result;
}

// Passes on only the answer; the signed document and the attachments stay as ReserveJpkSending
// stored them.
bool SettleJpkSending(std::int32_t firmId, std::int32_t rowId, const JpkRegisterEntry& entry) {
  return SettleEdekSending(EdekRegKey(0, firmId, ""), rowId, entry.symbol, entry.lastDay, entry.status, entry.ref,
                           entry.info, entry.upo);
}

JpkPeriodFilings ReadJpkPeriodFilings(std::int32_t firmId, std::string_view symbol,
                                      PackedDate lastDay) {
  SentDocument period;
  period.symbol = symbol;
  period.lastDay = lastDay;
  period.type = 1;
  // Takes in originals and corrections alike, and no file is named, so every file of a set counts.
  period.anyCorrection = true;
  JpkPeriodFilings filings;
  filings.read = FindSentRows(EdekRegKey(0, firmId, ""), period, filings.rows);
  return filings;
}

// The order of the rows matters. Corrections 0, 0, 3 give 1, 2, 3, and a further row with 0 gives
// 4; without correctionNumbers the same four rows also give 4, but simply as their number.
int JpkPeriodFilings::Count(bool correctionNumbers) const {
  int count = 0;
  for (const SentRow& row : rows) {
    if (correctionNumbers && row.korekta > 1)
      count = row.korekta;
    else
      ++count;
  }
  return count;
}

int JpkPeriodFilings::Unknown() const {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const SentRow& row) {
    return row.status < 0 || IsUnknownEdekStatus(row.status);
  }));
}

int CountEarlierFilings(const JpkPeriodFilings& filings, std::string_view symbol,
                        int correctionStyle, const JpkFile& first) {
  // Tests for a prefix, so JPK_V7M and JPK_V7K both match. For these the register's rows play no
  // part in the result.
  if (symbol.rfind("JPK_V7", 0) == 0) {
    // The purpose stands in the header, near the top of the file.
    JpkFileReader reader(first);
    std::string head(65536, '\0');
    const long n = reader.Read(head.data(), head.size());
    // A failed or empty read leaves an empty head, which gives 0 like a file without the mark.
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string mark = "<CelZlozenia poz=\"P_7\">";
    const std::size_t at = head.find(mark);
    // The size check covers a mark that ends exactly where the head does, with no character after
    // it to compare.
    return at != std::string::npos && at + mark.size() < head.size() &&
                   head[at + mark.size()] == '2'
               ? 1
               : 0;
  }
  if (correctionStyle == 0) return 0;
  return filings.Count(true);
}
