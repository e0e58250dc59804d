#include "firms/firmrecord.h"

#include <cstring>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"
#include "firms/firmfiles.h"
#include "firms/secrettokens.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

constexpr std::uint32_t kColumnBitsMask = 0x3F;  // flag bits kept in spare2

// The flag bits kept in Yes/No columns of the row.
struct FlagColumn {
  const char* name;
  std::uint32_t mask;
};
constexpr FlagColumn kFlagColumns[] = {
    {"spare8", firmflag::kVat7BusinessAddress}, {"spare9", firmflag::kPricesIncludeVat},
    {"CommonNum", firmflag::kCommonNumbering},  {"ShipMonthly", firmflag::kDeliveryAsMonth},
    {"self_billing", firmflag::kSelfBilling},
};

// Text columns and the block field each one overlays.
struct TextColumn {
  const char* name;
  std::size_t offset;
  std::size_t width;
};
constexpr TextColumn kTextColumns[] = {
    {"NAZWA_SKROC", firmblock::kShortName, 60},
    {"NIP", firmblock::kNip, 15},
    {"REGON", firmblock::kRegon, 9},
    {"KRAJ", firmblock::kCountry, 24},
    {"WOJEWODZTWO", firmblock::kVoivodeship, 24},
    {"POWIAT", firmblock::kDistrict, 24},
    {"GMINA", firmblock::kCommune, 24},
    {"MIEJSCOWOSC", firmblock::kTown, 30},
    {"ULICA", firmblock::kStreet, 30},
    {"NR_DOMU", firmblock::kHouse, 7},
    {"NR_LOKALU", firmblock::kFlat, 4},
    {"POCZTA", firmblock::kPostOffice, 30},
    {"SKR_POCZTOWA", firmblock::kPostBox, 5},
    {"TEL", firmblock::kPhone, 20},
    {"FAX", firmblock::kFax, 12},
    {"URZ_NAZWA", firmblock::kTaxOffice, 40},
    {"REJESTR_ORGAN", firmblock::kRegAuthority, 60},
    {"REJESTR_NAZWA", firmblock::kRegName, 60},
    {"REJESTR_NR", firmblock::kRegNumber, 11},
    {"DZIAL_RODZAJ", firmblock::kBusinessKind, 50},
    {"DZIAL_MIEJSCE", firmblock::kBusinessPlace, 30},
    {"nr_format", firmblock::kNumberFormat, 15},
    {"Descr1", firmblock::kDescr1, 40},
    {"DocNameFV", firmblock::kInvoiceTitle, 40},
    {"DocNameRU", firmblock::kBillTitle, 40},
    {"DocNameFK", firmblock::kCorrectionTitle, 40},
};

// Date columns and their packed-date block fields.
struct DateColumn {
  const char* name;
  std::size_t offset;
};
constexpr DateColumn kDateColumns[] = {
    {"REJESTR_DATA", firmblock::kRegDate},
    {"DATA_ROZPOCZ", firmblock::kStartDate},
    {"DATA_ZAKONCZ", firmblock::kEndDate},
    {"spare5", firmblock::kStocktakingDate},
};

// 16-bit columns and their block fields.
constexpr DateColumn kShortColumns[] = {
    {"DaysDue", firmblock::kDaysDue}, {"logo_x", firmblock::kLogoX},
    {"logo_y", firmblock::kLogoY},    {"logo_cx", firmblock::kLogoCx},
    {"logo_cy", firmblock::kLogoCy},  {"text_ofs", firmblock::kTextOffset},
};

std::string ReadText(dao::CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

bool ReadBool(dao::CdbRecordset& rs, const char* name) {
  std::uint8_t value = 0;
  ReadFieldBool(rs, name, &value);
  return value != 0;
}

std::int16_t ReadShort(dao::CdbRecordset& rs, const char* name) {
  std::int16_t value = 0;
  ReadFieldAsShort(rs, name, &value);
  return value;
}

PackedDate ReadPacked(dao::CdbRecordset& rs, const char* name) {
  return DateFromVariant(rs.GetField(name)).ToPacked();
}

void WriteText(dao::CdbRecordset& rs, const char* name, std::string_view text) {
  rs.SetField(name, TextToVariantOrNull(text));
}

void WritePacked(dao::CdbRecordset& rs, const char* name, PackedDate packed) {
  const CDate date(packed);
  WriteFieldDate(rs, name, &date);
}

}  // namespace

FirmRecord::FirmRecord() {
  SetDaysDue(7);
  SetFlags(0x2080);
  SetInvoiceTitle("FAKTURA VAT");
  SetBillTitle("RACHUNEK");
  SetCorrectionTitle("FAKTURA KORYGUJĄCA");
  docNameRK = "RACHUNEK KORYGUJĄCY";
  SetZusUnit("RP_1_OOP");
  SetLogoX(8);
  SetLogoY(6);
  SetLogoCx(198);
  SetLogoCy(40);
  SetTextOffset(0);
  SetPrintLogo(0);
  SetPrintSeller(1);
  intvl = 5;
}

void FirmRecord::SetFlag(std::uint32_t mask, bool on) {
  SetFlags(on ? Flags() | mask : Flags() & ~mask);
}

std::string FirmRecord::Email() const {
  std::string email = LongEmail();
  return email.empty() ? ShortEmail() : email;
}

std::string FirmRecord::FormatAddress() const {
  return JoinCommaSeparated(JoinPrefixedValue(postalCode, Town()),
                            FormatStreetLine(Street(), HouseNumber(), FlatNumber()));
}

std::string FirmRecord::GetInvoiceTitle(int kind, bool before2013, bool margin,
                                        bool reverseCharge) const {
  if (kind == 1) return BillTitle();
  if (before2013 && margin) return "Faktura VAT marża";
  if (before2013 && reverseCharge) return "Faktura VAT \"odwrotne obciążenie\"";
  return InvoiceTitle();
}

std::string FirmRecord::GetCorrectionTitle(bool before2013, bool margin, bool reverseCharge) const {
  if (before2013 && margin) return "Faktura korygująca marża";
  if (before2013 && reverseCharge) return "Faktura korygująca \"odwrotne obciążenie\"";
  return CorrectionTitle();
}

bool FirmRecord::Load(std::int32_t firmId) {
  if (firmId == 0) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset firma = db->OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
    firma.SetIndex("ID");
    return Read(firma, firmId);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool FirmRecord::Read(dao::CdbRecordset& firma, std::int32_t firmId) {
  if (firmId != 0) {
    firma.Seek("=", {dao::Variant(firmId)});
    if (firma.GetNoMatch()) return false;
  } else if (firma.GetEOF() || firma.GetBOF()) {
    return false;
  }
  *this = FirmRecord();
  ReadFieldAsLong(firma, "ID", &id);

  const std::string path = GetFirmBlockPath(id);
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
  } else if (read.status == FileBytes::Ok) {
    // A short file is damaged; what it holds is still the firm's.
    if (read.bytes.size() < firmblock::kSize) ShowFileDamagedMessage(path);
    std::memcpy(busidata.data(), read.bytes.data(), std::min(read.bytes.size(), busidata.size()));
  }

  ReadColumns(firma);

  if (CountryCode().empty() && platform::win::EqualsNoCasePl(Country(), "POLSKA"))
    SetCountryCode("PL");
  if (IsPrivateRental())
    SetCodeByte(131);
  else if (CodeByte() == 0)
    SetCodeByte(1);
  return true;
}

void FirmRecord::ReadColumns(dao::CdbRecordset& firma) {
  fullName = ReadText(firma, "NAZWA_PELNA");
  for (const TextColumn& c : kTextColumns) SetText(c.offset, c.width, ReadText(firma, c.name));
  zusShortName = CutToBlockWidth(ReadText(firma, "nazwa_zus"), 31);
  postalCode = CutToBlockWidth(ReadText(firma, "KOD"), 9);
  docNameRK = CutToBlockWidth(ReadText(firma, "DocNameRK"), 40);
  for (const DateColumn& c : kDateColumns) Set(c.offset, ReadPacked(firma, c.name));
  for (const DateColumn& c : kShortColumns) Set(c.offset, ReadShort(firma, c.name));

  std::int32_t accountSet = 0;
  ReadFieldAsLong(firma, "KontHdr_ID", &accountSet);
  SetAccountSetId(accountSet);
  SetStocktakingTax(AmountFromVariant(firma.GetField("spare6")));

  std::uint32_t flags = (Flags() & ~kColumnBitsMask) |
                        (static_cast<std::uint16_t>(ReadShort(firma, "spare2")) & kColumnBitsMask);
  for (const FlagColumn& c : kFlagColumns)
    flags = ReadBool(firma, c.name) ? flags | c.mask : flags & ~c.mask;
  SetFlags(flags);

  SetPrintLogo(ReadBool(firma, "print_logo") ? 1 : 0);
  SetPrintSeller(ReadBool(firma, "print_seller") ? 1 : 0);
  ppkDate = DateFromVariant(firma.GetField("data_ppk"));
  ppkFund = ReadShort(firma, "fund_ppk");
  demo1 = ReadBool(firma, "demo1");
  demo2 = ReadBool(firma, "demo2");
  demo2pdf = ReadBool(firma, "demo2pdf");
  ReadFieldByte(firma, "intvl", &intvl);

  storedToken1_ = ReadText(firma, "token1");
  storedToken2_ = ReadText(firma, "token2");
  token1 = OpenStoredToken(storedToken1_, &token1Unreadable);
  token2 = OpenStoredToken(storedToken2_, &token2Unreadable);

  if (!HasFlag(firmflag::kAliasInBlock)) SetAlias(ReadText(firma, "CODE"));
}

void FirmRecord::WriteColumns(dao::CdbRecordset& firma, const std::string& stored1,
                              const std::string& stored2) const {
  WriteText(firma, "NAZWA_PELNA", fullName);
  for (const TextColumn& c : kTextColumns) WriteText(firma, c.name, Text(c.offset, c.width));
  WriteText(firma, "nazwa_zus", CutToBlockWidth(zusShortName, 31));
  WriteText(firma, "KOD", CutToBlockWidth(postalCode, 9));
  WriteText(firma, "DocNameRK", CutToBlockWidth(docNameRK, 40));
  WriteText(firma, "CODE", CutToBlockWidth(Alias(), 10));
  for (const DateColumn& c : kDateColumns) WritePacked(firma, c.name, Get<PackedDate>(c.offset));
  for (const DateColumn& c : kShortColumns)
    SetFieldShort(firma, c.name, Get<std::int16_t>(c.offset));

  SetFieldLong(firma, "KontHdr_ID", AccountSetId());
  const CAmount tax = StocktakingTax();
  WriteFieldAmount(firma, "spare6", &tax);
  SetFieldShort(firma, "spare2", static_cast<int>(Flags() & kColumnBitsMask));
  for (const FlagColumn& c : kFlagColumns) WriteFieldBool(firma, c.name, HasFlag(c.mask));

  WriteFieldBool(firma, "print_logo", PrintLogo() != 0);
  WriteFieldBool(firma, "print_seller", PrintSeller() != 0);
  WriteFieldDate(firma, "data_ppk", &ppkDate);
  SetFieldShort(firma, "fund_ppk", ppkFund);
  WriteFieldBool(firma, "demo1", demo1 != 0);
  WriteFieldBool(firma, "demo2", demo2 != 0);
  WriteFieldBool(firma, "demo2pdf", demo2pdf != 0);
  SetFieldByte(firma, "intvl", intvl);
  WriteText(firma, "token1", stored1);
  WriteText(firma, "token2", stored2);
}

bool FirmRecord::Save() {
  SetFlag(firmflag::kAliasInBlock, true);
  std::string stored1, stored2;
  if (!StoreToken(token1, token1Unreadable, storedToken1_, stored1) ||
      !StoreToken(token2, token2Unreadable, storedToken2_, stored2))
    return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;

  const bool isNew = id == 0;
  std::int32_t savedId = id;
  bool fileWritten = false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    workspace.BeginTrans();
    dao::CdbRecordset firma = db->OpenRecordset("Firma", dao::dbOpenTable);
    firma.SetIndex("ID");
    if (isNew) {
      firma.AddNew();
    } else {
      firma.Seek("=", {dao::Variant(id)});
      if (firma.GetNoMatch()) {
        firma.Close();
        workspace.Rollback();
        MsgBox("Nie znaleziono firmy", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      firma.Edit();
    }
    WriteColumns(firma, stored1, stored2);
    firma.Update();
    if (isNew) {
      firma.SetBookmark(firma.GetLastModified());
      ReadFieldAsLong(firma, "ID", &savedId);
    }
    firma.Close();
    const std::string block(reinterpret_cast<const char*>(busidata.data()), busidata.size());
    if (!WriteWholeFile(GetFirmBlockPath(savedId), block)) {
      workspace.Rollback();
      return false;
    }
    fileWritten = true;
    workspace.CommitTrans();
  } catch (const dao::CdbException& e) {
    if (workspace.GetTransactionLevel() > 0) workspace.Rollback();
    // A new firm whose row did not stay leaves no block behind.
    if (fileWritten && isNew) DeleteFileShown(GetFirmBlockPath(savedId));
    ShowDaoError(e);
    return false;
  }
  id = savedId;
  storedToken1_ = stored1;
  storedToken2_ = stored2;
  return true;
}

std::string GetFirmBlockPath(std::int32_t firmId) {
  return platform::win::JoinPath(GetFirmFolder(firmId), "busidata");
}
