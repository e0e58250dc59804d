/*
 * Answers the sheet's questions to the declaration register by walking the rows of one symbol and
 * period end in index order. A walk opens the firm's database, seeks a place in the index "symbol"
 * and goes on row by row while RowOf recognises the key; the status then decides whether a row
 * counts. Stored files come out through TextsOfRow as whole texts, and the callbacks of the sheet
 * interpret them. A database error is told to the user and becomes the cautious answer: no new
 * file, no carry, a chain that is not ok.
 */
#include "jpk/sheet/v7register.h"

#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/send/jpkregister.h"
#include "jpk/sheet/v7rules.h"
#include "jpk/stored/jpkenum.h"
#include "platform/dao/dao.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

// What the walks need of a row, copied out of the recordset so that it stays at hand while the
// files are read.
struct RowFacts {
  std::int32_t id = 0;
  int status = 0;
  int korekta = 0;
};

// The current row is the firm's own row of the symbol and period end.
bool RowOf(CdbRecordset& rs, std::string_view symbol, PackedDate end, RowFacts& facts) {
  // A false here is also what ends the callers' loops once they leave the key; facts then keeps
  // the values of the row before.
  if (!IsJpkRegisterRowOf(rs, symbol, end)) return false;
  std::int16_t status = 0;
  std::uint8_t korekta = 0;
  ReadFieldAsLong(rs, "id", &facts.id);
  ReadFieldAsShort(rs, "status", &status);
  ReadFieldByte(rs, "korekta", &korekta);
  facts.status = status;
  facts.korekta = korekta;
  return true;
}

// The caller owns the DbRef and declares it before the recordset, so the database reference
// outlives the recordset opened from it.
CdbRecordset OpenBySymbol(DbRef& db, std::int32_t firmId) {
  OpenFirmDatabase(db, firmId);
  return JpkOpenForReading(*db.GetDatabase(), EdekRegisterTableName(), "symbol");
}

// The texts of the files of the row the recordset stands on.
bool TextsOfRow(platform::dao::CdbDatabase db, std::int32_t rowId, CdbRecordset& row,
                std::vector<std::string>& texts) {
  // The recordset must stand on the row rowId, since LoadKey reads from the current row before a
  // file can be extracted. A row without files gives true and an empty list, so callers that need
  // a file test for both.
  texts.clear();
  JPK::Enum source(std::move(db), rowId);
  if (!source.LoadKey(row)) return false;
  std::string path, name;
  while (source.ExtractStoredFile(path, name, 0, 0)) {
    // One file without a path fails the whole row; texts may then hold the files read before it
    // and counts only with a true result.
    if (path.empty()) return false;
    JpkFile file;
    file.path = path;
    texts.push_back(file.ReadAll());
    // The extracted copy is deleted once its text is in memory, before the next step overwrites
    // the path.
    std::remove(path.c_str());
  }
  return true;
}

}  // namespace

bool MayCreateJpkV7(std::int32_t firmId, std::string_view symbol, PackedDate lastDay) {
  try {
    DbRef db;
    CdbRecordset rs = OpenBySymbol(db, firmId);
    // Lands on the first row of the symbol and day, so the walk goes forward from there.
    rs.Seek(">=", {Variant(std::string()), Variant(std::string(symbol)),
                   Variant(static_cast<std::int32_t>(lastDay))});
    RowFacts row;
    // The loop ends at the first correction, so it relies on the index placing the originals of a
    // period before its corrections.
    for (; RowOf(rs, symbol, lastDay, row) && row.korekta == 0; rs.MoveNext()) {
      // Asked before the filed test because the unknown status, 3000, lies inside the filed range
      // of 32 to 3999; in the other order the user would be told that the period is certainly
      // filed.
      if (IsUnknownEdekStatus(row.status)) {
        // May have been filed: never taken for one that was, nor for none.
        MsgBox("Nie można utworzyć nowego JPK_V7 za ten okres, bo nie wiadomo, czy wysłany "
               "wcześniej JPK_V7 nie został już złożony (status nieznany).\nJego status można "
               "sprawdzić w rejestrze deklaracji.");
        return false;
      }
      if (IsFiledEdekStatus(row.status)) {
        MsgBox("Nie można utworzyć nowego JPK_V7 za ten okres, bo już jest złożony.\nJeśli "
               "chcesz utworzyć korektę, to otwórz i zaktualizuj JPK_V7 zapisany w rejestrze "
               "deklaracji.");
        return false;
      }
    }
    return true;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool FindPreviousV7Carry(std::int32_t firmId, int year, int month, bool quarterly,
                         const V7StoredCarryReader& reader, CAmount& carry) {
  carry = CAmount::FromRaw(0);
  const V7PreviousPeriod prev = PreviousV7Period(year, month, quarterly);
  // For October 2020, or the fourth quarter of 2020, the period before is September 2020. The
  // answer then comes from the VAT-7 alone, without falling back to the JPK_V7 rows.
  if (prev.IsVat7()) {
    const std::string xml =
        EdekRegKey(0, firmId, "").FindLatestFiled("VAT-7", prev.end, false, nullptr);
    return !xml.empty() && CarryOfVat7Document(xml, carry);
  }
  try {
    DbRef db;
    CdbRecordset rs = OpenBySymbol(db, firmId);
    // Both kinds can end on the same day: before the second quarter of 2024 comes a period ending
    // on 31 March, which a monthly file for March shares. A firm that changed its way of settling
    // is found in the second round.
    for (const bool kindQuarterly : {quarterly, !quarterly}) {
      const std::string symbol = kindQuarterly ? "JPK_V7K" : "JPK_V7M";
      // Seeking below the following day lands on the last row of the period end, or on an earlier
      // key, which RowOf refuses. MovePrevious then goes from the newest to the oldest.
      rs.Seek("<", {Variant(std::string()), Variant(symbol),
                    Variant(static_cast<std::int32_t>(JpkRegisterDayAfter(prev.end)))});
      RowFacts row;
      for (; RowOf(rs, symbol, prev.end, row); rs.MovePrevious()) {
        if (!IsFiledEdekStatus(row.status)) continue;
        // A file that cannot be read is passed over for the earlier ones.
        const std::vector<std::uint8_t> here = rs.GetBookmark();
        std::vector<std::string> texts;
        const bool read = TextsOfRow(*db.GetDatabase(), row.id, rs, texts);
        // MovePrevious must go on from this row, wherever the reading left the recordset.
        rs.SetBookmark(here);
        if (read && !texts.empty() && reader(texts.front(), kindQuarterly, carry)) return true;
      }
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return false;
}

V7StoredChain ReadStoredV7Chain(std::int32_t firmId, std::int32_t rowId, std::string_view symbol,
                                PackedDate periodEnd,
                                const std::function<bool(const std::string& xml, bool& complete)>& merge) {
  V7StoredChain chain;
  try {
    DbRef db;
    CdbRecordset rs = OpenBySymbol(db, firmId);
    rs.Seek("<", {Variant(std::string()), Variant(std::string(symbol)),
                  Variant(static_cast<std::int32_t>(JpkRegisterDayAfter(periodEnd)))});
    RowFacts row;
    bool complete = false;
    for (; !complete && RowOf(rs, symbol, periodEnd, row); rs.MovePrevious()) {
      // The chosen row is taken whatever its status, so a file not yet sent can be opened; the
      // other rows count only when filed.
      const bool chosen = row.id == rowId;
      if (!chosen && !IsFiledEdekStatus(row.status)) continue;
      // Until the chosen row turns up, filed rows are newer than it: they are counted but not
      // merged. With A filed, B chosen and C filed, from old to new, C gives newerFilings 1, then
      // B and A are merged unless B already completes the sheet.
      if (!chain.found && !chosen) {
        ++chain.newerFilings;
        continue;
      }
      chain.found = true;
      const std::vector<std::uint8_t> here = rs.GetBookmark();
      std::vector<std::string> texts;
      const bool read = TextsOfRow(*db.GetDatabase(), row.id, rs, texts);
      rs.SetBookmark(here);
      // Leaves ok false but found true, with merged telling how many files had gone in before the
      // failure.
      if (!read || texts.empty()) return chain;
      if (!merge(texts.front(), complete)) return chain;
      ++chain.merged;
    }
    chain.ok = chain.found;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    chain.ok = false;
  }
  return chain;
}

bool ReadStoredJpkTextsOfRow(std::int32_t firmId, std::int32_t rowId,
                             std::vector<std::string>& texts) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    // The index "id" leads straight to the row, so its symbol, period and status play no part
    // here.
    CdbRecordset rs = JpkOpenForReading(*db.GetDatabase(), EdekRegisterTableName(), "id");
    rs.Seek("=", {Variant(rowId)});
    if (rs.GetNoMatch()) return false;
    return TextsOfRow(*db.GetDatabase(), rowId, rs, texts);
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
