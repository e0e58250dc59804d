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

namespace {

// Where each amount of the record stands on the form.
struct RecordField {
  CAmount Pit11Record::*amount;
  int ctrl;
};

const RecordField* RecordFields(std::size_t& count) {
  using R = Pit11Record;
  static const RecordField fields[] = {
      {&R::art22Revenue, 5820},  {&R::art22Costs, 5821},       {&R::coopRevenue, 5822},
      {&R::coopAdvance, 5827},   {&R::foreignPensionRevenue, 5828}, {&R::foreignPensionAdvance, 5831},
      {&R::arrestRevenue, 5832}, {&R::arrestAdvance, 5835},    {&R::fundsRevenue, 5836},
      {&R::fundsAdvance, 5839},  {&R::otherRevenue, 5862},     {&R::otherAdvance, 5866},
      {&R::social, 5867},        {&R::health, 5870},           {&R::exemptAbroad, 5874},
      {&R::exemptForeignAid, 5875}, {&R::wagesExempt, 5818},   {&R::foreignPensionExempt, 5830},
      {&R::otherExempt, 5865},   {&R::socialForeign, 5868},    {&R::healthForeign, 5871},
  };
  count = std::size(fields);
  return fields;
}

struct TripleField {
  Pit11Record::Triple Pit11Record::*triple;
  int revenue, costs, advance;
};

constexpr TripleField kTriples[] = {
    {&Pit11Record::wages, 5813, 5815, 5819},      {&Pit11Record::contracts, 5840, 5841, 5843},
    {&Pit11Record::socialDuties, 5844, 5846, 5849}, {&Pit11Record::authors, 5852, 5853, 5857},
    {&Pit11Record::activation, 5858, 5859, 5861},
};

}  // namespace

void RecordToForm(const Pit11MgrEntry& entry, Pit11OldData& d) {
  const Pit11Record& r = entry.rec;
  std::size_t count = 0;
  const RecordField* fields = RecordFields(count);
  for (std::size_t i = 0; i < count; ++i) d.SetAmount(fields[i].ctrl, r.*(fields[i].amount));
  for (const TripleField& t : kTriples) {
    d.SetAmount(t.revenue, (r.*(t.triple)).revenue);
    d.SetAmount(t.costs, (r.*(t.triple)).costs);
    d.SetAmount(t.advance, (r.*(t.triple)).advance);
  }
  d.severalEmployments = r.severalEmployments;
  d.raisedCosts = r.raisedCosts;
  d.pitR = r.pitR;
  d.correction = r.ordZu;
  d.justification = r.ordZu ? entry.ordZuText : std::string();
  d.fillerFirstName = r.signerFirstName;
  d.fillerSurname = r.signerSurname;
}

void FormToRecord(const Pit11OldData& d, Pit11MgrEntry& entry) {
  Pit11Record& r = entry.rec;
  std::size_t count = 0;
  const RecordField* fields = RecordFields(count);
  for (std::size_t i = 0; i < count; ++i) r.*(fields[i].amount) = d.Amount(fields[i].ctrl);
  for (const TripleField& t : kTriples) r.*(t.triple) = {d.Amount(t.revenue), d.Amount(t.costs), d.Amount(t.advance)};
  r.severalEmployments = d.severalEmployments;
  r.raisedCosts = d.raisedCosts;
  r.pitR = d.pitR;
  r.ordZu = d.correction && !d.justification.empty();
  entry.ordZuText = r.ordZu ? d.justification : std::string();
  r.signerFirstName = d.fillerFirstName;  // cut to the field when encoded
  r.signerSurname = d.fillerSurname;
  entry.Compare();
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
