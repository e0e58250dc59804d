#include "fixedassets/assets/amortrows.h"

#include <algorithm>

#include "database/fields/fieldhelpers.h"
#include "fixedassets/assets/assetrow.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kConditionsSql =
    "SELECT STID, rok, stawka, wsp, odpis, odpis_wylicz, sezon FROM WarunkiAmort";
constexpr const char* kImprovementsSql = "SELECT STID, data_przyj, wartosc FROM Ulepsz";

double DoubleOf(const dao::Variant& v) {
  double d = 0;
  return v.IsNull() || !v.ToDouble(d) ? 0.0 : d;
}

// Reads the rows of a statement whose first column is STID.
template <class T, class ReadRow>
void ReadRows(dao::CdbDatabase& db, const std::string& sql, const std::vector<dao::Variant>& params,
              std::vector<std::int32_t>* ids, std::vector<T>& rows, ReadRow read) {
  dao::CdbRecordset rs = db.OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbReadOnly, params);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    if (ids) ids->push_back(LongFromVariant(rs.FieldValue(0)));
    rows.push_back(read(rs));
  }
}

CRokItem ReadCondition(const dao::CdbRecordset& rs) {
  CRokItem item;
  item.year = ShortFromVariant(rs.FieldValue(1));
  item.rate = RateFromStored(DoubleOf(rs.FieldValue(2)));
  item.coefficient = CoefficientFromStored(DoubleOf(rs.FieldValue(3)));
  item.fixedWriteOff = AmountFromVariant(rs.FieldValue(4));
  item.computed = BoolFromVariant(rs.FieldValue(5));
  item.months = static_cast<std::uint16_t>(ShortFromVariant(rs.FieldValue(6)));
  return item;
}

AmortImprovement ReadImprovement(const dao::CdbRecordset& rs) {
  return {PackedFromVariant(rs.FieldValue(1)), AmountFromVariant(rs.FieldValue(2))};
}

}  // namespace

std::vector<CRokItem> ReadYearConditions(dao::CdbDatabase& db, std::int32_t assetId) {
  std::vector<CRokItem> out;
  ReadRows(db, std::string(kConditionsSql) + " WHERE STID = ? ORDER BY rok", {dao::Variant(assetId)},
           nullptr, out, ReadCondition);
  return out;
}

std::vector<AmortImprovement> ReadImprovements(dao::CdbDatabase& db, std::int32_t assetId) {
  std::vector<AmortImprovement> out;
  ReadRows(db, std::string(kImprovementsSql) + " WHERE STID = ? ORDER BY data_przyj",
           {dao::Variant(assetId)}, nullptr, out, ReadImprovement);
  return out;
}

template <class T>
std::span<const T> FirmAmortRows::Rows<T>::Of(std::int32_t id) const {
  const auto [first, last] = std::equal_range(ids.begin(), ids.end(), id);
  return {rows.data() + (first - ids.begin()), static_cast<std::size_t>(last - first)};
}

void FirmAmortRows::Load(dao::CdbDatabase& db) {
  conditions_ = {};
  improvements_ = {};
  ReadRows(db, std::string(kConditionsSql) + " ORDER BY STID, rok", {}, &conditions_.ids,
           conditions_.rows, ReadCondition);
  ReadRows(db, std::string(kImprovementsSql) + " ORDER BY STID, data_przyj", {},
           &improvements_.ids, improvements_.rows, ReadImprovement);
}

std::span<const CRokItem> FirmAmortRows::Conditions(std::int32_t assetId) const {
  return conditions_.Of(assetId);
}

std::span<const AmortImprovement> FirmAmortRows::Improvements(std::int32_t assetId) const {
  return improvements_.Of(assetId);
}
