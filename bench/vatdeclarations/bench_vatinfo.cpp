// Measures the intra-Community rows of VAT-UE(5) and the buyer lists of
// VAT-27 for the twelve months of a year (documents of Ledger by event date,
// the sales register's lines summed per document and day, every document
// read, scaled and converted) against the baseline of the same grouping of
// the sales register done by the database: SUM(RegAmt) GROUP BY RegDate,
// DocOrd, DocID. Prints both times and their ratio; no target is set for
// them (the forms read and decode every document, the baseline only sums),
// the ratio is what a later change is compared with.
//
//   bench_vatinfo [documents]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "bench/common/benchsetup.h"
#include "bench/common/benchledger.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/testing/testdatabases.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "vatdeclarations/info/vat27.h"
#include "vatdeclarations/info/vatue.h"

namespace dao = platform::dao;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kFirm = 1;

// Supplies to 500 EU contractors (one in four triangular), services, and
// domestic sales where the buyer is the taxpayer, each on one register line.
void Fill(dao::CdbDatabase& db, long documents) {
  dao::CdbWorkspace ws = DocWorkspace();
  ws.BeginTrans();
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  dao::CdbQueryDef sr = db.CreateQueryDef(
      "", "INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (?, ?, ?, ?, 3, ?)");
  for (long i = 0; i < documents; ++i) {
    const int month = static_cast<int>(i * 12 / documents) + 1;
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, month, static_cast<int>(i % 28) + 1), 1);
    r.group = 1;
    r.subKind = 1;
    r.inVat = 1;
    r.DataVAT = r.InvDate = r.DocDate;
    r.ord = static_cast<std::int32_t>(i + 1);
    r.SetNumber("FV/" + std::to_string(i + 1));
    r.SetContractorName("Odbiorca " + std::to_string(i % 500));
    const CAmount net = CAmount::FromParts(100 + static_cast<std::int32_t>(i % 900), 0);
    switch (i % 3) {
      case 0:
        r.SetContractorNip("DE" + std::to_string(100000000 + i % 500));
        r.zeroRateKind = 2;
        r.netZero = net;
        if (i % 4 == 0) r.vatFlags = vatflag::kTriangular;
        break;
      case 1:
        r.SetContractorNip("ATU" + std::to_string(10000000 + i % 500));
        r.netNotSubject = net;
        r.vatFlags = vatflag::kArt100;
        break;
      default:
        r.SetContractorNip(std::to_string(5260000000 + i % 500));
        r.vatDueKind = 3;
        r.netBasic = net;
        break;
    }
    bench::AddSalesRegisterRow(sr, r, bench::AddLedgerDocument(ledger, r), static_cast<std::int32_t>(i + 1));
  }
  ws.CommitTrans();
}

long long Baseline(dao::CdbDatabase& db) {
  long long sum = 0;
  for (int month = 1; month <= 12; ++month) {
    dao::CdbQueryDef q = db.CreateQueryDef(
        "", "SELECT RegDate, DocOrd, DocID, SUM(RegAmt) FROM SR WHERE RegDate BETWEEN ? AND ? "
            "GROUP BY RegDate, DocOrd, DocID");
    q.SetParamValue(0, dao::Variant(static_cast<std::int32_t>(MakePackedDate(2024, month, 1))));
    q.SetParamValue(1, dao::Variant(static_cast<std::int32_t>(PackedLastDayOfMonth(2024, month))));
    dao::CdbRecordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::int64_t v = 0;
      rs.FieldValue(3).ToInt64(v);
      sum += v;
    }
  }
  return sum;
}

std::size_t Forms() {
  std::size_t rows = 0;
  for (int month = 1; month <= 12; ++month) {
    VatUeForm ue;
    ue.fifth = true;
    ue.h.firmId = kFirm;
    ue.h.year = 2024;
    ue.h.firstMonth = ue.h.lastMonth = month;
    if (!ue.ComputeFromBooks()) return 0;
    for (const VatUeRowList& p : ue.parts) rows += p.Count();
    Vat27Form v27;
    v27.h.firmId = kFirm;
    v27.h.year = 2024;
    v27.h.firstMonth = v27.h.lastMonth = month;
    v27.h.isNew = true;
    if (!v27.ComputeFromLedger()) return 0;
    for (const Vat27BuyerList& l : v27.lists) rows += l.items.size();
  }
  return rows;
}

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long documents = argc > 1 ? std::atol(argv[1]) : 60000;
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  SetUserSettingsPath(folder.file("settings.ini"));
  bench::TellMessagesOnStderr();
  bench::OpenMainDatabaseIn(folder);
  FirmRecord firm;
  firm.SetShortName("Firma testowa");
  firm.fullName = "Firma testowa";
  firm.SetNip("5260250274");
  firm.SetFlag(firmflag::kLegalPerson, true);
  if (!firm.Save() || firm.id != kFirm) return 1;
  MakeFirmDatabase(kFirm);
  {
    DbRef ref;
    OpenFirmDatabase(ref, kFirm);
    const auto start = Clock::now();
    Fill(*ref.GetDatabase(), documents);
    std::printf("filled %ld documents in %.1f s\n", documents, Seconds(start));
  }
  DbRef ref;
  OpenFirmDatabase(ref, kFirm);
  Baseline(*ref.GetDatabase());  // warm the file cache for both sides
  auto start = Clock::now();
  const long long sum = Baseline(*ref.GetDatabase());
  const double baseline = Seconds(start);
  start = Clock::now();
  const std::size_t rows = Forms();
  const double forms = Seconds(start);
  if (!rows) {
    std::fprintf(stderr, "no rows were computed\n");
    return 1;
  }
  const double ratio = forms / baseline;
  std::printf("GROUP BY over the sales register: %.2f s (checksum %lld)\n", baseline, sum);
  std::printf("VAT-UE(5) rows and VAT-27 lists of 12 months: %.2f s (%zu rows)\n", forms, rows);
  std::printf("ratio %.2f (no target is set: nothing to judge)\n", ratio);
  ref.Release();
  CloseDatabasePool();
  CloseMainDatabase();
  return 0;
}
