#include "firms/taxoffice.h"

#include <algorithm>
#include <optional>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

constexpr std::size_t kNotesOffset = 103;
constexpr std::size_t kCodeOffset = 205;

bool IsOfficeCode(std::string_view text) {
  return text.size() == 4 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void TaxOfficeRecord::SetNotes(std::string_view v) {
  std::fill(bin1.begin() + kNotesOffset, bin1.end(), 0);
  bin1.SetText(kNotesOffset, 60, v);
}

void TaxOfficeRecord::SetCode(std::string_view v) {
  std::fill(bin2.begin() + kCodeOffset, bin2.end(), 0);
  bin2.SetText(kCodeOffset, 4, v);
}

void TaxOfficeRecord::Read(dao::CdbRecordset& us) {
  ReadFieldAsLong(us, "ID", &id);
  ReadFieldString(us, "Nazwa", &name);
  name = CutToBlockWidth(name, 40);
  ReadBinaryVariant(us.FieldValue("bin1"), bin1.data(), static_cast<std::int32_t>(bin1.size()));
  ReadBinaryVariant(us.FieldValue("bin2"), bin2.data(), static_cast<std::int32_t>(bin2.size()));
}

void WriteTaxOfficeRecord(const TaxOfficeRecord& office, dao::CdbRecordset& us) {
  us.SetField("Nazwa", TextToVariantOrNull(CutToBlockWidth(office.name, 40)));
  us.SetField("bin1", dao::Variant::Binary(office.bin1.data(), office.bin1.size()));
  us.SetField("bin2", dao::Variant::Binary(office.bin2.data(), office.bin2.size()));
}

bool FindTaxOfficeByCode(TaxOfficeRecord& office, std::string_view key) {
  if (key.empty()) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset us = db->OpenRecordset("US", dao::dbOpenTable, dao::dbReadOnly);
    us.SetIndex("Index2");
    us.Seek("=", {dao::Variant(key)});
    if (!us.GetNoMatch()) {
      office = TaxOfficeRecord{};
      office.Read(us);
      return true;
    }
    if (!IsOfficeCode(key)) return false;
    // The code has no index: the table holds a few hundred offices.
    us.SetIndex("Index1");
    for (; !us.GetEOF(); us.MoveNext()) {
      TaxOfficeRecord candidate;
      candidate.Read(us);
      if (candidate.Code() == key) {
        office = candidate;
        return true;
      }
    }
    return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool FindTaxOfficeByPart(TaxOfficeRecord& office, std::string_view text) {
  const std::string wanted = platform::win::ToUpperPl(text);
  if (wanted.empty()) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset us = db->OpenRecordset("US", dao::dbOpenTable, dao::dbReadOnly);
    us.SetIndex("Index2");
    // A few hundred offices: one walk in name order finds each kind's first.
    std::optional<TaxOfficeRecord> holding, byCode;
    for (; !us.GetEOF(); us.MoveNext()) {
      TaxOfficeRecord candidate;
      candidate.Read(us);
      const std::string name = platform::win::ToUpperPl(candidate.name);
      if (name.rfind(wanted, 0) == 0) {
        office = candidate;
        return true;
      }
      if (!holding && name.find(wanted) != std::string::npos) holding = candidate;
      if (!byCode && candidate.Code().rfind(wanted, 0) == 0) byCode = candidate;
    }
    if (!holding) holding = byCode;
    if (!holding) return false;
    office = *holding;
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void FillTaxOffices(dao::CdbDatabase& mainDb, const std::vector<DictEntry>& offices) {
  dao::CdbRecordset us = mainDb.OpenRecordset("US", dao::dbOpenTable);
  for (const DictEntry& entry : offices) {
    TaxOfficeRecord office;
    office.name = entry.text;
    office.SetCode(entry.code);
    us.AddNew();
    WriteTaxOfficeRecord(office, us);
    us.Update();
  }
  us.Close();
}
