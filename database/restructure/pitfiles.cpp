/*
 * Converts one employee's yearly PIT-11 and PIT-40 files and the contract file into rows that
 * share the employee's ID. PIT-11 records are decoded and encoded anew, PIT-40 records are stored
 * as read, and contracts are split into columns. Damage found in a PIT file is shown and makes the
 * result false while the remaining files are still converted, so false can go with rows already
 * added. Errors that aren't caught here end the work at once.
 */
#include "database/restructure/pitfiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "base/app/appfiles.h"
#include "base/dates/month.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/records/pit11record.h"
#include "database/restructure/recordlayout.h"
#include "platform/win/codepage.h"

namespace dao = platform::dao;

namespace {

// The limit per yearly file; bytes beyond it aren't read. It also keeps nr, the record's position,
// well within a byte.
constexpr std::size_t kPit11Records = 64;
constexpr std::size_t kPit11Descriptions = 32768;
constexpr std::size_t kPit40Record = 384;
constexpr int kContractRecord = 512;
constexpr std::uint16_t kOwnAmounts = 1 << 6;
constexpr std::uint16_t kNonResident = 1 << 8;

using K = LegacyKind;

// Two-digit years turn at 90: 95 gives 1995 and 5 gives 2005.
int YearOf(int number) { return number >= 90 ? 1900 + number : 2000 + number; }

// Stores a whole record as one binary value; pit11 gets the newly encoded image this way, pit40
// the bytes of the file.
void SetStruct(dao::CdbRecordset& rs, const unsigned char* bytes, std::size_t size) {
  dao::Variant value;
  MakeBinaryVariant(value, bytes, static_cast<std::int32_t>(size));
  rs.SetField("struct", value);
}

// The descriptions of the marked records, in their order, from the year's
// description file; false when it could not be read (told).
bool ReadPit11Descriptions(const std::string& folder, int year, const std::vector<bool>& marked,
                           std::vector<std::string>& descriptions) {
  char name[16];
  std::snprintf(name, sizeof name, "pit11m%02d", year % 100);
  const std::string path = FindFileNoCase(folder, name);
  // A missing file isn't a failure: the descriptions stay empty and the folder needn't be kept for
  // it.
  if (!PathExists(path)) return true;
  std::vector<unsigned char> bytes(kPit11Descriptions);
  std::size_t size = 0;
  try {
    size = ReadLegacyHead(path, bytes.data(), bytes.size());
  } catch (const FileError& e) {
    ShowFileException(e);
    return false;
  }
  std::size_t at = 0;
  // The texts lie one after another, each ended by a zero byte, with nothing to say whose they
  // are; counting the marked records matches them. With records 0 and 2 marked and the texts "ab"
  // and "cd", at goes 0, 3, 6, and descriptions 0 and 2 are filled. An unmarked record must not
  // use up a text.
  for (std::size_t i = 0; i < marked.size() && at < size; ++i) {
    if (!marked[i]) continue;
    descriptions[i] = LegacyText(bytes.data() + at, size - at);
    const void* end = std::memchr(bytes.data() + at, 0, size - at);
    // A last text without a zero byte runs to the end of the data, and setting at to size ends the
    // loop.
    at = end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes.data()) + 1
             : size;
  }
  return true;
}

bool ConvertPit11File(dao::CdbRecordset& rs, const std::string& folder,
                      const NumberedLegacyFile& file, std::int32_t id) {
  const int year = YearOf(file.number);
  const std::string path = folder + "/" + file.name;
  std::vector<std::uint8_t> bytes(Pit11Record::kSize * kPit11Records, 0);
  const std::size_t size = ReadLegacyHead(path, bytes.data(), bytes.size());
  // A part of a record at the end does not decode: told, and the folder kept.
  std::vector<Pit11Record> records;
  bool whole = true;
  for (std::size_t at = 0; at < size; at += Pit11Record::kSize) {
    Pit11Record r;
    // The piece is cut to the bytes really read. Otherwise a partial last record would be filled
    // up with the buffer's zeros and could pass as a whole one.
    if (!r.Decode(std::span(bytes).subspan(at, std::min(Pit11Record::kSize, size - at)))) {
      whole = false;
      break;
    }
    // Done before Encode below, so the stored image has the folded groups.
    r.FoldOlderContractGroups();
    records.push_back(r);
  }
  // The records decoded before the damaged part are still stored; just the result turns false.
  if (!whole) ShowFileDamagedMessage(path);
  std::vector<bool> marked(records.size());
  bool anyMarked = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    marked[i] = records[i].ordZu;
    anyMarked = anyMarked || marked[i];
  }
  std::vector<std::string> descriptions(records.size());
  // The description file is looked for only if a record is marked. If reading it fails, the rows
  // go in with empty descriptions and the result is false.
  const bool read = !anyMarked || ReadPit11Descriptions(folder, year, marked, descriptions);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::array<std::uint8_t, Pit11Record::kSize> image = records[i].Encode();
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    SetFieldInt16(rs, "yr", static_cast<std::int16_t>(year));
    // Numbers the records from 0 in file order, which tells the rows of one employee and year
    // apart.
    SetFieldByte(rs, "nr", static_cast<std::uint8_t>(i));
    SetFieldString(rs, "descr", descriptions[i]);
    SetStruct(rs, image.data(), image.size());
    rs.Update();
  }
  return whole && read;
}

bool ConvertPit40File(dao::CdbRecordset& rs, const std::string& folder,
                      const NumberedLegacyFile& file, std::int32_t id) {
  const std::string path = folder + "/" + file.name;
  std::array<unsigned char, kPit40Record> r{};
  // A PIT-40 file gives a single row. A short one gives none, so no half-filled struct is stored.
  if (ReadLegacyHead(path, r.data(), r.size()) < kPit40Record) {
    ShowFileDamagedMessage(path);
    return false;
  }
  rs.AddNew();
  SetFieldLong(rs, "ee_id", id);
  SetFieldInt16(rs, "yr", static_cast<std::int16_t>(YearOf(file.number)));
  SetStruct(rs, r.data(), r.size());
  rs.Update();
  return true;
}

const std::vector<LegacyField>& ContractLayout() {
  // The document date and number in bytes 0 to 5 and the flag word at 18 are handled in
  // ConvertContracts, which may also replace the amounts at 98, 106 and 114 before this layout is
  // applied.
  static const std::vector<LegacyField> layout = {
      {6, K::Date, "bill_date"},
      {10, K::Date, "from_date"},
      {14, K::Date, "thru_date"},
      {20, K::Amount, "bill_amt"},
      {28, K::Ratio, "rt_ee_emeryt"},
      {30, K::Ratio, "rt_ee_rent"},
      {32, K::Ratio, "rt_chorob"},
      {34, K::Ratio, "rt_wypad"},
      {36, K::Ratio, "rt_zdrow"},
      {38, K::Ratio, "rt_zdrow_odl"},
      {40, K::Ratio, "rt_fp"},
      {42, K::Ratio, "rt_fgsp"},
      {44, K::Ratio, "rt_cost"},
      {46, K::Amount, "cost"},
      {54, K::Amount, "tax_due"},
      {62, K::Amount, "bonus1"},
      {70, K::Amount, "bonus2"},
      {78, K::Amount, "zdrow_potrac"},
      {86, K::Byte, "zal_round"},
      {87, K::Text, "tytul_ub", 7},
      {94, K::Ratio, "rt_er_emeryt"},
      {96, K::Ratio, "rt_er_rent"},
      {98, K::Amount, "doc_amt"},
      {106, K::Amount, "podst_emeryt"},
      {114, K::Amount, "podst_chorob"},
      {175, K::Text, "miejsce", 31},
      {206, K::Text, "miejsce_rku", 31},
      {237, K::Text, "bonus1_descr", 31},
      {268, K::Text, "bonus2_descr", 31},
      {299, K::Text, "subject1", 71},
      {370, K::Text, "subject2", 71},
      {441, K::Text, "subject3", 71},
  };
  return layout;
}

// Bits 6 and 8 are left out on purpose of their use: bit 6 chooses the source of three amounts,
// and bit 8 is stored inverted as resident.
constexpr struct {
  int bit;
  const char* field;
} kContractFlags[] = {
    {0, "dzielo"},        {1, "w_zakladzie"},   {2, "copyright"},
    {3, "art22pkt9ust5"}, {4, "wyzsza_stawka"}, {7, "ryczalt"},
};

void ConvertContracts(dao::CdbRecordset& rs, const std::string& folder, std::int32_t id,
                      const unsigned char* eedata) {
  std::array<unsigned char, kContractRecord> copy{};
  ForEachLegacyRecord(folder, "contract.tsu", kContractRecord, [&](const unsigned char* r) {
    std::memcpy(copy.data(), r, copy.size());
    // For 0x0081, bits 0 and 7 set dzielo and ryczalt. Bit 6 is clear, so the three amounts are
    // replaced, and bit 8 is clear, so resident is true.
    const auto flags = ReadLegacy<std::uint16_t>(r + 18);
    // Without bit 6 the contract has no amounts of its own, and doc_amt, podst_emeryt and
    // podst_chorob take bill_amt from byte 20: a bill of 1000 gives 1000 in all three. The change
    // goes into the copy because the record is const.
    if (!(flags & kOwnAmounts))
      for (std::size_t at : {98, 106, 114}) std::memcpy(copy.data() + at, r + 20, 8);
    MonthIndex month;
    month.Set(ReadLegacy<std::uint16_t>(r + 2), r[1]);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    SetFieldInt16(rs, "doc_mth", static_cast<std::int16_t>(month.value));
    SetFieldByte(rs, "doc_day", r[0]);
    SetFieldLong(rs, "number", ReadLegacy<std::int16_t>(r + 4));
    WriteLegacyFields(rs, copy.data(), ContractLayout());
    for (const auto& f : kContractFlags) WriteFieldBool(rs, f.field, (flags >> f.bit) & 1);
    WriteFieldBool(rs, "resident", !(flags & kNonResident));
    // The name comes from the employee's data and not from the contract, so eedata must hold at
    // least 77 bytes.
    SetFieldString(rs, "nazwisko", LegacyText(eedata, 30));
    SetFieldString(rs, "imie", LegacyText(eedata + 62, 15));
    rs.Update();
  });
}

}  // namespace

bool ConvertPitAndContractFiles(const PitContractTables& tables, const std::string& folder,
                                std::int32_t id, const unsigned char* eedata) {
  bool all = true;
  // The call stands before "&& all" for a reason: the other way round, the first failure would
  // short-circuit the test and the later files would not be converted.
  for (const NumberedLegacyFile& file : ListNumberedLegacyFiles(folder, "pit11_"))
    all = ConvertPit11File(tables.pit11, folder, file, id) && all;
  for (const NumberedLegacyFile& file : ListNumberedLegacyFiles(folder, "pit40_"))
    all = ConvertPit40File(tables.pit40, folder, file, id) && all;
  // Contracts have no part in the result; their failures come as exceptions.
  ConvertContracts(tables.contract, folder, id, eedata);
  return all;
}
