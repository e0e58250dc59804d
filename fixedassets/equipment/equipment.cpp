#include "fixedassets/equipment/equipment.h"

#include <algorithm>

#include "base/text/datetext.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"

namespace dao = platform::dao;

void EquipmentRecord::SetLink(std::int32_t documentId, std::string_view position) {
  bin.Set(kDocumentId, documentId);
  if (documentId != 0)
    std::fill(bin.begin() + kPosition, bin.end(), std::uint8_t{0});
  else
    bin.SetText(kPosition, kPositionWidth, position);
}

EquipmentRecord EquipmentRecord::FromBytes(std::int32_t ord,
                                           const std::vector<std::uint8_t>& bytes) {
  EquipmentRecord r;
  r.ord = ord;
  std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), r.bin.begin());
  return r;
}

void EquipmentRecord::Read(const dao::CdbRecordset& rs) {
  const dao::Variant& v = rs.FieldValue("bin");
  *this = FromBytes(LongFromVariant(rs.FieldValue("ord")),
                    v.IsNull() ? std::vector<std::uint8_t>() : v.bytes());
}

void EquipmentRecord::Write(dao::CdbRecordset& rs) const {
  rs.SetField("ord", dao::Variant(ord));
  rs.SetField("bin", dao::Variant::Binary(bin.data(), kSize));
}

void EnsureEquipmentTable(dao::CdbDatabase& db) {
  if (!TableExists(db, "Equipment"))
    schema::CreateTable(db, *schema::FirmSchema().FindTable("Equipment"));
}

dao::CdbRecordset OpenEquipmentTable(dao::CdbDatabase& db) {
  EnsureEquipmentTable(db);
  dao::CdbRecordset rs = db.OpenRecordset("Equipment", dao::dbOpenTable);
  rs.SetIndex("Index1");
  return rs;
}

std::int32_t NextEquipmentOrd(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Equipment", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("Index1");
  rs.Seek("<=", {dao::Variant(std::int32_t{2147483647})});
  if (rs.GetNoMatch()) return 1;
  const std::int32_t last = LongFromVariant(rs.FieldValue("ord"));
  return last < 2147483647 ? last + 1 : last;
}

std::string BookPositionsText(dao::CdbRecordset& pkpir, std::int32_t documentId, int count) {
  std::string text;
  int taken = 0;
  try {
    pkpir.Seek(">=", {dao::Variant(documentId)});
    for (; !pkpir.GetNoMatch() && !pkpir.GetEOF() && taken < count; pkpir.MoveNext()) {
      if (LongFromVariant(pkpir.FieldValue("doc_id")) != documentId) break;
      if (taken++) text += ", ";
      text += FormatNumberMonthYear(LongFromVariant(pkpir.FieldValue("reg_no")),
                                    DateFromVariant(pkpir.FieldValue("reg_date")).ToPacked());
    }
    if (taken == count) text += ", ..";
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return CutToBlockWidth(text, EquipmentRecord::kPositionWidth);
}

std::string BookPositionsText(dao::CdbDatabase& db, std::int32_t documentId, int count) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset("pkpir", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("doc");
    return BookPositionsText(rs, documentId, count);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return {};
  }
}

std::string ShortPositionText(const std::string& text) {
  if (ToCodePoints(text).size() <= 16) return text;
  const auto comma = text.find(',', 1);
  return comma == std::string::npos ? text : text.substr(0, comma) + ", ..";
}

bool EquipmentFilter::Matches(const EquipmentRecord& r) const {
  if (from && r.PurchaseDate() < from) return false;
  if (to && r.PurchaseDate() > to) return false;
  if (r.Price() < minPrice) return false;
  return r.Liquidated() ? liquidated : notLiquidated;
}

std::string EquipmentFilter::Describe() const {
  std::string s;
  if (from || to) {
    s = "Data nabycia";
    if (from) s += " od " + FormatPackedDate(from, true);
    if (to) s += " do " + FormatPackedDate(to, true);
  }
  if (minPrice > CAmount()) {
    if (!s.empty()) s += ", ";
    s += "min. cena zakupu " + minPrice.FormatEx(true, 2, true, false, true) + " zł";
  }
  if (liquidated != notLiquidated) {
    if (!s.empty()) s += ", ";
    s += liquidated ? "tylko zlikwidowane" : "tylko niezlikwidowane";
  }
  return s;
}

std::string EquipmentFilter::Problem() const {
  if (from && to && to < from) return "Data końcowa nie może poprzedzać początkowej";
  if (!liquidated && !notLiquidated)
    return "Trzeba zaznaczyć zlikwidowane lub niezlikwidowane.\nBez tego żadne wyposażenie nie "
           "spełni warunków.";
  return {};
}
