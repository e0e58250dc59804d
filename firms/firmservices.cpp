#include "firms/firmservices.h"

#include <functional>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmfiles.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/rowblock.h"

namespace dao = platform::dao;

namespace {

// Runs read on the firm's row of Firma; false when the ID is 0,
// the row is missing or a database error occurred (shown).
bool WithFirmRow(std::int32_t firmId, const std::function<void(dao::CdbRecordset&)>& read) {
  if (firmId == 0) return false;
  return ReadMainRowById("Firma", firmId, [&](dao::CdbRecordset& firma) {
    read(firma);
    return true;
  });
}

}  // namespace

std::string GetFirmShortName(std::int32_t firmId) {
  std::string name;
  WithFirmRow(firmId,
              [&](dao::CdbRecordset& firma) { ReadFieldString(firma, "NAZWA_SKROC", &name); });
  return name;
}

std::int32_t GetFirmAccountSetId(std::int32_t firmId) {
  std::int32_t setId = 0;
  WithFirmRow(firmId,
              [&](dao::CdbRecordset& firma) { ReadFieldAsLong(firma, "KontHdr_ID", &setId); });
  return setId;
}

bool GetFirmAccountSetStatus(std::int32_t firmId) { return GetFirmAccountSetId(firmId) != 0; }

bool FirmLogo::Load(std::int32_t firmId) {
  bytes.clear();
  cx = cy = 0;
  bool wrongType = false;
  const bool found = WithFirmRow(firmId, [&](dao::CdbRecordset& firma) {
    const dao::Variant& picture = firma.FieldValue("jpg");
    if (picture.vt() == dao::VT_BINARY)
      bytes = picture.bytes();
    else if (!picture.IsNull() && !picture.IsEmpty())
      wrongType = true;
    ReadFieldAsLong(firma, "jpg_cx", &cx);
    ReadFieldAsLong(firma, "jpg_cy", &cy);
  });
  if (wrongType) {
    bytes.clear();
    MsgBox("Błąd odczytu logo", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return found;
}

bool SetFirmMarking(std::int32_t firmId, std::uint8_t marking) {
  return SetBlockFileByte(GetFirmBlockPath(firmId), firmblock::kSize, firmblock::kMarking, marking);
}

bool IsPdfProtectionOn() { return GetUserIniInt("Settings", "PwdPDF", 1) != 0; }

std::string GetFirmPdfPassword(std::int32_t firmId) {
  if (!IsPdfProtectionOn()) return {};
  FirmRecord firm;
  return firm.Load(firmId) ? firm.PdfPassword() : std::string();
}

std::string GetFirmNameById(std::int32_t firmId) {
  if (!IsPdfProtectionOn()) return {};
  FirmRecord firm;
  if (!firm.Load(firmId)) return {};
  const std::string password = firm.PdfPassword();
  return password.empty() ? firm.ShortName() : password;
}

std::string GetOwnerNameById(std::int32_t ownerId) {
  if (!IsPdfProtectionOn()) return {};
  OwnerRecord owner;
  if (!owner.Load(ownerId)) return {};
  const std::string password = owner.PdfPassword();
  if (!password.empty()) return password;
  std::string name = owner.Surname();
  if (!name.empty() && !owner.FirstName().empty()) name += ' ';
  return name + owner.FirstName();
}
