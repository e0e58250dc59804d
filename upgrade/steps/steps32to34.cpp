// The upgrade steps of generations 32 and 34: incomes by identifier (auth),
// the monthly figures of 2010 and the euro rates (ecb.tsu into ecbx.tsu) of
// the main database's folder; the firms' payment references (PrRef) into
// payref and the employees' parameters of August 2019 to January 2020 marked
// in their legacy files eeparms.tsu (the schema changes are declared in
// database/upgrade/schema32to34.cpp).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bank/currency/currencyrate.h"
#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/databaseini.h"
#include "database/legacy/recordfile.h"
#include "database/pool/legacyeeparms.h"
#include "database/restructure/databasepass.h"
#include "database/restructure/employeefolders.h"
#include "database/restructure/recordlayout.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPrRefSize = 1024;
constexpr std::uint16_t kFirstPrRefMonth = 24096;  // January 2008
constexpr std::size_t kEeDataSize = 1024;
constexpr std::size_t kEeParmsLength = 731;  // the byte of eedata read here
constexpr std::uint16_t kMarked = 0x8000;
constexpr PackedDate kAugust2019 = MakePackedDate(2019, 8, 1);

// PrRef: one byte per month from January 2008 (0: none; bits 0-3 the months
// after it whose 10th is the date, else its last day; bit 7 the mark). A
// short file is told and fails the firm's file (it stays, unconverted).
void ConvertPaymentReferences(dao::CdbDatabase& db, const std::string& firmFolder) {
  const std::string path = FindFileNoCase(firmFolder, "PrRef");
  if (!PathExists(path)) return;
  unsigned char bytes[kPrRefSize] = {};
  if (ReadLegacyHead(path, bytes, kPrRefSize) < kPrRefSize) {
    ShowFileDamagedMessage(path);
    throw ToldStepFailure{};
  }
  dao::CdbRecordset rs = db.OpenRecordset("payref", dao::dbOpenTable);
  for (std::size_t i = 0; i < kPrRefSize; ++i) {
    if (bytes[i] == 0) continue;
    const int month = static_cast<int>(kFirstPrRefMonth + i);
    const int offset = bytes[i] & 0x0F;
    const int later = month + offset;
    const PackedDate date = offset > 0 ? MakePackedDate(later / 12, later % 12 + 1, 10)
                                       : PackedLastDayOfMonth(month / 12, month % 12 + 1);
    rs.AddNew();
    SetFieldShort(rs, "mr", static_cast<std::int16_t>(month));
    CDate day(date);
    WriteFieldDate(rs, "dw", &day);
    WriteFieldBool(rs, "mzp", (bytes[i] & 0x80) != 0);
    rs.Update();
  }
}

PackedDate RecordDate(const LegacyEeParmsRec& r) {
  PackedDate date = 0;
  std::memcpy(&date, r.data, sizeof date);
  return date;
}

void SetRecordDate(LegacyEeParmsRec& r, PackedDate date) { std::memcpy(r.data, &date, sizeof date); }

// An employee's parameters from August 2019 to the month of the value L
// (L above 4: January 2020, else the month 8 + L of 2019) get the mark; the
// month after them starts without it (L up to 4). Repeated, the result is
// the same.
void MarkEmployeeParameters(const std::string& employee, int length) {
  std::string path = FindFileNoCase(employee, "eeparms.tsu");
  const bool existed = PathExists(path);
  if (!existed)
    CreateRecordFile(path, kRecCreateReplace, {{1, 0, 4, KeyType::Signed, kKeyDuplicates}});
  const PackedDate end = length > 4 ? MakePackedDate(2020, 1, 1) : MakePackedDate(2019, 8 + length, 1);
  RecordFile file;
  file.Open(path, kRecReadWrite);
  file.SetKey(1, false);
  LegacyEeParmsRec r;
  const PackedDate key = kAugust2019;
  if (existed && file.GetLessOrEqual(r.data, sizeof r.data, &key, sizeof key)) {
    r.SetFlag(kMarked, true);
    if (RecordDate(r) == kAugust2019) {
      file.Update(r.data, sizeof r.data);
    } else {
      if (PackedYear(RecordDate(r)) != 2019 && ((r.FlagWord() >> 4) & 3) == 2) r.SetProg(0);
      SetRecordDate(r, kAugust2019);
      file.Insert(r.data, sizeof r.data);
    }
  } else {
    r = LegacyEeParmsRec();
    r.SetDefaults();
    r.SetFlag(kMarked, true);
    SetRecordDate(r, kAugust2019);
    file.Insert(r.data, sizeof r.data);
  }
  LegacyEeParmsRec last = r;
  LegacyEeParmsRec next = r;
  bool atEnd = false;
  while (file.GetNext(next.data, sizeof next.data)) {
    if (RecordDate(next) >= end) {
      atEnd = RecordDate(next) == end;
      break;
    }
    next.SetFlag(kMarked, true);
    file.Update(next.data, sizeof next.data);
    last = next;
  }
  if (length <= 4) {
    if (atEnd) {
      next.SetFlag(kMarked, false);
      file.Update(next.data, sizeof next.data);
    } else {
      last.SetFlag(kMarked, false);
      SetRecordDate(last, end);
      file.Insert(last.data, sizeof last.data);
    }
  }
  file.Close();
}

// Every employee whose data file has a value L gets its parameters marked; a
// short or unreadable data file is told and counts as none.
void MarkEmployees(const std::string& firmFolder) {
  for (const fs::path& employee : EmployeeKeyFolders(FindFileNoCase(firmFolder, "EMPLOYEE"))) {
    const std::string data = FindFileNoCase(employee.string(), "eedata");
    unsigned char bytes[kEeDataSize] = {};
    int length = 0;
    try {
      if (ReadLegacyHead(data, bytes, kEeDataSize) == kEeDataSize)
        length = bytes[kEeParmsLength];
      else
        ShowFileDamagedMessage(data);
    } catch (const FileError& e) {
      ShowFileException(e);
    }
    if (length != 0) MarkEmployeeParameters(employee.string(), length);
  }
}

constexpr int kAuthRecord = 120;
constexpr int kAuthYears = 12;  // 2010 to 2021
constexpr int kEcbRecord = 609;
constexpr int kEcbxEntries = 100;  // the slots the restructuring reads

// The legacy file auth: two identifiers (12 bytes each) and the incomes of
// 2010 to 2021; each identifier's digits get a row per year with an income
// not below zero, unless there is one. Incomes a shorter record lacks count
// as -1 zł.
void ConvertAuthFile(dao::CdbDatabase& main, const std::string& folder) {
  const std::string path = FindFileNoCase(folder, "auth");
  if (!PathExists(path)) return;
  RecordFile file;
  file.Open(path, kRecReadOnly);
  file.SetKey(1, false);
  dao::CdbRecordset auth = main.OpenRecordset("auth", dao::dbOpenTable);
  auth.SetIndex("id_yr");
  unsigned char r[kAuthRecord] = {};
  const std::int64_t minusOne = CAmount::FromParts(-1, 0).GetRaw();
  const auto clearIncomes = [&] {
    for (int j = 0; j < kAuthYears; ++j) std::memcpy(r + 24 + 8 * j, &minusOne, sizeof minusOne);
  };
  clearIncomes();
  for (bool more = file.GetFirst(r, kAuthRecord); more; more = file.GetNext(r, kAuthRecord)) {
    for (int at : {0, 12}) {
      const std::string id = DigitsOnly(LegacyText(r + at, 12));
      if (id.empty()) continue;
      for (int j = 0; j < kAuthYears; ++j) {
        const CAmount income = CAmount::FromRaw(ReadLegacy<std::int64_t>(r + 24 + 8 * j));
        if (income.IsNegative()) continue;
        const auto year = static_cast<std::int16_t>(2010 + j);
        auth.Seek("=", {dao::Variant(id), dao::Variant(year)});
        if (!auth.GetNoMatch()) continue;
        auth.AddNew();
        SetFieldString(auth, "id", id);
        SetFieldShort(auth, "yr", year);
        WriteFieldAmount(auth, "income", &income);
        auth.Update();
      }
    }
    clearIncomes();
  }
  auth.Close();
  file.Close();
}

// ecb.tsu (the euro's złoty rate and each currency's rate per euro) into
// ecbx.tsu, made anew: each currency's złoty rate of one unit, the euro's own
// entry before the first code that sorts after "EUR". A day without the
// euro's rate is left out.
void WriteEuroCrossRates(const std::string& folder) {
  const std::string source = FindFileNoCase(folder, "ecb.tsu");
  if (!PathExists(source)) return;
  const std::string target = FindFileNoCase(folder, "ecbx.tsu");
  CreateRecordFile(target, kRecCreateReplace, {{1, 0, 4, KeyType::Signed, kKeyDuplicates}});
  RecordFile in, out;
  in.Open(source, kRecReadOnly);
  in.SetKey(1, false);
  out.Open(target, kRecReadWrite);
  unsigned char r[kEcbRecord] = {};
  for (bool more = in.GetFirst(r, kEcbRecord); more; more = in.GetNext(r, kEcbRecord)) {
    const auto euro = ReadLegacy<std::int32_t>(r + 4);
    if (euro == 0) continue;
    std::vector<std::pair<std::uint16_t, std::int32_t>> entries;
    bool euroPlaced = false;
    const auto placeEuro = [&] {
      entries.emplace_back(PackCurrencyCode("EUR"), euro);
      euroPlaced = true;
    };
    for (int j = 0, n = std::min<int>(r[8], kEcbxEntries); j < n; ++j) {
      const unsigned char* e = r + 9 + 6 * j;
      const auto code = ReadLegacy<std::uint16_t>(e);
      const auto perEuro = static_cast<std::uint32_t>(ReadLegacy<std::int32_t>(e + 2));
      if (!euroPlaced && UnpackCurrencyCode(code) > std::string("EUR")) placeEuro();
      const std::int64_t cross = EcbCrossRate(perEuro / 10, static_cast<int>(perEuro % 10),
                                              static_cast<std::uint32_t>(euro) / 10,
                                              static_cast<int>(static_cast<std::uint32_t>(euro) % 10));
      entries.emplace_back(code, cross < 0 ? 0 : MakeStoredRate(static_cast<std::uint64_t>(cross), 6));
    }
    if (!euroPlaced) placeEuro();
    if (entries.size() > kEcbxEntries) entries.resize(kEcbxEntries);
    std::string record(5 + 6 * entries.size(), '\0');
    std::memcpy(record.data(), r, 4);
    record[4] = static_cast<char>(entries.size());
    for (std::size_t j = 0; j < entries.size(); ++j) {
      std::memcpy(record.data() + 5 + 6 * j, &entries[j].first, 2);
      std::memcpy(record.data() + 7 + 6 * j, &entries[j].second, 4);
    }
    out.Insert(record.data(), static_cast<std::int32_t>(record.size()));
  }
  in.Close();
  out.Close();
}

std::string IncomeCopies() {
  std::string sql = "UPDATE ZrdStat SET ";
  for (int m = 1; m <= 12; ++m)
    sql += (m > 1 ? ", " : "") + std::string("Income10_") + std::to_string(m) + " = Przych_" +
           std::to_string(m);
  return sql;
}

}  // namespace

bool UpgradeGen32(const std::string& folder) {
  if (!MakeUniqueId(folder)) {
    MsgBox("Nie udało się zapisać identyfikatora bazy danych", MB_OK);
    return false;
  }
  return RunMainStep(folder, 32, [&](dao::CdbDatabase& main) {
    ConvertAuthFile(main, folder);
    main.Execute(IncomeCopies());
    WriteEuroCrossRates(folder);
  });
}

bool RemoveAuthAndEuroRateFiles(const std::string& folder) {
  std::error_code ec;
  for (const char* name : {"auth", "ecb.tsu"}) fs::remove(FindFileNoCase(folder, name), ec);
  return true;
}

bool UpgradeGen34(const std::string& folder) {
  return RunStep(folder, {34,
                          nullptr,
                          {},
                          {{schema::DbKind::Firm, kAboveExpected,
                            [&](dao::CdbDatabase& db, bool isTemplate, long id) {
                              if (isTemplate) return;
                              const std::string firm = FirmFolderOf(folder, id);
                              ConvertPaymentReferences(db, firm);
                              MarkEmployees(firm);
                            }}},
                          true});
}

bool RemovePaymentReferenceFiles(const std::string& folder) {
  std::vector<int> firms;
  dao::CdbDBEngine engine;
  try {
    dao::CdbDatabase main = engine.OpenDatabase(FindFileNoCase(folder, "MAIN.MDB"), false, true);
    firms = ReadMainIds(main, "Firma");
  } catch (const dao::CdbException&) {
    return false;
  }
  for (int id : firms) {
    char name[32];
    std::snprintf(name, sizeof name, "FRM%04d.MDB", id);
    if (ReadDatabaseVersion(engine, FindFileNoCase(folder, name)) < 35) continue;
    std::error_code ec;
    fs::remove(FindFileNoCase(FirmFolderOf(folder, id), "PrRef"), ec);
  }
  return true;
}
