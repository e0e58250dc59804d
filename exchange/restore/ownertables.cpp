/*
 * Restores an owner's tables as database rows and rebuilds his binary yearly files from their
 * tab-separated form. Row tables are TableLayout descriptions whose callbacks fill or write a row
 * per line, while the binary files are gathered in memory and go to run.objectFolder. The persons'
 * layout fills a map from archive key to new database ID, and the pu and obs layouts look up their
 * parents in it, so the persons have to run first. The file builders decode a line into a separate
 * buffer and merge it afterwards, so a line that breaks off in decoding leaves the gathered data
 * as it was.
 */
#include "exchange/restore/ownertables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/ownerexport.h"
#include "exchange/export/ownerfiles.h"
#include "exchange/export/ownerparamfiles.h"
#include "exchange/restore/firmtables.h"
#include "exchange/restore/folderfiles.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/spouse.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

using K = ColumnKind;

// The months of a mask (bit 0 the first) into active<first> to active<last>.
void SetActiveMonths(dao::CdbRecordset& rs, std::uint32_t mask, int first, int last) {
  // The bit number counts from first, not from month 1: with first 2 and last 13, mask 0x801 (bits
  // 0 and 11) sets active2 and active13 and clears the ten between.
  for (int m = first; m <= last; ++m)
    WriteFieldBool(rs, "active" + std::to_string(m), ((mask >> (m - first)) & 1) != 0);
}

TableLayout LumpSumHealth() {
  TableLayout t = ObjectTable("zdr_ppe.tsv", "zdr_ppe", "składek zdrowotnych od przychodów ryczałtowych",
                              LumpSumHealthColumns());
  t.setFields = [](RowContext& row) {
    SetColumns(row);
    // Field 2 is one hexadecimal mask, spread here over the twelve columns active1 to active12.
    SetActiveMonths(*row.rs, row.fields.Hex(2), 1, 12);
  };
  return t;
}

TableLayout ScaleHealth() {
  TableLayout t = ObjectTable("zdr_pit.tsv", "zdr_pit",
                              "składek zdrowotnych od dochodów opodatkowanych na zasadach ogólnych",
                              ScaleHealthColumns());
  t.setFields = [](RowContext& row) {
    SetColumns(row);
    dao::CdbRecordset& rs = *row.rs;
    // Bit 0 linear; bit 1 set when month 13 differs.
    const std::int32_t code = row.fields.Int(1);
    WriteFieldBool(rs, "linear", (code & 1) != 0);
    // Bit 1 is a difference, not a value, so linear13 is bit 0 XOR bit 1. Code 1 gives linear and
    // linear13 both true, 2 gives false and true, 3 gives true and false.
    WriteFieldBool(rs, "linear13", ((code ^ (code >> 1)) & 1) != 0);
    // The months of this table run from 2 to 13, so bit 0 belongs to active2.
    SetActiveMonths(rs, row.fields.Hex(2), 2, 13);
  };
  return t;
}

TableLayout Spouses() {
  TableLayout t = ObjectTable("spouse.tsv", "spouse", "małżonków", SpouseColumns().columns());
  t.setFields = [](RowContext& row) {
    // The line goes through a SpouseLine instead of SetColumns, and the cut to the fields' sizes
    // has to come before the write.
    SpouseLine s;
    SpouseColumns().Read(row.fields, s);
    s.CutToFields();
    SetFieldShort(*row.rs, "from_year", s.fromYear);
    s.WriteToRecordset(*row.rs);
  };
  return t;
}

using PersonMap = std::map<std::string, std::int32_t>;

// A person that the database refuses is a counted line; the others go on and
// his rows of pu and obs find no ID.
TableLayout Persons(std::shared_ptr<PersonMap> persons) {
  const FileColumns& columns = CooperatingPersonColumns();
  const int end = FieldCountOf(columns) - 1;
  TableLayout t = ObjectTable("aso25.tsv", "aso", "współpracowników", columns);
  // This layout does its own AddNew and Update, because the ID has to be read back after the row
  // is stored and a refused row must not end the step.
  t.writeRow = [persons, end](RowContext& row) {
    dao::CdbRecordset& rs = *row.rs;
    try {
      rs.AddNew();
      SetColumns(row);
      // An empty last column leaves data_konc as AddNew made it.
      if (!row.fields.Raw(end).empty()) rs.SetField("data_konc", row.fields.Value(K::Date, end));
      rs.Update();
      // After Update, DAO does not stand on the added row; without this move the ID would be read
      // from another record.
      rs.SetBookmark(rs.GetLastModified());
      std::int32_t id = 0;
      ReadFieldAsLong(rs, "id", &id);
      (*persons)[std::string(row.fields.Raw(0))] = id;
    } catch (const dao::CdbException& e) {
      // A refused Update leaves the new row pending, and it has to be dropped before the next
      // person's AddNew. The map is filled last in the try block, so this person has no entry
      // there.
      if (rs.GetEditMode() != dao::dbEditNone) rs.CancelUpdate();
      JobLogProblem("Nie odtworzono osoby współpracującej %s %s", row.fields.Text(2, 15).c_str(),
                    row.fields.Text(1, 30).c_str());
      if (GetImportShowErrors()) ShowDaoError(e);
    }
  };
  return t;
}

// pu.tsv or obs.tsv: the owner's rows (empty key) into the main database with
// his ID, a person's into the owner's database with the person's.
std::vector<TableLayout> PersonRows(const char* file, const char* table, const char* noun,
                                    const FileColumns& columns, std::shared_ptr<PersonMap> persons) {
  // One file is described twice, split by its first field: this layout keeps the lines with an
  // empty key, the person layout below skips exactly those.
  TableLayout owner = ObjectTable(file, table, noun, columns);
  owner.database = TargetDb::Main;
  owner.keep = [](const TsvFields& f, RestoreContext&) { return f.Raw(0).empty(); };
  owner.setFields = [](RowContext& row) {
    SetColumns(row);
    SetFieldLong(*row.rs, "parent_id", row.run.objectId);
  };
  TableLayout person = ObjectTable(file, table, noun, columns);
  // An unknown person is named once for each run of his lines.
  auto lastMissing = std::make_shared<FileState<std::string>>();
  person.writeRow = [persons, lastMissing](RowContext& row) {
    const std::string key(row.fields.Raw(0));
    std::string& missing = lastMissing->At(row);
    if (key.empty()) {
      // An owner's line ends the run of a missing person. With A unknown, the lines A, A, empty, A
      // give two messages, not one or three.
      missing.clear();
      return;
    }
    const auto found = persons->find(key);
    if (found == persons->end()) {
      if (missing != key) JobLogProblem("Nie znaleziono osoby współpracującej [%s]", key.c_str());
      missing = key;
      return;
    }
    missing.clear();
    row.rs->AddNew();
    SetColumns(row);
    // The parent is the ID the database gave on restoring the person, not the key that the archive
    // uses.
    SetFieldLong(*row.rs, "parent_id", found->second);
    row.rs->Update();
  };
  return {std::move(owner), std::move(person)};
}

// --- The data files -------------------------------------------------------

std::string YearFileName(const char* format, int year) {
  char name[32];
  // Two digits of the year go into the name: 2009 with "PIT28_%02d" gives PIT28_09.
  std::snprintf(name, sizeof name, format, year % 100);
  return name;
}

using Bytes = std::vector<std::uint8_t>;

// PITPARAM or RCZPARAM: an entry per line, written when there is one.
void RestoreParamFile(RestoreContext& run, const char* file, const char* dataFile, bool lumpSum,
                      const char* failure) {
  auto bytes = std::make_shared<std::string>();
  const auto columns = ParamEntryColumns(lumpSum);
  const bool read = ReadArchiveRecords(file, "", failure, static_cast<int>(columns.size()), run, [&](const TsvFields& f) {
    // An entry has a fixed size and starts as zeros, so bytes that no column covers stay zero and
    // the next entry begins at the next multiple of kParamEntry.
    Bytes entry(kParamEntry, 0);
    TakeBlockFields(f, 0, columns, entry);
    bytes->append(entry.begin(), entry.end());
  });
  // A read that returns false writes nothing, even when some entries were already gathered.
  if (read && !bytes->empty())
    WriteRestoredFile(pw::JoinPath(run.objectFolder, dataFile), *bytes, failure);
}

// ppe.tsv (months) and PIT28.tsv (totals) into PIT28_yy, year by year.
void RestorePit28Files(RestoreContext& run) {
  // Both tables meet here under the year, so a year found in just one of them still gets its file,
  // with the other part as a fresh Pit28Data has it.
  std::map<std::uint16_t, Pit28Data> years;
  const auto months = Pit28MonthColumns();
  // Each line is read into a copy, which replaces the record only when whole.
  // The year and the month, then the record's columns.
  const int monthFields = 2 + static_cast<int>(months.size());
  ReadArchiveRecords("ppe.tsv", "", "Nie odtworzono obliczeń ryczałtu", monthFields, run, [&](const TsvFields& f) {
    const int month = f.Int(1);
    // A year holds months 1 to 12 only.
    if (month < 1 || month > 12) return;
    const auto year = static_cast<std::uint16_t>(f.Short(0));
    const auto found = years.find(year);
    // A repeated month starts from the bytes already held, not from an empty record, so the later
    // line is laid over the earlier one.
    auto bytes = found != years.end() ? found->second.month(month).bytes : Pit28MonthData().bytes;
    TakeBlockFields(f, 2, months, bytes);
    // Indexing creates a missing year, so it waits until the columns are taken; a line that fails
    // before this adds no year and hence no file.
    years[year].month(month).bytes = bytes;
  });
  const auto totals = Pit28TotalsColumns();
  ReadArchiveRecords(
      "PIT28.tsv", "", "Nie odtworzono danych do PIT-28", 1 + static_cast<int>(totals.size()), run,
      [&](const TsvFields& f) {
        const auto year = static_cast<std::uint16_t>(f.Short(0));
        const auto found = years.find(year);
        auto bytes = found != years.end() ? found->second.totals.bytes : Pit28YearTotals().bytes;
        TakeBlockFields(f, 1, totals, bytes);
        years[year].totals.bytes = bytes;
      });
  for (const auto& [year, data] : years) {
    char failure[64];
    std::snprintf(failure, sizeof failure, "Nie odtworzono obliczeń ryczałtu za rok %d", year);
    WriteRestoredFile(pw::JoinPath(run.objectFolder, YearFileName("PIT28_%02d", year)), data.ToBytes(),
                      failure);
  }
}

// PIT5.tsv, PIT5L.tsv, spit.tsv: a run of lines of one year is one file; a
// month's record marked saved (PIT-5, PIT-5L).
void RestoreAdvanceFiles(RestoreContext& run, const YearFileKind& kind, const char* format,
                         const char* failure) {
  const std::size_t size = kind.recordSize * static_cast<std::size_t>(kind.records);
  // The empty record as the program makes it.
  Bytes blank(size, 0);
  // The yearly kind does not start from zeros: its blank is the content of a newly made
  // SimplifiedAdvanceData, which also replaces the size computed above.
  if (!kind.monthly) {
    const SimplifiedAdvanceData fresh;
    blank.assign(fresh.begin(), fresh.end());
  }
  struct Group {
    bool open = false;
    int year = 0;
    Bytes bytes;
  } group;
  // Writes the gathered year and closes it. With no group open it does nothing, so the first line
  // can call it too and a table without lines yields no file.
  auto flush = [&] {
    if (!group.open) return;
    WriteRestoredFile(pw::JoinPath(run.objectFolder, YearFileName(format, group.year)),
                      std::string(group.bytes.begin(), group.bytes.end()), failure);
    group.open = false;
  };
  const int fields = (kind.monthly ? 2 : 1) + static_cast<int>(kind.columns.size());
  const bool read =
      ReadArchiveRecords(kind.table.c_str(), "", failure, fields, run, [&](const TsvFields& f) {
        const int year = static_cast<std::int16_t>(f.Short(0));
        // In a monthly table a change of year opens a file, so the lines of one year have to stand
        // together; 2010, 2010, 2011 make two files. In the yearly table each line opens its own.
        const bool opens = !kind.monthly || !group.open || year != group.year;
        const int month = kind.monthly ? f.Int(1) : 0;
        const bool placed = !kind.monthly || (month >= 1 && month <= 12);
        // Months lie one after another from January: month 3 starts at twice recordSize.
        const std::size_t at =
            placed && kind.monthly ? kind.recordSize * static_cast<std::size_t>(month - 1) : 0;
        // The record is read into a copy first; the group changes only after.
        const Bytes& base = opens ? blank : group.bytes;
        Bytes record(base.begin() + static_cast<std::ptrdiff_t>(at),
                     base.begin() + static_cast<std::ptrdiff_t>(at + kind.recordSize));
        if (placed) {
          // The mark is set before the columns are taken, so a column that covers byte 0 would
          // have the last word.
          if (kind.monthly) record[0] = 1;
          TakeBlockFields(f, kind.monthly ? 2 : 1, kind.columns, record);
        }
        if (opens) {
          flush();
          group = {true, year, blank};
        }
        // A monthly line with a month outside 1 to 12 has still opened its year above, so that
        // year gets a file even if no month is filled.
        if (!placed) return;
        std::copy(record.begin(), record.end(),
                  group.bytes.begin() + static_cast<std::ptrdiff_t>(at));
      });
  // The last year has no following line to push it out. When the read fails, that open year is
  // dropped, while years flushed earlier have already been written.
  if (read) flush();
}

}  // namespace

const std::vector<TableLayout>& OwnerDatabaseTables() {
  // Built on the first call and shared by later ones, so the layouts must hold nothing that
  // belongs to a single owner.
  static const std::vector<TableLayout> tables = {
      ObjectTable("w3.tsv", "W3", "wydatków na pojazdy", VehicleBillColumns()),
      LumpSumHealth(),
      ScaleHealth(),
      Spouses(),
  };
  return tables;
}

CooperatingPersons::CooperatingPersons() : persons_(std::make_shared<PersonMap>()) {
  // Has to stay the first table: Restore takes front() for the persons and runs the others after
  // it. The layouts capture the shared pointer, so moving them into the vector keeps them on the
  // same map.
  tables_.push_back(Persons(persons_));
  for (TableLayout& t : PersonRows("pu.tsv", "pu", "podstaw ubezpieczeń właściciela i współpracowników",
                                   ZusSettingsColumns(), persons_))
    tables_.push_back(std::move(t));
  for (TableLayout& t : PersonRows("obs.tsv", "obs", "okresów bezskładkowych właściciela i współpracowników",
                                   ZusFreePeriodColumns(), persons_))
    tables_.push_back(std::move(t));
}

void CooperatingPersons::Restore(RestoreContext& run) {
  // Persons whose file was rolled back have no IDs to give.
  if (!RunTableStep(tables_.front(), run)) persons_->clear();
  // These run even after the persons failed, since the owner's own rows do not need the map; with
  // it empty, the persons' rows are reported as not found and left out.
  for (std::size_t i = 1; i < tables_.size(); ++i) RunTableStep(tables_[i], run);
}

void RestoreOwnerDataFiles(RestoreContext& run) {
  RestoreParamFile(run, "pitparam.tsv", "PITPARAM", false, "Nie odtworzono parametrów PIT");
  RestoreParamFile(run, "ppeparam.tsv", "RCZPARAM", true, "Nie odtworzono parametrów ryczałtu");
  RestorePit28Files(run);
  // The kinds are taken by position, so their order must match the name formats here. The year
  // 2008 gives PIT5_08C, PIT5L08 and SPIT08.
  const auto& kinds = AdvanceFileKinds();
  RestoreAdvanceFiles(run, kinds[0], "PIT5_%02dC", "Nie odtworzono PIT-5");
  RestoreAdvanceFiles(run, kinds[1], "PIT5L%02d", "Nie odtworzono PIT-5L");
  RestoreAdvanceFiles(run, kinds[2], "SPIT%02d", "Nie odtworzono zaliczek uproszczonych");
}

}  // namespace kdx
