/*
 * Keeps owners and their shares in firms and separate income sources in step across the main
 * database, the owner's own database file and his folder. Shares lie in two tables of like
 * columns, so the share code runs once with firms true and once with false and picks table and
 * column names by that flag. A save with shares begins a transaction, joins the new rows with the
 * other owners' stored ones, refuses a source whose sum passes the whole, replaces the rows,
 * stores the record and commits. Month ranges are compared as single keys, year * 12 + month - 1.
 */
#include "firms/ownerstore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "base/dates/month.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/failedwrite.h"
#include "firms/firmfiles.h"
#include "firms/newobject.h"
#include "firms/ownerrecord.h"

namespace dao = platform::dao;

namespace {

bool TableNamesOwner(dao::CdbDatabase& db, const char* table, std::int32_t ownerId) {
  // The table name is joined into the text because a query parameter can stand only for a value.
  // Callers here pass fixed names, and the ID goes in as a parameter.
  dao::CdbRecordset rs =
      db.OpenRecordset(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE WSL_ID = ?",
                       dao::dbOpenSnapshot, 0, {dao::Variant(ownerId)});
  std::int32_t n = 0;
  ReadFieldAsLong(rs, "n", &n);
  return n > 0;
}

// The names of the firms (short name) or separate sources (name) by ID.
std::map<std::int32_t, std::string> SourceNames(dao::CdbDatabase& db, bool firms) {
  // One query fills the map, so share rows can be named without a query for each. Both texts call
  // the name column n, which lets one loop read either table.
  std::map<std::int32_t, std::string> names;
  dao::CdbRecordset rs = db.OpenRecordset(
      firms ? "SELECT ID, NAZWA_SKROC AS n FROM Firma" : "SELECT ID, nazwa AS n FROM Zrd",
      dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int32_t id = 0;
    std::string name;
    ReadFieldAsLong(rs, "ID", &id);
    ReadFieldString(rs, "n", &name);
    names[id] = name;
  }
  return names;
}

// The current row of WslXFrm (firms) or WslXZrd, the source's name aside.
OwnerShareRow ReadShareRow(dao::CdbRecordset& rs, bool firms) {
  OwnerShareRow row;
  row.isFirm = firms;
  // The year and month columns are narrower than the row's int fields, so they pass through locals
  // of the column's width.
  std::int16_t value = 0;
  std::uint8_t byte = 0, percent = 0;
  ReadFieldAsLong(rs, firms ? "FRM_ID" : "ZRD_ID", &row.sourceId);
  ReadFieldAsShort(rs, "OD_ROK", &value);
  row.fromYear = value;
  ReadFieldByte(rs, "OD_MSC", &byte);
  row.fromMonth = byte;
  ReadFieldAsShort(rs, "DO_ROK", &value);
  row.toYear = value;
  ReadFieldByte(rs, "DO_MSC", &byte);
  row.toMonth = byte;
  ReadFieldBool(rs, "PROCENT", &percent);
  row.share.percent = percent;
  ReadFieldAsShort(rs, "LICZNIK", &value);
  row.share.numerator = value;
  ReadFieldAsShort(rs, "MIANOWNIK", &value);
  row.share.denominator = value;
  return row;
}

// Appends to rows without clearing them, which lets LoadOwnerShares call it for firms and then for
// sources and get one list.
void ReadShareRows(dao::CdbDatabase& db, bool firms, std::int32_t ownerId,
                   std::vector<OwnerShareRow>& rows) {
  const char* sql = firms
                        ? "SELECT * FROM WslXFrm WHERE WSL_ID = ? ORDER BY FRM_ID, OD_ROK, OD_MSC"
                        : "SELECT * FROM WslXZrd WHERE WSL_ID = ? ORDER BY ZRD_ID, OD_ROK, OD_MSC";
  const std::map<std::int32_t, std::string> names = SourceNames(db, firms);
  dao::CdbRecordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, {dao::Variant(ownerId)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    OwnerShareRow row = ReadShareRow(rs, firms);
    const auto name = names.find(row.sourceId);
    // A share whose source is not in the map is still returned, with its name left empty.
    if (name != names.end()) row.sourceName = name->second;
    rows.push_back(row);
  }
}

// The sum of the shares covering a month as a reduced fraction; false when
// it cannot be counted in 128 bits (many unlike denominators).
struct ShareSum {
  __int128 numerator = 0, denominator = 1;

  // Adds one share over a common denominator and reduces the result. A percentage counts over 100
  // whatever its stored denominator. The limit of 2^100 on the new denominator is tested before
  // multiplying, which leaves headroom in the 128-bit products; on false the sum is unchanged.
  // Example: 60% makes 0/1 into 60/100, reduced to 3/5, and adding 1/2 gives (3 * 2 + 1 * 5) / 10
  // = 11/10.
  bool Add(const ShareRatio& s) {
    const __int128 n = s.numerator, d = s.percent ? 100 : s.denominator;
    constexpr __int128 kLimit = static_cast<__int128>(1) << 100;
    if (d <= 0 || denominator > kLimit / d) return false;
    numerator = numerator * d + n * denominator;
    denominator *= d;
    // Euclid's algorithm leaves the greatest common divisor in a. For a sum of 0 that is the
    // denominator itself, so zero becomes 0/1.
    __int128 a = numerator < 0 ? -numerator : numerator, b = denominator;
    while (b != 0) {
      const __int128 t = a % b;
      a = b;
      b = t;
    }
    if (a > 1) {
      numerator /= a;
      denominator /= a;
    }
    return true;
  }
  bool AboveWhole() const { return numerator > denominator; }
  // Comparing the members is enough because Add keeps the fraction reduced: 1/2 + 1/2 and 100%
  // both end as 1/1.
  bool operator==(const ShareSum&) const = default;

  // "110%", "112,50%", or the fraction "7/6" when hundredths do not hold it.
  std::string Text() const {
    // Hundredths of a percent: 11/10 gives 110000 / 10 = 11000, shown as 110%, and 9/8 gives
    // 11250, shown as 112,50%. 7/6 leaves a remainder of 4 and goes on to the fraction.
    const __int128 hundredths = numerator * 10000;
    if (hundredths % denominator == 0) {
      const auto h = static_cast<long long>(hundredths / denominator);
      char buffer[48];
      if (h % 100 == 0)
        std::snprintf(buffer, sizeof buffer, "%lld%%", h / 100);
      else
        std::snprintf(buffer, sizeof buffer, "%lld,%02lld%%", h / 100, h % 100);
      return buffer;
    }
    // Beyond 64 bits the casts below would cut the number, so words stand in. They suit a sum
    // above the whole, the one case in which SourceFault asks for the text.
    if (numerator > INT64_MAX || denominator > INT64_MAX) return "ponad 100%";
    return std::to_string(static_cast<long long>(numerator)) + "/" +
           std::to_string(static_cast<long long>(denominator));
  }
};

// Undoes the month key: 24245 is 2020 * 12 + 5, so June 2020.
std::string MonthText(int key) { return CMonth(key / 12, key % 12 + 1).Format(true); }

// The months of a fault: one, a run, or a run open at either end of the
// program's months.
std::string MonthsText(int from, int to) {
  // The open ends are the keys 21600 (January 1800) and 24611 (December 2050). A single month is
  // tested first, so that a range of just one of these months is named as a month and not as an
  // open run.
  const bool openFrom = from <= kShareOpenFromYear * 12, openTo = to >= kShareOpenToYear * 12 + 11;
  if (from == to) return "w miesiącu " + MonthText(from);
  if (openFrom && openTo) return "w każdym miesiącu";
  if (openTo) return "od miesiąca " + MonthText(from);
  if (openFrom) return "do miesiąca " + MonthText(to);
  return "w miesiącach od " + MonthText(from) + " do " + MonthText(to);
}

// A firm and a separate source can bear the same ID, so the flag belongs to the key.
struct SourceKey {
  bool isFirm;
  std::int32_t id;
  auto operator<=>(const SourceKey&) const = default;
};

// The fault of one source's rows, if any.
std::optional<ShareSumFault> SourceFault(const SourceKey& key, const std::string& name,
                                         const std::vector<OwnerShareRow>& rows) {
  const std::string what = (key.isFirm ? "firmie „" : "źródle przychodów „") + name + "”";
  // A share below nothing, or a fraction of no whole, is no part of the
  // source: beside the others it could hide a sum above the whole.
  for (const OwnerShareRow& r : rows) {
    const ShareRatio& s = r.share;
    // Passed over are empty ranges, zero shares and sound ones: above zero, and either a
    // percentage or over a denominator of at least 1. The first row left is the fault, and it may
    // be another owner's stored row.
    if (r.FromIndex() > r.ToIndex() || s.numerator == 0 ||
        (s.numerator > 0 && (s.percent || s.denominator > 0)))
      continue;
    const std::string text = s.percent ? std::to_string(s.numerator) + "%"
                                       : std::to_string(s.numerator) + "/" + std::to_string(s.denominator);
    return ShareSumFault{key.isFirm, key.id, r.FromIndex(), r.ToIndex(),
                         "Udział właściciela w " + what + " " + MonthsText(r.FromIndex(), r.ToIndex()) +
                             " wynosi " + text +
                             ", a udział nie może być ujemny ani mieć mianownika mniejszego od jedności."};
  }
  // The sum can change only where a range starts or has just ended, so it is enough to add up once
  // per stretch between such edges. Example: 60% for 2020-01 to 2020-12 and 50% from 2020-07 on
  // give the edges 24240, 24246, 24252 and 24612. The sums are 60%, 110% and 50%, so the fault
  // runs from 24246 to 24251, July to December 2020.
  std::vector<int> edges;
  for (const OwnerShareRow& r : rows) {
    // A zero share adds nothing, and with a denominator of 0 it would make Add give up, so it is
    // left out here and in the sum below.
    if (r.share.numerator == 0 || r.FromIndex() > r.ToIndex()) continue;
    edges.push_back(r.FromIndex());
    // The month after the end, since the end month itself still counts.
    edges.push_back(r.ToIndex() + 1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::optional<ShareSumFault> fault;
  ShareSum faultSum;
  bool uncounted = false;
  // The last edge only closes the stretch before it, so the loop stops one short.
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int month = edges[i];
    ShareSum sum;
    bool counted = true;
    for (const OwnerShareRow& r : rows)
      if (r.share.numerator != 0 && r.FromIndex() <= month && month <= r.ToIndex())
        counted = counted && sum.Add(r.share);
    if (fault) {
      // The run goes on while the sum stays the same.
      if (counted && !uncounted && sum == faultSum) {
        fault->to = edges[i + 1] - 1;
        continue;
      }
      // Only the first run is reported. A stretch that could not be counted is not extended,
      // because its partial sum says nothing about the next one.
      break;
    }
    if (counted && !sum.AboveWhole()) continue;
    fault = ShareSumFault{key.isFirm, key.id, month, edges[i + 1] - 1, {}};
    faultSum = sum;
    uncounted = !counted;
  }
  if (!fault) return fault;
  fault->message =
      "Udziały właścicieli w " + what + " " + MonthsText(fault->from, fault->to) +
      (uncounted ? " są zbyt rozdrobnione, by je zsumować" : " wynoszą razem " + faultSum.Text()) +
      ", a razem nie mogą przekroczyć całości.";
  return fault;
}

// Replaces the whole set: the owner's old rows go from both tables and the given ones are added,
// so empty rows leave him without shares. It opens no transaction of its own; the caller's
// transaction is what brings the old rows back if an insert fails.
void WriteShareRows(dao::CdbDatabase& db, std::int32_t ownerId,
                    const std::vector<OwnerShareRow>& rows) {
  db.Execute("DELETE FROM WslXFrm WHERE WSL_ID = ?", dao::dbFailOnError, {dao::Variant(ownerId)});
  db.Execute("DELETE FROM WslXZrd WHERE WSL_ID = ?", dao::dbFailOnError, {dao::Variant(ownerId)});
  for (const bool firms : {true, false}) {
    dao::CdbRecordset rs = db.OpenRecordset(firms ? "WslXFrm" : "WslXZrd", dao::dbOpenTable);
    for (const OwnerShareRow& row : rows) {
      if (row.isFirm != firms) continue;
      rs.AddNew();
      SetFieldLong(rs, firms ? "FRM_ID" : "ZRD_ID", row.sourceId);
      SetFieldLong(rs, "WSL_ID", ownerId);
      SetFieldShort(rs, "OD_ROK", row.fromYear);
      SetFieldByte(rs, "OD_MSC", row.fromMonth);
      SetFieldShort(rs, "DO_ROK", row.toYear);
      SetFieldByte(rs, "DO_MSC", row.toMonth);
      WriteFieldBool(rs, "PROCENT", row.share.percent != 0);
      SetFieldShort(rs, "LICZNIK", row.share.numerator);
      SetFieldShort(rs, "MIANOWNIK", row.share.denominator);
      rs.Update();
    }
  }
}

}  // namespace

bool CreateOwner(OwnerRecord& record) {
  // A record that already has an ID is refused without a message, since saving it here would not
  // make a new owner.
  if (record.id != 0) return false;
  return CreateObjectWithDatabase(
      record.id, [&](const NewRowHook& onNewRow) { return record.Save(onNewRow); }, "WSL.MDB",
      GetOwnerDatabasePath, GetOwnerFolder);
}

bool OwnerHasShares(std::int32_t ownerId) {
  dao::CdbDatabase* db = GetMainDatabase();
  return db &&
         (TableNamesOwner(*db, "WslXFrm", ownerId) || TableNamesOwner(*db, "WslXZrd", ownerId));
}

bool DeleteOwner(std::int32_t ownerId) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  const std::string path = GetOwnerDatabasePath(ownerId);
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    if (OwnerHasShares(ownerId)) {
      MsgBox("Nie można usunąć tego właściciela\nIstnieją zapisy dot. udziałów",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // The database is held exclusively while it is deleted, so that no one
    // opens it in between (a file open elsewhere refuses the lock).
    dao::CdbDatabase held;
    // Remembered because the answer is needed twice: to take the lock now and to delete the file
    // after the commit. An owner without a database file can still be deleted.
    const bool exists = PathExists(path);
    if (exists) {
      // Asked before the exclusive open, so a database this program's own pool is using is refused
      // before the lock is tried.
      if (IsPooledDatabaseInUse(path)) {
        MsgBox("Nie można usunąć bazy danych właściciela, bo jest w użyciu",
               MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      try {
        held = GetDbEngine().OpenDatabase(path, true);
      } catch (const dao::CdbException&) {
        MsgBox("Nie można usunąć bazy danych właściciela, bo jest w użyciu",
               MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
    // The rights and the owner's row go together or not at all. The rights are matched by class as
    // well as by number, so rows of another class with the same number stay.
    workspace.BeginTrans();
    for (const char* table : {"UsrXRit", "GrpXRit"})
      db->Execute(std::string("DELETE FROM ") + table + " WHERE RIT_CLASS = 3 AND RIT_OBJECT = ?",
                  dao::dbFailOnError, {dao::Variant(ownerId)});
    db->Execute("DELETE FROM Wsl WHERE ID = ?", dao::dbFailOnError, {dao::Variant(ownerId)});
    workspace.CommitTrans();
    // The file goes only after the commit, because a rollback could not bring it back. From here
    // on a failure is told but the result stays true, as the row is gone. The handle is closed
    // first, since Windows does not delete a file held open exclusively.
    if (exists) {
      held.Close();
      std::error_code ec;
      // remove also gives false, with no error code, when there was no file to delete, so that
      // case is told too.
      if (!std::filesystem::remove(path, ec) || ec)
        MsgBox(FormatStringId(65318, {path}), MB_OK | MB_ICONEXCLAMATION);
    }
  } catch (const dao::CdbException& e) {
    return FailedWrite(workspace, e);
  }
  const std::string folder = GetOwnerFolder(ownerId);
  if (PathExists(folder) && !DeleteFolder(folder))
    MsgBox(FormatStringId(65319, {folder}), MB_OK | MB_ICONEXCLAMATION);
  return true;
}

bool LoadOwnerShares(std::int32_t ownerId, std::vector<OwnerShareRow>& rows) {
  // On a false result rows may hold what was read before the error, so callers must go by the
  // result.
  rows.clear();
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    ReadShareRows(*db, true, ownerId, rows);
    ReadShareRows(*db, false, ownerId, rows);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// Returns at the first wrong row. *bad is set before a row's tests, so each return below already
// carries its index, and it becomes -1 when all rows pass. The share test does not look at the
// percent flag, so a percentage needs its denominator filled too: 50 over 100 passes.
std::string CheckOwnerShares(const std::vector<OwnerShareRow>& rows, int* bad) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (bad) *bad = static_cast<int>(i);
    const OwnerShareRow& r = rows[i];
    if (r.sourceId == 0) return "Wybierz firmę lub źródło przychodów.";
    if (r.share.numerator <= 0 || r.share.denominator <= 0 ||
        r.share.numerator > r.share.denominator)
      return "Udział musi być większy od zera i nie większy od całości.";
    if (r.fromMonth < 1 || r.fromMonth > 12 || r.toMonth < 1 || r.toMonth > 12 ||
        r.FromIndex() > r.ToIndex())
      return "Początek okresu udziału nie może być późniejszy od jego końca.";
    // Comparing with earlier rows covers every pair once and puts the blame on the later row. Both
    // ends count: January to June and June to December 2020 share key 24245 and overlap.
    for (std::size_t j = 0; j < i; ++j) {
      const OwnerShareRow& o = rows[j];
      if (o.isFirm == r.isFirm && o.sourceId == r.sourceId && o.FromIndex() <= r.ToIndex() &&
          r.FromIndex() <= o.ToIndex())
        return "Okresy udziałów w tym samym źródle nie mogą na siebie zachodzić.";
    }
  }
  if (bad) *bad = -1;
  return {};
}

std::vector<ShareSumFault> FindShareSumFaults(dao::CdbDatabase& db, std::int32_t ownerId,
                                              const std::vector<OwnerShareRow>& rows) {
  // With an owner given, only the sources his new rows name get a key here. Stored rows join
  // existing keys below, so other sources are never summed and a fault there does not block his
  // save.
  std::map<SourceKey, std::vector<OwnerShareRow>> bySource;
  if (ownerId != 0)
    for (const OwnerShareRow& r : rows) bySource[{r.isFirm, r.sourceId}].push_back(r);
  std::vector<ShareSumFault> faults;
  // The flag's order puts faults of firms first, although SourceKey sorts false, the separate
  // sources, before true.
  for (const bool firms : {true, false}) {
    const std::map<std::int32_t, std::string> names = SourceNames(db, firms);
    const std::string sql = std::string("SELECT * FROM ") + (firms ? "WslXFrm" : "WslXZrd") +
                            (ownerId != 0 ? " WHERE WSL_ID <> ?" : "");
    dao::CdbRecordset rs =
        db.OpenRecordset(sql, dao::dbOpenSnapshot, 0,
                         ownerId != 0 ? std::vector<dao::Variant>{dao::Variant(ownerId)}
                                      : std::vector<dao::Variant>{});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const OwnerShareRow row = ReadShareRow(rs, firms);
      const auto it = bySource.find({firms, row.sourceId});
      if (ownerId == 0)
        bySource[{firms, row.sourceId}].push_back(row);
      else if (it != bySource.end())
        it->second.push_back(row);
    }
    for (const auto& [key, sourceRows] : bySource) {
      if (key.isFirm != firms) continue;
      const auto name = names.find(key.id);
      // A source without a name entry is shown by its number, such as nr 12.
      const std::string shown = name != names.end() ? name->second : "nr " + std::to_string(key.id);
      if (auto fault = SourceFault(key, shown, sourceRows)) faults.push_back(std::move(*fault));
    }
  }
  return faults;
}

// Null shares leave the stored ones alone, while an empty list deletes them.
bool SaveOwnerWithShares(OwnerRecord& record, const std::vector<OwnerShareRow>* shares) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db || record.id == 0) return false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    workspace.BeginTrans();
    if (shares) {
      // Read within the transaction: the other owners' rows as they stand.
      const std::vector<ShareSumFault> faults = FindShareSumFaults(*db, record.id, *shares);
      // Nothing has been written yet, but the transaction is open and must be ended before the
      // message waits for the user. Only the first fault is shown.
      if (!faults.empty()) {
        workspace.Rollback();
        MsgBox(faults.front().message, MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      WriteShareRows(*db, record.id, *shares);
    }
    // The record last: its block file is written once the rows are in.
    if (!record.Save()) {
      // Takes back the share rows written above, so that shares and record do not part.
      workspace.Rollback();
      return false;
    }
    workspace.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    return FailedWrite(workspace, e);
  }
}

// Changes one byte of the block file and touches no database row, so it needs no transaction.
bool SetOwnerMarking(std::int32_t ownerId, std::uint8_t marking) {
  return SetBlockFileByte(GetOwnerBlockPath(ownerId), ownerblock::kBlockSize, ownerblock::kMarking,
                          marking);
}

bool ListShareSources(std::vector<ShareSource>& sources) {
  // Emptied before the database is asked for, so a failure to get one leaves no old entries
  // behind.
  sources.clear();
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    for (const bool firms : {true, false}) {
      dao::CdbRecordset rs =
          db->OpenRecordset(firms ? "SELECT ID, NAZWA_SKROC AS n FROM Firma ORDER BY NAZWA_SKROC"
                                  : "SELECT ID, nazwa AS n FROM Zrd ORDER BY nazwa",
                            dao::dbOpenSnapshot);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        ShareSource source;
        source.isFirm = firms;
        ReadFieldAsLong(rs, "ID", &source.id);
        ReadFieldString(rs, "n", &source.name);
        sources.push_back(source);
      }
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
