#include "base/settings/backupdates.h"

#include "base/app/appcontext.h"
#include "base/xml/xmldate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

void ReadBackupDates(PackedDate& outFull, PackedDate& outTransfer) {
  outFull = 0;
  outTransfer = 0;
  const std::string ini = platform::win::JoinPath(GetDatabaseFolder(), "database.ini");
  const std::string full = platform::win::GetPrivateProfileString("backup", "full", "", ini);
  int v[3] = {0, 0, 0};
  // A value that is no calendar day is no archive date either.
  if (ScanThreeInts(full, ',', v) == 3 && IsValidXmlDate(v[0], v[1], v[2]))
    outFull = MakePackedDate(v[0], v[1], v[2]);
  outTransfer = ParseXmlDate(platform::win::GetPrivateProfileString("backup", "kdx", "", ini));
}
