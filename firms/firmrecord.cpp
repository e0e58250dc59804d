/*
 * Loads and saves a firm, whose data is split between its row in Firma and a binary block file in
 * the firm's folder. Many fields are in both: on load the block is read first and the columns are
 * laid over it, so the row wins, and on save both are written from the same record. The tables at
 * the top pair columns with block fields and drive both ReadColumns and WriteColumns. LoadZusPayer
 * is a smaller load that takes only a few columns besides the block.
 */
#include "firms/firmrecord.h"

#include <cstring>

#include "base/files/fileerror.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"
#include "firms/firmfiles.h"
#include "firms/rowblock.h"
#include "firms/secrettokens.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

// The six lowest bits. The flags above them are kept in the block, some also in the Yes/No columns
// listed below.
constexpr std::uint32_t kColumnBitsMask = 0x3F;  // flag bits kept in spare2

// The flag bits kept in Yes/No columns of the row.
struct FlagColumn {
  const char* name;
  std::uint32_t mask;
};
// Each of these bits is in the block and in a column of its own; on load the column decides,
// whether it sets or clears the bit.
constexpr FlagColumn kFlagColumns[] = {
    {"spare8", firmflag::kVat7BusinessAddress}, {"spare9", firmflag::kPricesIncludeVat},
    {"CommonNum", firmflag::kCommonNumbering},  {"ShipMonthly", firmflag::kDeliveryAsMonth},
    {"self_billing", firmflag::kSelfBilling},
};

// Text columns besides the address and the block field each one overlays.
constexpr BlockTextColumn kTextColumns[] = {
    {"NAZWA_SKROC", firmblock::kShortName, 60},
    {"NIP", firmblock::kNip, 15},
    {"REGON", firmblock::kRegon, 9},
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
  // Only a name and an offset, so the table of 16-bit columns uses this type too; the loops over
  // the tables choose the value type, and an entry put in the wrong table would be read with the
  // wrong one.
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

std::string FirmText(dao::CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

bool FirmBool(dao::CdbRecordset& rs, const char* name) {
  std::uint8_t value = 0;
  ReadFieldBool(rs, name, &value);
  return value != 0;
}

std::int16_t FirmShort(dao::CdbRecordset& rs, const char* name) {
  std::int16_t value = 0;
  ReadFieldAsShort(rs, name, &value);
  return value;
}

PackedDate FirmPacked(dao::CdbRecordset& rs, const char* name) {
  return DateFromVariant(rs.GetField(name)).ToPacked();
}

void WriteFirmText(dao::CdbRecordset& rs, const char* name, std::string_view text) {
  rs.SetField(name, TextToVariantOrNull(text));
}

void WriteFirmPacked(dao::CdbRecordset& rs, const char* name, PackedDate packed) {
  const CDate date(packed);
  WriteFieldDate(rs, name, &date);
}

}  // namespace

// Defaults of a new firm. Read and LoadZusPayer also start from them, before the block and the
// columns are laid over.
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
  // The long address is preferred; the short one serves only when the long one is empty.
  std::string email = LongEmail();
  return email.empty() ? ShortEmail() : email;
}

std::string FirmRecord::FormatAddress() const {
  return JoinCommaSeparated(JoinPrefixedValue(postalCode, Town()),
                            FormatStreetLine(Street(), HouseNumber(), FlatNumber()));
}

std::string FirmRecord::GetInvoiceTitle(int kind, bool before2013, bool margin,
                                        bool reverseCharge) const {
  // The order matters: kind 1 gives the bill title whatever the other arguments say, and margin
  // goes before reverse charge when both are set. The fixed titles apply only with before2013;
  // otherwise the firm's own title is used.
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
  // The recordset handed over already stands on the firm's row, so Read gets 0 instead of an ID to
  // seek.
  return ReadMainRowById("Firma", firmId, [&](dao::CdbRecordset& firma) { return Read(firma, 0); });
}

bool FirmRecord::LoadZusPayer(std::int32_t firmId) {
  if (firmId == 0) return false;
  // The query brings only ID, NIP, REGON and nazwa_zus, so just these may be read from the
  // recordset; the rest comes from the block. Don't Save a record loaded this way: fullName and
  // postalCode are at their defaults and would overwrite the columns.
  const auto read = [&](dao::CdbRecordset& firma) {
    *this = FirmRecord();
    ReadFieldAsLong(firma, "ID", &id);
    ReadBlockFile(GetFirmBlockPath(id), busidata.data(), busidata.size());
    for (const BlockTextColumn& c : kTextColumns)
      if (c.offset == firmblock::kNip || c.offset == firmblock::kRegon)
        busidata.SetText(c.offset, c.width, FirmText(firma, c.name));
    zusShortName = CutToBlockWidth(FirmText(firma, "nazwa_zus"), 31);
    return true;
  };
  return ReadMainRowById("Firma", firmId, "ID, NIP, REGON, nazwa_zus", read);
}

bool FirmRecord::Read(dao::CdbRecordset& firma, std::int32_t firmId) {
  if (!SeekRowById(firma, firmId)) return false;
  *this = FirmRecord();
  // The ID is taken from the row, not from firmId, which is 0 when Load calls. It is needed before
  // the next step, as the block's path is made from it.
  ReadFieldAsLong(firma, "ID", &id);

  // The block has to come before the columns; read after them, it would replace the row's values
  // with its own copies.
  ReadBlockFile(GetFirmBlockPath(id), busidata.data(), busidata.size());
  ReadColumns(firma);

  // Fills in a missing code only; a code already there is kept even if the country's name
  // disagrees.
  if (CountryCode().empty() && platform::win::EqualsNoCasePl(Country(), "POLSKA"))
    SetCountryCode("PL");
  // Private rental forces 131 over any stored value, while for other firms only 0 is replaced. A
  // stored 5 becomes 131 for a rental and stays 5 otherwise.
  if (IsPrivateRental())
    SetCodeByte(131);
  else if (CodeByte() == 0)
    SetCodeByte(1);
  return true;
}

void FirmRecord::ReadColumns(dao::CdbRecordset& firma) {
  fullName = FirmText(firma, "NAZWA_PELNA");
  // These go into the block in memory, so the getters and a later Save see the row's text, not the
  // older text of the file.
  ForEachTextColumn(kTextColumns, [&](const BlockTextColumn& c) {
    busidata.SetText(c.offset, c.width, FirmText(firma, c.name));
  });
  // Members kept outside the block are cut to a fixed width as well, the same one WriteColumns
  // uses.
  zusShortName = CutToBlockWidth(FirmText(firma, "nazwa_zus"), 31);
  postalCode = CutToBlockWidth(FirmText(firma, "KOD"), 9);
  docNameRK = CutToBlockWidth(FirmText(firma, "DocNameRK"), 40);
  for (const DateColumn& c : kDateColumns) busidata.Set(c.offset, FirmPacked(firma, c.name));
  for (const DateColumn& c : kShortColumns) busidata.Set(c.offset, FirmShort(firma, c.name));

  std::int32_t accountSet = 0;
  ReadFieldAsLong(firma, "KontHdr_ID", &accountSet);
  SetAccountSetId(accountSet);
  SetStocktakingTax(AmountFromVariant(firma.GetField("spare6")));

  // The low six bits come from spare2 and the others stay as the block had them: block flags
  // 0x2080 with spare2 holding 5 give 0x2085.
  std::uint32_t flags = (Flags() & ~kColumnBitsMask) |
                        (static_cast<std::uint16_t>(FirmShort(firma, "spare2")) & kColumnBitsMask);
  for (const FlagColumn& c : kFlagColumns)
    flags = FirmBool(firma, c.name) ? flags | c.mask : flags & ~c.mask;
  SetFlags(flags);

  SetPrintLogo(FirmBool(firma, "print_logo") ? 1 : 0);
  SetPrintSeller(FirmBool(firma, "print_seller") ? 1 : 0);
  ppkDate = DateFromVariant(firma.GetField("data_ppk"));
  ppkFund = FirmShort(firma, "fund_ppk");
  demo1 = FirmBool(firma, "demo1");
  demo2 = FirmBool(firma, "demo2");
  demo2pdf = FirmBool(firma, "demo2pdf");
  ReadFieldByte(firma, "intvl", &intvl);

  // The stored forms are kept beside the opened tokens because Save hands both to StoreToken,
  // together with the mark of a token that could not be opened.
  storedToken1_ = FirmText(firma, "token1");
  storedToken2_ = FirmText(firma, "token2");
  token1 = OpenStoredToken(storedToken1_, &token1Unreadable);
  token2 = OpenStoredToken(storedToken2_, &token2Unreadable);

  // Until a save has set the flag, the alias is taken from CODE. Afterwards the block's alias
  // counts, which may be longer than the 10 characters written to CODE. The flags must be merged
  // before this test.
  if (!HasFlag(firmflag::kAliasInBlock)) SetAlias(FirmText(firma, "CODE"));
}

// The counterpart of ReadColumns: a column added to one has to be added to the other, or its value
// is lost on the next save or load. The tokens arrive already in stored form, so nothing here can
// refuse the write on their account.
void FirmRecord::WriteColumns(dao::CdbRecordset& firma, const std::string& stored1,
                              const std::string& stored2) const {
  WriteFirmText(firma, "NAZWA_PELNA", fullName);
  ForEachTextColumn(kTextColumns, [&](const BlockTextColumn& c) {
    WriteFirmText(firma, c.name, busidata.Text(c.offset, c.width));
  });
  WriteFirmText(firma, "nazwa_zus", CutToBlockWidth(zusShortName, 31));
  WriteFirmText(firma, "KOD", CutToBlockWidth(postalCode, 9));
  WriteFirmText(firma, "DocNameRK", CutToBlockWidth(docNameRK, 40));
  // CODE still gets the start of the alias, though the whole of it is in the block.
  WriteFirmText(firma, "CODE", CutToBlockWidth(Alias(), 10));
  for (const DateColumn& c : kDateColumns)
    WriteFirmPacked(firma, c.name, busidata.Get<PackedDate>(c.offset));
  for (const DateColumn& c : kShortColumns)
    SetFieldShort(firma, c.name, busidata.Get<std::int16_t>(c.offset));

  SetFieldLong(firma, "KontHdr_ID", AccountSetId());
  const CAmount tax = StocktakingTax();
  WriteFieldAmount(firma, "spare6", &tax);
  // Only the bits that ReadColumns takes back from spare2 are written there.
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
  WriteFirmText(firma, "token1", stored1);
  WriteFirmText(firma, "token2", stored2);
}

bool FirmRecord::Save(const NewRowHook& onNewRow) {
  // Set before the block is copied below, so that the file carries the flag and the next load
  // takes the alias from the block.
  SetFlag(firmflag::kAliasInBlock, true);
  std::string stored1, stored2;
  // Both tokens are prepared before anything is written; if one fails, the row and the block file
  // stay as they were.
  if (!StoreToken(token1, token1Unreadable, storedToken1_, stored1) ||
      !StoreToken(token2, token2Unreadable, storedToken2_, stored2))
    return false;
  // The length is given because the block is binary and may hold zero bytes, at which a plain C
  // string would end.
  const std::string block(reinterpret_cast<const char*>(busidata.data()), busidata.size());
  if (!SaveRowAndBlock(
          "Firma", id, "Nie znaleziono firmy",
          [&](dao::CdbRecordset& firma) { WriteColumns(firma, stored1, stored2); },
          GetFirmBlockPath, block, onNewRow))
    return false;
  // Taken over only after the row and block are saved, so after a failure these still match what
  // was last loaded or saved.
  storedToken1_ = stored1;
  storedToken2_ = stored2;
  return true;
}

// Save passes this function rather than a finished path, since the path depends on the firm's ID
// and a new firm has none before its row is added.
std::string GetFirmBlockPath(std::int32_t firmId) {
  return platform::win::JoinPath(GetFirmFolder(firmId), "busidata");
}
