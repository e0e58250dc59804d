#include "firms/firmrow.h"

#include "firms/blockfields.h"
#include "firms/firmrecord.h"

namespace {

// Offsets of the clipboard bytes.
constexpr std::size_t kRowAlias = 0, kRowNip = 31, kRowName = 45, kRowPhone = 106, kRowId = 127,
                      kRowEnd = 131, kRowLegal = 151, kRowRental = 152, kRowCode = 153,
                      kRowMarking = 154;

}  // namespace

bool FirmRow::Load(std::int32_t firmId, platform::dao::CdbRecordset& firma) {
  FirmRecord firm;
  if (!firm.Read(firma, firmId)) return false;
  id = firm.id;
  alias = firm.Alias();
  SetNip(firm.Nip());
  shortName = firm.ShortName();
  phone = firm.Phone();
  endDate = firm.EndDate();
  legalPerson = firm.IsLegalPerson() ? 1 : 0;
  privateRental = firm.IsPrivateRental() ? 1 : 0;
  codeByte = firm.CodeByte();
  marking = firm.Marking();
  pitPeriods.Load(id);
  vatPeriods.Load(id);
  return true;
}

int FirmRow::RegisterKind(int year) const {
  const bool book = (pitPeriods.FormForYear(year) & 1) != 0;
  const bool vat = vatPeriods.AnyFlagged();
  return (book ? 3 : 1) + (vat ? 1 : 0);
}

void FirmRow::SetNip(std::string_view text) { nip = CutToBlockWidth(text, 13); }

std::array<std::uint8_t, FirmRow::kBytes> FirmRow::ToBytes() const {
  std::array<std::uint8_t, kBytes> b{};
  SetBlockText(b.data(), kRowAlias, 30, alias);
  SetBlockText(b.data(), kRowNip, 13, nip);
  SetBlockText(b.data(), kRowName, 60, shortName);
  SetBlockText(b.data(), kRowPhone, 20, phone);
  SetBlockValue(b.data(), kRowId, id);
  SetBlockValue(b.data(), kRowEnd, endDate);
  b[kRowLegal] = legalPerson;
  b[kRowRental] = privateRental;
  b[kRowCode] = codeByte;
  b[kRowMarking] = marking;
  return b;
}

FirmRow FirmRow::FromBytes(const std::uint8_t* bytes) {
  FirmRow row;
  row.alias = GetBlockText(bytes, kRowAlias, 30);
  row.nip = GetBlockText(bytes, kRowNip, 13);
  row.shortName = GetBlockText(bytes, kRowName, 60);
  row.phone = GetBlockText(bytes, kRowPhone, 20);
  row.id = GetBlockValue<std::int32_t>(bytes, kRowId);
  row.endDate = GetBlockValue<PackedDate>(bytes, kRowEnd);
  row.legalPerson = bytes[kRowLegal];
  row.privateRental = bytes[kRowRental];
  row.codeByte = bytes[kRowCode];
  row.marking = bytes[kRowMarking];
  row.pitPeriods.Load(row.id);
  row.vatPeriods.Load(row.id);
  return row;
}
