// Every owner's advance of September 2020 (PIT-5 by the scale, PIT-5L at the
// flat rate) as the owner's tax hub makes it: the owner's sources, his firms'
// revenue and costs from their month sums brought up to date from a stale
// cache, the chain of the advance and the save of the month into the owner's
// file. Baseline: for each of the owner's firms one prepared SELECT ...
// GROUP BY month over the same book rows (with their documents), the owner's
// shares applied in memory. 100 owners over 100 firms of 2,000 documents;
// every fifth owner holds a second firm, and his shares change in July.
//
//   bench_ownertax [owners] [documents] [runs]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "bench/common/benchfirms.h"
#include "bench/common/benchledger.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/templates/databasetemplates.h"
#include "database/testing/testdatabases.h"
#include "documents/install/documentsinstall.h"
#include "documents/record/doctables.h"
#include "documents/record/fieldread.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "ledger/stock/stocktake.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/taxhub.h"
#include "platform/testing/tempdir.h"

namespace {

namespace dao = platform::dao;
using Clock = std::chrono::steady_clock;

constexpr int kYear = 2020;
constexpr int kMonth = 9;
constexpr double kTarget = 3.0;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A firm's documents of January to September: sales (odd ord) and costs
// (even ord), each with its book row.
void FillFirm(std::int32_t firmId, int documents) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  dao::CdbDatabase& db = *ref.GetDatabase();
  dao::CdbWorkspace ws = DocWorkspace();
  ws.BeginTrans();
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  dao::CdbQueryDef book = db.CreateQueryDef(
      "", "INSERT INTO pkpir (reg_date, doc_ord, doc_id, reg_no, reg_amt) VALUES (?, ?, ?, ?, ?)");
  for (int i = 0; i < documents; ++i) {
    const int month = i * kMonth / documents + 1;
    const bool sale = i % 2 == 0;
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(kYear, month, i % 28 + 1), 1);
    r.group = sale ? 1 : (i % 4 == 1 ? 2 : 4);
    r.subKind = sale ? 1 : 3;
    r.inVat = 1;
    r.inBook = 1;
    r.DataVAT = r.InvDate = r.DocDate;
    r.ord = sale ? 2 * i + 1 : 2 * i + 2;
    r.SetNumber((sale ? "FV/" : "Z/") + std::to_string(i + 1) + "/2020");
    r.SetContractorName("Kontrahent " + std::to_string(i % 97));
    r.netBasic = CAmount::FromParts(100 + i % 900, 0);
    r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
    r.bookAmount = sale ? r.netBasic : CAmount(r.netBasic).MulDiv(1, 2);
    const std::int32_t id = bench::AddLedgerDocument(ledger, r);
    book.SetParamValue(0, docfield::DateValue(r.DocDate));
    book.SetParamValue(1, dao::Variant(r.ord));
    book.SetParamValue(2, dao::Variant(id));
    book.SetParamValue(3, dao::Variant(static_cast<std::int32_t>(i + 1)));
    book.SetParamValue(4, dao::Variant::Currency(r.bookAmount.GetRaw()));
    book.Execute(dao::dbFailOnError);
  }
  ws.CommitTrans();
}

void DropMonthSums(std::int32_t firmId) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  ref.GetDatabase()->Execute("DELETE FROM sums2", dao::dbFailOnError);
}

struct Owner {
  std::int32_t id = 0;
  bool flatRate = false;
  std::vector<std::int32_t> firms;
  std::vector<std::array<ShareRatio, 13>> shares;
};

// The owner's advance as the hub makes and saves it; its base into check.
[[gnu::noinline]] double TimeAdvance(const Owner& o, CAmount& check) {
  for (std::int32_t f : o.firms) DropMonthSums(f);
  const auto start = Clock::now();
  OwnerRecord record;
  if (!record.Load(o.id)) std::exit(1);
  TaxHub hub(HubOwner::FromRecord(record, kYear), kYear);
  if (!hub.LoadData()) std::exit(1);
  const std::string name = hub.owner.ShortName();
  if (o.flatRate) {
    Pit5LComputation s(o.id, kYear, kMonth, name);
    hub.FillAdvanceSheet(s);
    if (!s.Prepare(hub.general, false) || !s.SaveMonth(true)) std::exit(1);
    check += s.businessRevenue - s.businessCosts;
  } else {
    Pit5Computation s(o.id, kYear, kMonth, name);
    hub.FillAdvanceSheet(s);
    if (!s.Prepare(hub.BusinessList(), hub.rental, false) || !s.SaveMonth(true)) std::exit(1);
    check += s.businessRevenue - s.businessCosts;
  }
  return Seconds(start);
}

// The same figures by one GROUP BY month per firm, the shares applied here.
[[gnu::noinline]] double TimeBaseline(const Owner& o, CAmount& check) {
  const auto start = Clock::now();
  for (std::size_t k = 0; k < o.firms.size(); ++k) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(GetFirmDatabasePath(o.firms[k]).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT CAST(substr(p.reg_date, 6, 2) AS INTEGER), p.doc_ord % 2, SUM(p.reg_amt), "
                       "SUM(length(l.bin1) + length(l.bin2)) FROM pkpir p JOIN Ledger l ON l.ID = p.doc_id "
                       "WHERE p.reg_date >= ? AND p.reg_date < ? GROUP BY 1, 2",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "2020-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2020-10-01", -1, SQLITE_STATIC);
    CAmount revenue[12] = {}, costs[12] = {};
    while (sqlite3_step(st) == SQLITE_ROW) {
      const int m = sqlite3_column_int(st, 0) - 1;
      if (m < 0 || m >= 12) continue;
      (sqlite3_column_int(st, 1) ? revenue : costs)[m] += CAmount::FromRaw(sqlite3_column_int64(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    check += SumZrdStatIncome(revenue, o.shares[k].data(), kMonth) - SumZrdStatIncome(costs, o.shares[k].data(), kMonth);
  }
  return Seconds(start);
}

void Share(std::vector<OwnerShareRow>& rows, std::int32_t firm, int fromMonth, int toMonth, ShareRatio share) {
  OwnerShareRow r;
  r.isFirm = true;
  r.sourceId = firm;
  r.fromYear = r.toYear = kYear;
  r.fromMonth = fromMonth;
  r.toMonth = toMonth;
  r.share = share;
  rows.push_back(r);
}

}  // namespace

int main(int argc, char** argv) {
  const int owners = argc > 1 ? std::atoi(argv[1]) : 100;
  const int documents = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  if (!std::getenv("KALDER_PROGRAM_DIR")) setenv("KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin", 1);
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;  // the months never saved are taken as zero
  if (!OpenNewDatabaseFolder(dir.path()) || !EnsureDatabaseTemplates(dir.path())) return 1;
  InstallDocumentsServices();
  InstallStockTakeReader();

  std::fprintf(stderr, "preparing %d owners over %d firms of %d documents...\n", owners, owners, documents);
  const std::vector<std::int32_t> firms =
      bench::CreateFirmsLikeFirst(owners, [&](std::int32_t id) { FillFirm(id, documents); });
  if (firms.empty()) return 1;

  std::vector<Owner> list;
  for (int i = 0; i < owners; ++i) {
    OwnerRecord record;
    record.SetSurname("Właściciel " + std::to_string(i + 1));
    record.SetFirstName("Jan");
    if (!CreateOwner(record)) return 1;
    Owner o;
    o.id = record.id;
    o.flatRate = i % 2 == 1;
    std::vector<OwnerShareRow> rows;
    const std::int32_t own = firms[static_cast<std::size_t>(i)];
    std::array<ShareRatio, 13> whole;
    whole.fill(ShareRatio::Whole());
    if (i % 5 == 4) {
      // Half of his firm until June, the whole from July, and a third of the next firm.
      Share(rows, own, 1, 6, {1, 50, 100});
      Share(rows, own, 7, 12, ShareRatio::Whole());
      const std::int32_t next = firms[static_cast<std::size_t>((i + 1) % owners)];
      Share(rows, next, 1, 12, {0, 1, 3});
      std::array<ShareRatio, 13> changing = whole, third;
      for (int m = 0; m < 6; ++m) changing[static_cast<std::size_t>(m)] = {1, 50, 100};
      third.fill({0, 1, 3});
      o.firms = {next, own};
      o.shares = {third, changing};
    } else if (i % 5 == 0) {
      // Two thirds of his firm beside the partner's third (the shares of a
      // partnership never add up to more than the whole).
      Share(rows, own, 1, 12, {0, 2, 3});
      std::array<ShareRatio, 13> twoThirds;
      twoThirds.fill({0, 2, 3});
      o.firms = {own};
      o.shares = {twoThirds};
    } else {
      Share(rows, own, 1, 12, ShareRatio::Whole());
      o.firms = {own};
      o.shares = {whole};
    }
    if (!SaveOwnerWithShares(record, &rows)) return 1;
    std::string entry(16, '\0');
    entry[0] = static_cast<char>(kYear & 0xFF);
    entry[1] = static_cast<char>(kYear >> 8);
    entry[2] = o.flatRate ? 1 : 0;
    kalder::testing::WriteFile(GetOwnerFolder(o.id) + "/PITPARAM", entry);
    list.push_back(o);
  }
  CloseDatabasePool();

  double best = 1e9, bestBase = 1e9;
  CAmount ours, theirs;
  for (int run = 0; run < runs; ++run) {
    double t = 0, b = 0;
    ours = theirs = CAmount();
    for (const Owner& o : list) {
      b += TimeBaseline(o, theirs);
      t += TimeAdvance(o, ours);
    }
    CloseDatabasePool();
    best = std::min(best, t);
    bestBase = std::min(bestBase, b);
  }
  std::printf("%d owners over %d firms of %d documents, September 2020, best of %d runs\n", owners, owners,
              documents, runs);
  std::printf("%-44s %10.1f ms\n", "PIT-5 / PIT-5L from stale month sums, saved", best * 1000);
  std::printf("%-44s %10.1f ms\n", "GROUP BY month per firm, shares in memory", bestBase * 1000);
  std::printf("ratio %.2f (target at most %.0f)   [income %s, baseline %s]\n", best / bestBase, kTarget,
              ours.FormatEx(false, 2, true, false, false).c_str(),
              theirs.FormatEx(false, 2, true, false, false).c_str());
  CloseMainDatabase();
  return 0;
}
