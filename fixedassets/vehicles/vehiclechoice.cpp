#include "fixedassets/vehicles/vehiclechoice.h"

#include <algorithm>

#include "base/app/desktop.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "firms/shares.h"
#include "fixedassets/assets/assetrow.h"

namespace dao = platform::dao;

namespace {

// The designed dialog kept a fixed list; more vehicles are simply listed.
constexpr int kOwnerCapacity = 256;

int FindNumber(const VehicleCandidates& c, const std::string& number) {
  const auto it = std::find_if(c.items.begin(), c.items.end(),
                               [&](const VehicleChoiceItem& i) { return i.number == number; });
  return it == c.items.end() ? -1 : static_cast<int>(it - c.items.begin());
}

}  // namespace

void CollectOwnerVehicles(dao::CdbDatabase& main, const std::vector<std::int32_t>& owners,
                          VehicleCandidates& out) {
  if (owners.empty()) return;
  dao::CdbRecordset rs = main.OpenRecordset("W2", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("PrimaryKey");
  for (const std::int32_t owner : owners) {
    rs.Seek(">=", {dao::Variant(owner)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      if (LongFromVariant(rs.FieldValue("WSL_ID")) != owner) break;
      VehicleChoiceItem item;
      TextFromVariant(rs.FieldValue("PZD_NR"), item.number);
      if (FindNumber(out, item.number) >= 0) continue;
      item.kind = ShortFromVariant(rs.FieldValue("PZD_RODZAJ"));
      item.ownerId = owner;
      out.items.push_back(std::move(item));
    }
  }
}

void CollectDrivenVehicles(dao::CdbDatabase& firm, int year, int month, VehicleCandidates& out) {
  dao::CdbRecordset rs = firm.OpenRecordset("F1", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("Index1");
  const int previous = month == 1 ? (year - 1) * 12 + 12 : year * 12 + month - 1;
  // From the last row of the index down: each step lands on the latest trip
  // of the next lower number, whatever letters the numbers hold.
  rs.MoveLast();
  while (!rs.GetBOF() && !rs.GetEOF() && !(rs.GetNoMatch())) {
    std::string number;
    TextFromVariant(rs.FieldValue("PZD_NR"), number);
    const PackedDate date = PackedFromVariant(rs.FieldValue("DATA"));
    if (PackedYear(date) * 12 + PackedMonth(date) >= previous) {
      const int at = FindNumber(out, number);
      if (at >= 0) {
        out.preselect = at;
      } else {
        VehicleChoiceItem item;
        item.number = number;
        item.kind = ShortFromVariant(rs.FieldValue("PZD_RODZAJ"));
        out.items.push_back(std::move(item));
        out.preselect = static_cast<int>(out.items.size()) - 1;
      }
    }
    rs.Seek("<", {dao::Variant(number)});
  }
}

VehicleCandidates CollectVehicleCandidates(std::int32_t firmId, int year, int month) {
  WaitCursorScope wait;
  VehicleCandidates out;
  std::vector<std::int32_t> owners(kOwnerCapacity);
  owners.resize(static_cast<std::size_t>(
      LoadFirmOwnerShares(firmId, year, month, kOwnerCapacity, owners.data())));
  try {
    if (dao::CdbDatabase* main = GetMainDatabase()) CollectOwnerVehicles(*main, owners, out);
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    CollectDrivenVehicles(*ref.GetDatabase(), year, month, out);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return out;
}

dao::CdbRecordset OpenOwnerVehicles(dao::CdbDatabase& main, std::int32_t ownerId) {
  schema::CreateMissingQueries(main, schema::MainSchema());
  dao::CdbQueryDef query = main.OpenQueryDef("WslCars");
  query.SetParamValue("x", dao::Variant(ownerId));
  return query.OpenRecordset(dao::dbOpenDynaset);
}

std::vector<std::string> OwnerVehicleNumbers(dao::CdbDatabase& main, std::int32_t ownerId) {
  std::vector<std::string> numbers;
  for (dao::CdbRecordset rs = OpenOwnerVehicles(main, ownerId); !rs.GetEOF(); rs.MoveNext()) {
    std::string n;
    TextFromVariant(rs.FieldValue("PZD_NR"), n);
    numbers.push_back(std::move(n));
  }
  return numbers;
}

bool OwnerHasVehicle(dao::CdbDatabase& main, std::int32_t ownerId, const std::string& number) {
  dao::CdbRecordset rs = main.OpenRecordset("W2", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("PrimaryKey");
  rs.Seek("=", {dao::Variant(ownerId), dao::Variant(number)});
  return !rs.GetNoMatch();
}
