#include "upgrade/tests/legacyfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "database/folder/databaseini.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"

namespace upgradetest {

namespace fs = std::filesystem;
using kalder::testing::WriteFile;

namespace {

std::string Date(int year, int month, int day) {
  return LegacyRecord(4).At(0, MakePackedDate(year, month, day)).bytes;
}

void WriteFirmFiles(const std::string& firm) {
  const std::string kowal = firm + "/EMPLOYEE/KOWAL/";
  const std::string zly = firm + "/EMPLOYEE/ZLY/";
  fs::create_directories(kowal);
  fs::create_directories(zly);
  ASSERT_TRUE(WriteFile(kowal + "eedata", LegacyRecord(1024)
                                              .Text(0, "Kowalski")
                                              .Text(62, "Jan")
                                              .At(126, MakePackedDate(1970, 2, 3))
                                              .Text(267, "Polska")
                                              .bytes));
  ASSERT_TRUE(WriteFile(kowal + "employmt", LegacyRecord(128)
                                                .At(0, MakePackedDate(2001, 1, 2))
                                                .At<std::int16_t>(10, 1)
                                                .At<std::uint16_t>(12, 2)
                                                .Text(33, "Ksi\xEAgowa")
                                                .bytes));
  WriteLegacyFile(kowal + "eeparms.tsu", 4,
                  {LegacyRecord(300)
                       .At(0, MakePackedDate(2002, 1, 1))
                       .Text(4, "011000")
                       .At<std::uint16_t>(11, 0x8031)
                       .At<std::uint8_t>(13, 2)
                       .Text(136, "22")
                       .bytes},
                  KeyType::Signed);
  ASSERT_TRUE(WriteFile(zly + "eedata", "short"));
  WriteLegacyFile(zly + "leave.tsu", 4, {Date(2001, 5, 2) + std::string(28, '\0')},
                  KeyType::Signed);
  WriteLegacyFile(firm + "/PR0103.tsu", 12,
                  {LegacyRecord(768)
                       .Text(0, "80010112345")
                       .At<std::uint8_t>(12, 1)
                       .Text(13, "Kowalski")
                       .At<std::int16_t>(90, 1)
                       .At<std::uint16_t>(92, 2)
                       .At(103, CAmount::FromParts(3000, 0).GetRaw())
                       .Text(431, "KOWAL")
                       .Text(667, "1234")
                       .bytes});
  WriteLegacyFile(firm + "/pit4.tsu", 4,
                  {LegacyRecord(704)
                       .At(0, MakePackedDate(2001, 3, 15))
                       .At(4, CAmount::FromParts(10, 0).GetRaw())
                       .Text(333, "Jan")
                       .Text(380, "Opis")
                       .bytes},
                  KeyType::Signed);
  CurrencyRate euro;
  euro.Set("EUR", 423454);
  std::uint8_t stored[8];
  euro.ToStored(stored);
  LegacyRecord payment(38);
  payment.At<std::uint8_t>(0, 2).Text(1, "PL5260001001").At(17, MakePackedDate(2001, 3, 15));
  payment.At(21, CAmount::FromParts(250, 0).GetRaw()).At<std::uint8_t>(37, 3);
  payment.bytes.replace(29, 8, reinterpret_cast<const char*>(stored), 8);
  WriteLegacyFile(firm + "/payonact.tsu", 1, {payment.bytes});
}

}  // namespace

void MakeLegacyFolder(const std::string& folder) {
  MakeFolderAtGeneration(folder, 38, 3, 2);
  fs::create_directories(folder + "/TEMPLATE");
  fs::create_directories(folder + "/USER/1");
  for (const char* firm : {"1", "2", "3"}) fs::create_directories(folder + "/BUSINESS/" + firm);
  WriteFirmFiles(folder + "/BUSINESS/1");
  WriteLegacyFile(folder + "/BUSINESS/2/pms.tsu", 2,
                  {LegacyRecord(64).At<std::int16_t>(0, 24014).At<std::uint8_t>(2, 0x2D).bytes},
                  KeyType::Signed);
  const std::string person = folder + "/PERSON/1/ASSOC/01";
  fs::create_directories(person);
  ASSERT_TRUE(WriteFile(person + "/aso", LegacyRecord(640).Text(0, "Nowak").Text(95, "Polska").bytes));
  WriteLegacyFile(person + "/PodstUb.tsu", 4, {Date(2019, 1, 1) + std::string(27, '\0')},
                  KeyType::Unsigned);
  WriteLegacyFile(folder + "/PERSON/1/spouse.tsu", 2,
                  {LegacyRecord(497).At<std::int16_t>(0, 2009).Text(18, "Nowakowa").bytes},
                  KeyType::Signed);
  fs::create_directories(folder + "/PERSON/2");
  WriteLegacyFile(folder + "/PERSON/2/PodstUb.tsu", 4, {Date(2018, 1, 1) + std::string(27, '\0')},
                  KeyType::Unsigned);
  WriteLegacyFile(folder + "/parms.tsu", 4, {Date(2019, 1, 1) + std::string(147, '\0')},
                  KeyType::Unsigned);
  WriteLegacyFile(folder + "/waluty.tsu", 3,
                  {LegacyRecord(131).Text(0, "EUR").Text(3, "euro").bytes});
  platform::win::WritePrivateProfileString("database", "ver2001", "1",
                                           GetDatabaseIniPath(folder));
}

std::string ListOtherFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    // (Lock files of the database layer begin with a dot.)
    if (e.path().extension() != ".MDB" && name != "database.ini" &&
        e.path().filename().string()[0] != '.')
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += name + "\n";
  const std::string ini = GetDatabaseIniPath(folder);
  for (const char* key : {"type", "after", "ver2001"})
    out += std::string(key) + "=" +
           platform::win::GetPrivateProfileString("database", key, "", ini) + "\n";
  return out;
}

}  // namespace upgradetest
