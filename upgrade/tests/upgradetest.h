#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "documents/record/docrecord.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"

namespace platform::dao {
// Values in failure messages.
inline void PrintTo(const Variant& v, std::ostream* os) { *os << v.Describe(); }
}  // namespace platform::dao

// What the tests of the upgrade steps stand on: a database folder of an older
// generation, rows put into its files, the start-up's upgrade run over it.
namespace upgradetest {

namespace dao = platform::dao;

// A field name and the value a row gets in it.
using Values = std::vector<std::pair<std::string, dao::Variant>>;

// A database folder: the program's sandbox, the folder made at a generation,
// and its files opened on demand (one engine, files kept open until Close).
class Folder {
 public:
  explicit Folder(const std::string& path) : path_(path) {}

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const;
  dao::CdbDatabase& Db(const std::string& name);
  // Closes every open file (before the upgrade and before comparing).
  void Close();

  // Appends a row to a table and gives back its counter ID (when it has one).
  std::int32_t AddRow(const std::string& file, const std::string& table, const Values& values);
  // The values of the first row an SQL statement selects (error when none).
  dao::Variant Value(const std::string& file, const std::string& sql,
                     const std::vector<dao::Variant>& params = {});
  // The number of rows an SQL statement selects.
  long Count(const std::string& file, const std::string& sql,
             const std::vector<dao::Variant>& params = {});
  bool HasField(const std::string& file, const std::string& table, const std::string& field);
  bool HasTable(const std::string& file, const std::string& table);
  int Version(const std::string& file);

 private:
  std::string path_;
  dao::CdbDBEngine engine_;
  std::map<std::string, dao::CdbDatabase> open_;
};

// The start-up's check of the folder with the upgrade: the archive and
// closing questions answered yes; every other message shown is given back.
struct UpgradeRun {
  bool ok = false;
  std::vector<std::string> messages;
};
UpgradeRun RunUpgrade(const std::string& folder);
// Fails the test for every damaged value in the database files of the folder
// (RunUpgrade checks the folder it upgraded so).
void ExpectNoDamagedValues(const std::string& folder);

// Registers the real steps once for the test program.
void InstallSteps();

// The document block of a record as the two Ledger columns.
dao::Variant Bin1(const DocRecord& record);
dao::Variant Bin2(const DocRecord& record);

// A packed payment list: entries of a date, an amount and (13-byte entries)
// a method byte.
struct ListEntry {
  PackedDate date;
  CAmount amount;
  std::uint8_t method = 0;
};
dao::Variant PaymentList(std::initializer_list<ListEntry> entries, std::size_t entrySize);

// A date as the database layer takes it.
dao::Variant DateValue(int year, int month, int day);
// An amount of złoty and grosze as a Currency value.
dao::Variant Money(std::int32_t zloty, std::int32_t grosze = 0);

// The owner data file of an owner in the folder: bytes of the given length,
// the health flag (byte 543, 0x10) and the first month (bytes 548 to 551).
void WriteOwnerData(const std::string& folder, long ownerId, std::size_t size, bool health,
                    PackedDate from);

// A listing of every database file of the folder (catalog, version mark and
// rows, in an order of their own) with database.ini's gen and mod: two folders
// with the same listing hold the same data.
std::string DumpFolder(const std::string& folder);

}  // namespace upgradetest
