#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "database/fields/fieldhelpers.h"
#include "docgen/callbacks.h"
#include "firms/firmrecord.h"
#include "firms/suspensions.h"
#include "firms/tests/firmstest.h"
#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/assets/assetstore.h"
#include "shell/web/producedfiles.h"

namespace fa_test {

inline PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

// An asset of the register as the wizard would describe it.
inline AssetRow Asset(std::int32_t lp, const std::string& description, PackedDate accepted,
                      CAmount value) {
  AssetRow a;
  a.lp = lp;
  a.description = description;
  a.krst = "491";
  a.accepted = a.acquired = accepted;
  a.initialValue = value;
  a.document = "FV " + std::to_string(lp);
  return a;
}

// A database folder with firm 1 ("Firma testowa") and its firm database;
// Polish formats; PDF files are not opened; message boxes answered.
class FixedAssetsTest : public FirmOneTest {
 protected:
  std::int64_t Scalar(const std::string& sql) {
    auto rs = firmDb().OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::int64_t v = -1;
    if (!rs.GetEOF() && !rs.FieldValue(0).IsNull()) rs.FieldValue(0).ToInt64(v);
    return v;
  }
  std::string Text(const std::string& sql) {
    auto rs = firmDb().OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::string v;
    if (!rs.GetEOF()) TextFromVariant(rs.FieldValue(0), v);
    return v;
  }

  // Stores a new asset: linear at the rate (ten-thousandths) unless the
  // row says otherwise. Its ID.
  std::int32_t Add(AssetRow a, std::int32_t rate = 2000, std::int32_t coefficient = 100) {
    std::int32_t id = 0;
    EXPECT_TRUE(StoreNewAsset(firmDb(), a, rate, coefficient, &id)) << answers.lastText();
    return id;
  }
  AssetRow Read(std::int32_t id) {
    AssetCondition byId;
    byId.sql = "ID = ?";
    byId.params.emplace_back(id);
    auto rows = ReadAssets(firmDb(), byId);
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? AssetRow() : rows.front();
  }
  PackedDate EndOf(std::int32_t id) { return Read(id).endDate; }
  // The rows of every fixed-asset table, for comparing before and after.
  std::string Dump() {
    std::string out;
    for (const char* sql : {"SELECT * FROM Srodek ORDER BY ID", "SELECT * FROM Ulepsz ORDER BY STID, data_przyj",
                            "SELECT * FROM WarunkiAmort ORDER BY STID, rok"}) {
      auto rs = firmDb().OpenRecordset(sql, platform::dao::dbOpenSnapshot);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        for (int i = 0; i < rs.Fields.GetCount(); ++i) out += rs.FieldValue(i).Describe() + "|";
        out += "\n";
      }
      out += "--\n";
    }
    return out;
  }
};

}  // namespace fa_test
