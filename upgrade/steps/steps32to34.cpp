// The upgrade steps of generations 32 and 34: the firms' payment references
// (PrRef) into payref, and the employees' parameters of August 2019 to
// January 2020 marked in their legacy files eeparms.tsu (the schema changes
// are declared in database/upgrade/schema32to34.cpp).
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/dbtag.h"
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

std::string FirmFolder(const std::string& folder, long id) {
  return FindFileNoCase(FindFileNoCase(folder, "BUSINESS"), std::to_string(id));
}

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

}  // namespace

bool UpgradeGen34(const std::string& folder) {
  return RunStep(folder, {34,
                          nullptr,
                          {},
                          {{schema::DbKind::Firm, kAboveExpected,
                            [&](dao::CdbDatabase& db, bool isTemplate, long id) {
                              if (isTemplate) return;
                              const std::string firm = FirmFolder(folder, id);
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
    const std::string path = FindFileNoCase(folder, name);
    if (!PathExists(path)) continue;
    try {
      dao::CdbDatabase db = engine.OpenDatabase(path, false, true);
      if (GetDbTag(db) < 35) continue;
    } catch (const dao::CdbException&) {
      continue;
    }
    std::error_code ec;
    fs::remove(FindFileNoCase(FirmFolder(folder, id), "PrRef"), ec);
  }
  return true;
}
