/*
 * Builds the test bench for the database upgrade: fills the files of an older folder, runs the
 * upgrade over it and lets the result be queried or listed as text. Folder opens files on first
 * use and holds them until Close, so a test puts rows in, closes, calls RunUpgrade and then reads
 * through Folder again. The value builders make the binary, date and currency fields that AddRow
 * can store. DumpFolder sorts tables, indexes, rows and relations, so the listings of two folders
 * can be compared as plain strings.
 */
#include "upgrade/tests/upgradetest.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "base/msgbox/msgbox_answers.h"
#include "database/folder/dbtag.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbhelpers.h"
#include "database/testing/damagedscan.h"
#include "documents/record/docblock.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "upgrade/install/upgradeinstall.h"

namespace upgradetest {

std::string Folder::File(const std::string& name) const {
  return platform::win::JoinPath(path_, name);
}

// The reference stays valid while more files are opened, since inserting into a std::map moves no
// element; Close ends it. The lookup comes first so that a file already held is not opened a
// second time.
dao::CdbDatabase& Folder::Db(const std::string& name) {
  auto it = open_.find(name);
  if (it == open_.end()) it = open_.emplace(name, engine_.OpenDatabase(File(name))).first;
  return it->second;
}

void Folder::Close() {
  for (auto& [name, db] : open_) db.Close();
  open_.clear();
}

std::int32_t Folder::AddRow(const std::string& file, const std::string& table,
                            const Values& values) {
  dao::CdbRecordset rs = Db(file).OpenRecordset(table, dao::dbOpenTable);
  rs.AddNew();
  for (const auto& [field, value] : values) rs.SetField(field, value);
  rs.Update();
  // After Update a DAO recordset is not on the row just added; the LastModified bookmark moves it
  // there, so that the counter read below is the new row's.
  rs.SetBookmark(rs.GetLastModified());
  for (short i = 0; i < rs.Fields.GetCount(); ++i)
    if (rs.Fields[i].GetAttributes() & dao::dbAutoIncrField) return rs.GetField(i).lVal();
  return 0;
}

dao::Variant Folder::Value(const std::string& file, const std::string& sql,
                           const std::vector<dao::Variant>& params) {
  dao::CdbRecordset rs = Db(file).OpenRecordset(sql, dao::dbOpenSnapshot, 0, params);
  // ADD_FAILURE marks the test failed but lets it go on, so the caller then gets an empty Variant.
  if (rs.GetEOF()) ADD_FAILURE() << "no row: " << sql;
  return rs.GetEOF() ? dao::Variant() : rs.GetField(0);
}

long Folder::Count(const std::string& file, const std::string& sql,
                   const std::vector<dao::Variant>& params) {
  dao::CdbRecordset rs = Db(file).OpenRecordset(sql, dao::dbOpenSnapshot, 0, params);
  long n = 0;
  // Counted by walking to the end: DAO's RecordCount of a snapshot covers just the rows visited so
  // far.
  for (; !rs.GetEOF(); rs.MoveNext()) ++n;
  return n;
}

bool Folder::HasField(const std::string& file, const std::string& table, const std::string& field) {
  dao::CdbTableDef t = Db(file).TableDefs[table];
  return FieldExists(t, field);
}

bool Folder::HasTable(const std::string& file, const std::string& table) {
  return TableExists(Db(file), table);
}

int Folder::Version(const std::string& file) { return GetDbTag(Db(file)); }

UpgradeRun RunUpgrade(const std::string& folder) {
  InstallSteps();
  UpgradeRun run;
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  std::string f = folder;
  run.ok = UpgradeDatabase(f, false);
  const auto& asked = answers.asked();
  // Skips the two opening questions: with five boxes shown, the last three are given back. With
  // fewer than two the list stays empty and the expectation below fails.
  for (std::size_t i = 2; i < asked.size(); ++i) run.messages.push_back(asked[i].text);
  // The two questions before the chain come first.
  EXPECT_GE(asked.size(), 2u);
  ExpectNoDamagedValues(folder);
  return run;
}

void ExpectNoDamagedValues(const std::string& folder) {
  // Whatever every generation's writer and the steps stored, the layer's
  // reading takes whole.
  for (const std::string& v : DamagedValuesUnder(folder)) ADD_FAILURE() << v;
}

void InstallSteps() {
  static std::once_flag once;
  std::call_once(once, InstallUpgradeSteps);
}

namespace {

dao::Variant BlockPart(const DocRecord& record, int from, int size) {
  const docblock::Block block = docblock::Encode(record);
  return dao::Variant::Binary(block.data() + from, static_cast<std::size_t>(size));
}

}  // namespace

dao::Variant Bin1(const DocRecord& record) { return BlockPart(record, 0, docblock::kBin1Size); }
// Starts where Bin1 ends, so the two columns put end to end give one unbroken stretch of the
// encoded block.
dao::Variant Bin2(const DocRecord& record) {
  return BlockPart(record, docblock::kBin1Size, docblock::kBin2Size);
}

// Each entry is the date in 4 bytes and the raw amount in 8, lowest byte first, then the method if
// entrySize is above 12. A date of 0x01020304 gives 04 03 02 01, and two entries at size 13 make
// 26 bytes.
dao::Variant PaymentList(std::initializer_list<ListEntry> entries, std::size_t entrySize) {
  std::vector<std::uint8_t> bytes;
  for (const ListEntry& e : entries) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(e.date >> (8 * i)));
    const auto raw = static_cast<std::uint64_t>(e.amount.GetRaw());
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
    if (entrySize > 12) bytes.push_back(e.method);
  }
  return dao::Variant::Binary(std::move(bytes));
}

dao::Variant DateValue(int year, int month, int day) {
  return dao::Variant::Date(dao::OleDateFromParts(year, month, day));
}

// Currency counts ten-thousandths, so one grosz is 100 units. The grosze are negated when the
// złoty are below 0: Money(-3, 50) is -30000 - 5000 = -35000, or -3.50. An amount between -1 and 0
// needs negative grosze, as in Money(0, -50).
dao::Variant Money(std::int32_t zloty, std::int32_t grosze) {
  return dao::Variant::Currency(std::int64_t{zloty} * 10000 + (zloty < 0 ? -grosze : grosze) * 100);
}

void WriteOwnerData(const std::string& folder, long ownerId, std::size_t size, bool health,
                    PackedDate from) {
  const std::string dir =
      platform::win::JoinPath(platform::win::JoinPath(folder, "PERSON"), std::to_string(ownerId));
  std::filesystem::create_directories(dir);
  std::string data(size, '\0');
  // Byte 551 is the last one set, so a shorter file stays all zeros and health and from have no
  // effect. The year is stored low byte first: 2024 (0x7E8) gives E8 at 550 and 07 at 551.
  if (size > 551) {
    data[543] = health ? 0x10 : 0;
    data[548] = static_cast<char>(PackedDay(from));
    data[549] = static_cast<char>(PackedMonth(from));
    data[550] = static_cast<char>(PackedYear(from) & 0xFF);
    data[551] = static_cast<char>(PackedYear(from) >> 8);
  }
  kalder::testing::WriteFile(platform::win::JoinPath(dir, "wsldata"), data);
}

namespace {

// Binary values are spelled out in full, 0x0A 0xFF as "bytes:0aff", so that a difference in one
// byte shows in the listing.
std::string ValueText(const dao::Variant& v) {
  if (v.vt() != dao::VT_BINARY) return v.Describe();
  static const char* hex = "0123456789abcdef";
  std::string out = "bytes:";
  for (std::uint8_t b : v.bytes()) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

void DumpFile(std::ostringstream& out, dao::CdbDatabase& db) {
  out << " version " << GetDbTag(db) << "\n";
  std::vector<std::string> names;
  for (short i = 0; i < db.TableDefs.GetCount(); ++i) {
    dao::CdbTableDef t = db.TableDefs[i];
    if (!(t.GetAttributes() & dao::dbSystemObject)) names.push_back(t.GetName());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    dao::CdbTableDef t = db.TableDefs[name];
    out << " table " << name << "\n";
    for (short i = 0; i < t.Fields.GetCount(); ++i) {
      dao::CdbField f = t.Fields[i];
      out << "  field " << f.GetName() << " " << f.GetType() << " " << f.GetSize() << " "
          << f.GetAttributes() << " " << f.GetAllowZeroLength() << " " << f.GetDefaultValue()
          << "\n";
    }
    std::vector<std::string> indexes;
    for (short i = 0; i < t.Indexes.GetCount(); ++i) {
      dao::CdbIndex x = t.Indexes[i];
      std::string line = "  index " + x.GetName() + " " + std::to_string(x.GetPrimary()) +
                         std::to_string(x.GetUnique()) + std::to_string(x.GetIgnoreNulls());
      for (short k = 0; k < x.Fields.GetCount(); ++k)
        line.append(" ").append(x.Fields[k].GetName());
      indexes.push_back(line);
    }
    std::sort(indexes.begin(), indexes.end());
    for (const std::string& line : indexes) out << line << "\n";
    std::vector<std::string> rows;
    dao::CdbRecordset rs = db.OpenRecordset(name, dao::dbOpenTable, dao::dbReadOnly);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::string row = "  row";
      for (short i = 0; i < rs.Fields.GetCount(); ++i)
        row.append(" ").append(ValueText(rs.GetField(i)));
      rows.push_back(row);
    }
    // Sorted as text, so rows stored in another order list alike. Fields keep the table's order,
    // so a moved column does show.
    std::sort(rows.begin(), rows.end());
    for (const std::string& row : rows) out << row << "\n";
  }
  std::vector<std::string> relations;
  for (short i = 0; i < db.Relations.GetCount(); ++i) {
    dao::CdbRelation r = db.Relations[i];
    relations.push_back(" relation " + r.GetName() + " " + r.GetTable() + " " +
                        r.GetForeignTable() + " " + std::to_string(r.GetAttributes()));
  }
  std::sort(relations.begin(), relations.end());
  for (const std::string& line : relations) out << line << "\n";
}

}  // namespace

std::string DumpFolder(const std::string& folder) {
  std::ostringstream out;
  const std::string ini = platform::win::JoinPath(folder, "database.ini");
  out << "gen " << platform::win::GetPrivateProfileString("database", "gen", "", ini) << " mod "
      << platform::win::GetPrivateProfileString("database", "mod", "", ini) << "\n";
  std::vector<std::string> files;
  // The directory gives its entries in no fixed order, hence the sort below. The extension is
  // compared by case: "x.mdb" is passed over.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".MDB") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  dao::CdbDBEngine engine;
  for (const std::string& name : files) {
    out << name << "\n";
    dao::CdbDatabase db = engine.OpenDatabase(platform::win::JoinPath(folder, name), false, true);
    DumpFile(out, db);
    db.Close();
  }
  return out.str();
}

}  // namespace upgradetest
