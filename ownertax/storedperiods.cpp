#include "ownertax/storedperiods.h"

#include <algorithm>
#include <map>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/figurechanges.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "firms/periods.h"
#include "firms/shares.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5ldata.h"

namespace dao = platform::dao;

namespace {

// The owners with any share row in the source.
std::vector<std::int32_t> OwnersOfSource(dao::CdbDatabase& db, bool isFirm, std::int32_t sourceId) {
  std::vector<std::int32_t> owners;
  dao::CdbRecordset rs =
      db.OpenRecordset(isFirm ? "SELECT DISTINCT WSL_ID FROM WslXFrm WHERE FRM_ID = ?"
                              : "SELECT DISTINCT WSL_ID FROM WslXZrd WHERE ZRD_ID = ?",
                       dao::dbOpenSnapshot, dao::dbReadOnly, {dao::Variant(sourceId)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "WSL_ID", &id);
    owners.push_back(id);
  }
  return owners;
}

// The source is kept on general rules (the tax book) in the year.
bool OnGeneralRules(dao::CdbDatabase& db, bool isFirm, std::int32_t sourceId, int year, bool& general) {
  if (isFirm) {
    PitPeriods periods;
    if (!periods.Load(sourceId)) return false;
    general = (periods.FormForYear(year) & 1) != 0;
    return true;
  }
  dao::CdbRecordset rs = db.OpenRecordset("SELECT bKsiega FROM Zrd WHERE ID = ?", dao::dbOpenSnapshot,
                                          dao::dbReadOnly, {dao::Variant(sourceId)});
  std::uint8_t flag = 0;
  if (!rs.GetEOF()) ReadFieldBool(rs, "bKsiega", &flag);
  general = flag != 0;
  return true;
}

template <class Year>
std::vector<std::string> SavedMonthsFrom(const Year& records, int year, int first) {
  std::vector<std::string> months;
  for (int m = first; m <= 12; ++m)
    if (records[static_cast<std::size_t>(m - 1)].IsSaved()) months.push_back(FormatMonthYear(year, m));
  return months;
}

// The owner's stored periods of the year from the month on; false after a
// file error (shown).
bool OwnersPeriods(std::int32_t ownerId, int year, int first, bool general, StoredPeriodsOfOwner base,
                   std::vector<StoredPeriodsOfOwner>& out) {
  auto add = [&](const char* form, std::vector<std::string> periods) {
    if (periods.empty()) return;
    StoredPeriodsOfOwner p = base;
    p.form = form;
    p.periods = std::move(periods);
    out.push_back(std::move(p));
  };
  if (general) {
    Pit5Year pit5;
    if (!ReadPit5File(ownerId, year, pit5)) return false;
    add("PIT-5", SavedMonthsFrom(pit5, year, first));
    Pit5LYear pit5l;
    if (!ReadPit5LFile(ownerId, year, pit5l)) return false;
    add("PIT-5L", SavedMonthsFrom(pit5l, year, first));
    return true;
  }
  Pit28Data data;
  if (!ReadPit28DataFile(ownerId, year, data)) return false;
  std::uint8_t quarterly = 0;
  CAmount limit;
  if (!GetOwnerRyczParams(ownerId, year, 12, &quarterly, &limit)) return false;
  std::vector<std::string> periods;
  for (int m = first; m <= 12; ++m) {
    const int status = data.month(m).GetByte(pit28::kStatus);
    if (status < 2 && !(status == 1 && year < 2018)) continue;
    periods.push_back(quarterly && m % 3 == 0
                          ? std::to_string(m / 3) + " kw. " + std::to_string(year)
                          : FormatMonthYear(year, m));
  }
  add("ryczałt", std::move(periods));
  return true;
}

}  // namespace

bool StoredPeriodsCounting(bool isFirm, std::int32_t sourceId, const std::vector<std::uint16_t>& months,
                           std::vector<StoredPeriodsOfOwner>& out) {
  out.clear();
  std::map<int, std::vector<int>> byYear;
  for (std::uint16_t index : months) byYear[index / 12].push_back(index % 12 + 1);
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db || byYear.empty()) return db != nullptr;
  try {
    const std::vector<std::int32_t> owners = OwnersOfSource(*db, isFirm, sourceId);
    if (owners.empty()) return true;
    dao::CdbRecordset shares =
        db->OpenRecordset(isFirm ? "WslXFrm" : "WslXZrd", dao::dbOpenTable, dao::dbReadOnly);
    shares.SetIndex("Index1");
    for (auto& [year, changed] : byYear) {
      std::sort(changed.begin(), changed.end());
      bool general = false;
      if (!OnGeneralRules(*db, isFirm, sourceId, year, general)) return false;
      for (std::int32_t ownerId : owners) {
        ShareRatio share[13];
        ReadOwnerSourceShares(shares, sourceId, ownerId, year, share, isFirm);
        // The first month changed that the owner's part counts.
        const auto first = std::find_if(changed.begin(), changed.end(),
                                        [&](int m) { return share[m - 1].numerator != 0; });
        if (first == changed.end()) continue;
        StoredPeriodsOfOwner base;
        base.ownerId = ownerId;
        OwnerRecord owner;
        base.owner = owner.Load(ownerId) ? FormatLetteredItem(owner.FirstName(), owner.Surname())
                                         : std::to_string(ownerId);
        if (!OwnersPeriods(ownerId, year, *first, general, base, out)) return false;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string StoredPeriodsNotice(const std::vector<StoredPeriodsOfOwner>& periods) {
  std::string text = "Zmienione dane liczą zapisane rozliczenia właścicieli, obliczone z danych sprzed zmiany:\n";
  for (const StoredPeriodsOfOwner& p : periods) {
    text += "- " + p.owner + ": " + p.form + " za ";
    for (std::size_t i = 0; i < p.periods.size(); ++i) text += (i ? ", " : "") + p.periods[i];
    text += "\n";
  }
  return text +
         "Są do przeliczenia: obliczenie każdego następnego okresu (Podatki właściciela) wskaże je i "
         "przeliczy po kolei.";
}

void InstallStoredPeriodsNotice() {
  SetSourceFiguresListener([](bool isFirm, std::int32_t sourceId, const std::vector<std::uint16_t>& months) {
    std::vector<StoredPeriodsOfOwner> periods;
    StoredPeriodsCounting(isFirm, sourceId, months, periods);
    if (!periods.empty()) MsgBox(StoredPeriodsNotice(periods), MB_OK | MB_ICONINFORMATION);
  });
}
