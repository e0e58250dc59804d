#include "database/restructure/employmentfiles.h"

#include <array>
#include <vector>

#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/recordlayout.h"

namespace dao = platform::dao;

namespace {

constexpr std::size_t kEmploymentRecord = 128;
constexpr std::size_t kEmploymentRecords = 128;

using K = LegacyKind;

const std::vector<LegacyField>& EmploymentLayout() {
  static const std::vector<LegacyField> layout = {
      {0, K::Date, "from_date"},       {4, K::Date, "thru_date"},     {10, K::Short, "tpn"},
      {14, K::Amount, "wynagr"},       {22, K::Amount, "premia"},     {30, K::Text, "pay_code", 3},
      {33, K::Text, "stanowisko", 71}, {104, K::Date, "date_signed"},
  };
  return layout;
}

const std::vector<LegacyField>& LeaveLayout() {
  static const std::vector<LegacyField> layout = {
      {0, K::Date, "from_date"},       {4, K::Date, "thru_date"},  {8, K::Text, "typ", 4},
      {12, K::Text, "kod_choroby", 4}, {16, K::Short, "pay_rate"}, {18, K::Amount, "amt"},
  };
  return layout;
}

const std::vector<LegacyField>& BenefitLayout() {
  static const std::vector<LegacyField> layout = {
      {0, K::Date, "pay_date"}, {4, K::Date, "from_date"}, {8, K::Date, "thru_date"},
      {12, K::Amount, "gross"}, {20, K::Amount, "tax"},    {28, K::Text, "comment", 61},
  };
  return layout;
}

const std::vector<LegacyField>& EeParmsLayout() {
  static const std::vector<LegacyField> layout = {
      {0, K::Date, "from_date"},          {4, K::Text, "tytul_ub", 7},
      {13, K::Byte, "odl_koszty"},        {14, K::Byte, "odl_wolna"},
      {15, K::Byte, "dzieci1"},           {16, K::Byte, "dzieci2"},
      {17, K::Byte, "dzieci3"},           {18, K::Byte, "pieleg"},
      {19, K::Amount, "addend1"},         {27, K::Amount, "addend2"},
      {35, K::Text, "addend1_descr", 31}, {66, K::Text, "addend2_descr", 31},
      {97, K::Amount, "bonus1"},          {105, K::Text, "bonus1_descr", 31},
      {136, K::Text, "bonus1_code", 3},   {139, K::Amount, "bonus2"},
      {147, K::Text, "bonus2_descr", 31}, {178, K::Text, "bonus2_code", 3},
      {181, K::Amount, "bonus3"},         {189, K::Text, "bonus3_descr", 31},
      {220, K::Text, "bonus3_code", 3},   {223, K::Amount, "bonus4"},
      {231, K::Text, "bonus4_descr", 31}, {262, K::Text, "bonus4_code", 3},
  };
  return layout;
}

// The bits of the parameters' flag word (bits 4 and 5 are prog).
constexpr struct {
  int bit;
  const char* field;
} kEeParmsFlags[] = {
    {0, "assoc"},     {1, "chorob"},    {8, "uz_emeryt"}, {9, "uz_rent"}, {10, "uz_chorob"},
    {11, "uz_wypad"}, {12, "uz_zdrow"}, {13, "fp"},       {14, "fgsp"},   {15, "n0pit"},
};

bool ConvertEmployments(dao::CdbRecordset& rs, const std::string& folder, std::int32_t id) {
  const std::string path = FindFileNoCase(folder, "employmt");
  if (!PathExists(path)) return true;
  std::vector<unsigned char> buffer(kEmploymentRecord * kEmploymentRecords, 0);
  std::size_t records = 0;
  try {
    records = ReadLegacyHead(path, buffer.data(), buffer.size()) / kEmploymentRecord;
  } catch (const FileError& e) {
    ShowFileException(e);
    return false;
  }
  std::uint16_t annex = 0;
  for (std::size_t i = 0; i < records; ++i) {
    const unsigned char* r = buffer.data() + i * kEmploymentRecord;
    annex = r[8] == 0 ? 0 : static_cast<std::uint16_t>(annex + 1);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    WriteLegacyFields(rs, r, EmploymentLayout());
    SetFieldInt16(rs, "annex", static_cast<std::int16_t>(annex));
    WriteFieldBool(rs, "indef", r[9] != 0);
    SetFieldLong(rs, "tpd", ReadLegacy<std::uint16_t>(r + 12));
    rs.Update();
  }
  return true;
}

void AddRows(dao::CdbRecordset& rs, const std::string& folder, const char* name, int size,
             const std::vector<LegacyField>& layout, std::int32_t id) {
  ForEachLegacyRecord(folder, name, size, [&](const unsigned char* r) {
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    WriteLegacyFields(rs, r, layout);
    rs.Update();
  });
}

}  // namespace

bool ConvertEmploymentFiles(const EmploymentTables& tables, const std::string& folder,
                            std::int32_t id) {
  const bool employments = ConvertEmployments(tables.employmt, folder, id);
  AddRows(tables.leave, folder, "leave.tsu", 64, LeaveLayout(), id);
  for (const NumberedLegacyFile& file : ListNumberedLegacyFiles(folder, "beneft", ".tsu"))
    AddRows(tables.benefit, folder, file.name.c_str(), 128, BenefitLayout(), id);
  ForEachLegacyRecord(folder, "eeparms.tsu", 512, [&](const unsigned char* r) {
    dao::CdbRecordset& rs = tables.eeparms;
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    WriteLegacyFields(rs, r, EeParmsLayout());
    const auto flags = ReadLegacy<std::uint16_t>(r + 11);
    for (const auto& f : kEeParmsFlags) WriteFieldBool(rs, f.field, (flags >> f.bit) & 1);
    SetFieldByte(rs, "prog", (flags >> 4) & 3);
    WriteFieldBool(rs, "b17_75", r[265] != 0);
    rs.Update();
  });
  return employments;
}
