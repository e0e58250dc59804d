#include "employertax/pit11/pit11manager.h"

#include <array>

#include "bank/common/transaction.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// Amounts equal, two nulls equal.
bool Same(CAmount a, CAmount b) { return a.GetRaw() == b.GetRaw(); }

int DayOfYear(PackedDate day) { return PackedDateDiffDays(day, MakePackedDate(PackedYear(day), 1, 1)); }

PackedDate DayOf(int year, int dayOfYear) {
  PackedDate day = MakePackedDate(year, 1, 1);
  PackedDateAddDays(day, dayOfYear);
  return day;
}

}  // namespace

void Pit11MgrEntry::SetPeriod(PackedDate from, PackedDate to) {
  rec.fromMonth = static_cast<std::uint8_t>(PackedMonth(from));
  rec.fromDay = static_cast<std::uint8_t>(PackedDay(from));
  rec.toMonth = static_cast<std::uint8_t>(PackedMonth(to));
  rec.toDay = static_cast<std::uint8_t>(PackedDay(to));
}

void Pit11MgrEntry::TakeSums() {
  rec.wages = {sums.wagesRevenue, sums.wagesCosts, sums.wagesAdvance};
  rec.contracts = {sums.contractRevenue, sums.contractCosts, sums.contractAdvance};
  rec.authors = {sums.authorRevenue, sums.authorCosts, sums.authorAdvance};
  rec.otherRevenue = sums.otherRevenue;
  rec.otherAdvance = sums.otherAdvance;
  rec.social = sums.social;
  rec.health = sums.health;
  differs = false;
}

void Pit11MgrEntry::Compare() {
  const Pit11Record& r = rec;
  const Pit11PeriodSums& s = sums;
  differs = !(Same(r.wages.revenue, s.wagesRevenue) && Same(r.wages.costs, s.wagesCosts) &&
              Same(r.wages.advance, s.wagesAdvance) && Same(r.contracts.revenue, s.contractRevenue) &&
              Same(r.contracts.costs, s.contractCosts) && Same(r.contracts.advance, s.contractAdvance) &&
              Same(r.authors.revenue, s.authorRevenue) && Same(r.authors.costs, s.authorCosts) &&
              Same(r.authors.advance, s.authorAdvance) && Same(r.otherRevenue, s.otherRevenue) &&
              Same(r.otherAdvance, s.otherAdvance) && Same(r.social, s.social) && Same(r.health, s.health));
}

Pit11Manager::Pit11Manager(std::int32_t firmId, std::int32_t employeeId, std::string pesel, int year)
    : firmId_(firmId), employeeId_(employeeId), pesel_(std::move(pesel)), year_(year) {}

void Pit11Manager::Resum(Pit11MgrEntry& entry) const {
  entry.sums = books_.Sum(entry.From(year_), entry.To(year_), true);
  entry.Compare();
}

bool Pit11Manager::Load() {
  if (!books_.Gather(firmId_, employeeId_, pesel_, year_)) return false;
  std::vector<Pit11MgrEntry> read;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId_);
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT struct, descr FROM pit11 WHERE ee_id = ? AND yr = ? ORDER BY nr", dao::dbOpenSnapshot,
        dao::dbForwardOnly, {dao::Variant(employeeId_), dao::Variant(static_cast<std::int16_t>(year_))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      Pit11MgrEntry e;
      const dao::Variant bytes = rs.GetField("struct");
      if (bytes.IsNull() || !e.rec.Decode(bytes.bytes())) {
        MsgBoxId(65371, MB_ICONEXCLAMATION);
        return false;
      }
      if (e.rec.ordZu) TextFromVariant(rs.GetField("descr"), e.ordZuText);
      Resum(e);
      read.push_back(std::move(e));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  entries = std::move(read);
  modified = false;
  UpdateProposal();
  return true;
}

void Pit11Manager::UpdateProposal() {
  const int days = DayOfYear(MakePackedDate(year_, 12, 31)) + 1;
  std::vector<bool> covered(static_cast<std::size_t>(days)), active(static_cast<std::size_t>(days));
  for (const Pit11MgrEntry& e : entries)
    for (int d = DayOfYear(e.From(year_)); d <= DayOfYear(e.To(year_)) && d < days; ++d)
      if (d >= 0) covered[static_cast<std::size_t>(d)] = true;
  for (int m = 1; m <= 12; ++m) {
    if (!books_.months[static_cast<std::size_t>(m - 1)].onPayroll) continue;
    const int begin = DayOfYear(MakePackedDate(year_, m, 1));
    const int end = DayOfYear(PackedLastDayOfMonth(year_, m));
    bool any = false;
    for (int d = begin; d <= end; ++d) any = any || covered[static_cast<std::size_t>(d)];
    if (!any)
      for (int d = begin; d <= end; ++d) active[static_cast<std::size_t>(d)] = true;
  }
  for (const BillDateSums& b : books_.bills) {
    const int d = DayOfYear(b.date);
    if (d >= 0 && d < days && !covered[static_cast<std::size_t>(d)]) active[static_cast<std::size_t>(d)] = true;
  }
  int start = -1, end = -1;
  for (int d = 0; d < days; ++d) {
    if (start >= 0 && covered[static_cast<std::size_t>(d)]) break;
    if (!active[static_cast<std::size_t>(d)]) continue;
    if (start < 0) start = d;
    end = d;
  }
  proposal = Pit11MgrEntry{};
  if (start < 0) {
    start = 0;
    end = days - 1;
  }
  proposal.SetPeriod(DayOf(year_, start), DayOf(year_, end));
  Resum(proposal);
  proposal.TakeSums();
}

Pit11MgrEntry& Pit11Manager::AdoptProposal() {
  entries.push_back(proposal);
  modified = true;
  UpdateProposal();
  return entries.back();
}

void Pit11Manager::ChangePeriod(Pit11MgrEntry& entry, PackedDate from, PackedDate to) {
  entry.SetPeriod(from, to);
  Resum(entry);
  modified = true;
  UpdateProposal();
}

void Pit11Manager::Remove(std::size_t index) {
  if (index >= entries.size()) return;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
  modified = true;
  UpdateProposal();
}

bool Pit11Manager::Save() {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId_);
    RunInTransaction([&] {
      db.GetDatabase()->Execute("DELETE FROM pit11 WHERE ee_id = ? AND yr = ?", dao::dbFailOnError,
                                {dao::Variant(employeeId_), dao::Variant(static_cast<std::int16_t>(year_))});
      dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset("pit11", dao::dbOpenTable);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const Pit11MgrEntry& e = entries[i];
        const std::array<std::uint8_t, Pit11Record::kSize> bytes = e.rec.Encode();
        rs.AddNew();
        SetFieldLong(rs, "ee_id", employeeId_);
        SetFieldInt16(rs, "yr", static_cast<std::int16_t>(year_));
        SetFieldByte(rs, "nr", static_cast<std::uint8_t>(i));
        SetFieldString(rs, "descr", e.rec.ordZu ? e.ordZuText : std::string());
        rs.SetField("struct", dao::Variant::Binary(bytes.data(), bytes.size()));
        rs.Update();
      }
    });
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  modified = false;
  return true;
}
