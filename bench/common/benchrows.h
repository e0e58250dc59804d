#pragma once

// Rows the month-end benchmarks fill and read alike: a document of a series
// paid in part, an employee with the parameters of 2023, and the baselines'
// register lines written with their documents one plain element a line.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/dates/month.h"
#include "database/fields/fieldhelpers.h"
#include "documents/posting/docseries.h"
#include "documents/record/docblock.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/eerec.h"
#include "platform/dao/dao.h"

namespace bench {

// The month-end's document n of a month of the tax book with VAT: three
// sales to one purchase, a third of them by the deduction proportion, a
// fifth with a part at the reduced rate, every tenth sale due for the
// bad-debt relief and every eighth purchase corrected under it in the month.
inline DocRecord MonthEndDocument(int n, int year, int month) {
  DocRecord d;
  const bool sale = n % 4 != 0;
  d.Init(regkind::kBookVat, MakePackedDate(year, month, n % 28 + 1), 1);
  d.DataVAT = d.InvDate = d.receiptDate = d.DocDate;
  d.AgeDate = MakePackedDate(year, month, 28);
  d.inVat = 1;
  d.inBook = 1;
  d.group = sale ? 1 : 2;
  d.subKind = 1;
  d.deductVat = 1;
  d.salesRelation = n % 3 == 0 ? 3 : 1;
  d.netBasic = CAmount::FromParts(100 + n * 37 % 9000, 0);
  d.vatBasic = CAmount(d.netBasic).MulDiv(23, 100).Round(2);
  if (n % 5 == 0) {
    d.netReduced = CAmount::FromParts(50 + n % 700, 0);
    d.vatReduced = CAmount(d.netReduced).MulDiv(8, 100).Round(2);
  }
  char number[40];
  std::snprintf(number, sizeof number, "%s/%d/%02d/%d", sale ? "FV" : "Z", n + 1, month, year);
  d.SetNumber(number);
  d.SetContractorName("Kontrahent " + std::to_string(n % 97));
  d.SetContractorNip(n % 2 ? "7740001454" : "5260250274");
  d.SetContractorAddress("ul. Polna " + std::to_string(n % 50) + ", 00-950 Warszawa");
  const int index = year * 12 + month - 1;
  if (sale && n % 10 == 1) d.VATZD = static_cast<std::uint16_t>(index);
  if (!sale && n % 8 == 4) d.IVA = static_cast<std::uint16_t>(index);
  return d;
}

// Adds the document with its register line; every sixth (n % 6 == 1) paid in
// half on the 20th of the month.
inline void AddPartlyPaid(DocSeries& series, DocRecord& d, int n, int year, int month) {
  std::vector<DocPayment> payments;
  if (n % 6 == 1) {
    DocPayment p;
    p.date = MakePackedDate(year, month, 20);
    p.amount = CAmount(d.netBasic).MulDiv(1, 2).Round(2);
    p.currency = "PLN";
    p.rate1 = p.rate2 = 10;
    payments.push_back(p);
    d.hasPayments = 1;
  }
  RegisterLine line;
  line.date = d.DocDate;
  line.amount = d.GrossTotal();
  series.Add(d, {line}, payments);
}

inline void SaveSeries(DocSeries& series, std::int32_t firmId) {
  if (!series.Save()) {
    std::fprintf(stderr, "the documents of firm %d were not saved\n", firmId);
    std::exit(1);
  }
}

// Writes the employee as a new row of `ee`; its id.
inline std::int32_t AddEmployee(platform::dao::CdbRecordset& ee, EeRec& r) {
  ee.AddNew();
  r.Write(ee);
  ee.Update();
  ee.SetBookmark(ee.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(ee, "id", &id);
  return id;
}

// The employee's parameters: the title 011000 from January 2023.
inline void StoreTitleFrom2023(std::int32_t firmId, std::int32_t id) {
  EeParmsRec parms;
  parms.Clear();
  parms.tytul_ub = "011000";
  if (!parms.SaveForMonth(firmId, id, CMonth(2023, 1))) std::exit(1);
}

// The register lines of `lines` (date, document id, amount) each with its
// document from `doc` (bin1, bin2 of Ledger by ID), one element a line.
inline long WriteRegisterLines(sqlite3_stmt* lines, sqlite3_stmt* doc, std::FILE* f) {
  long written = 0;
  while (sqlite3_step(lines) == SQLITE_ROW) {
    sqlite3_reset(doc);
    sqlite3_bind_int(doc, 1, sqlite3_column_int(lines, 1));
    if (sqlite3_step(doc) != SQLITE_ROW) continue;
    docblock::Block block{};
    std::memcpy(block.data(), sqlite3_column_blob(doc, 0),
                std::min<std::size_t>(docblock::kBin1Size, static_cast<std::size_t>(sqlite3_column_bytes(doc, 0))));
    std::memcpy(block.data() + docblock::kBin1Size, sqlite3_column_blob(doc, 1),
                std::min<std::size_t>(docblock::kBin2Size, static_cast<std::size_t>(sqlite3_column_bytes(doc, 1))));
    DocRecord r;
    docblock::Decode(block, r);
    std::fprintf(f, "<W d=\"%d\" n=\"%s\" k=\"%s\" a=\"%lld\" v=\"%lld\"/>", sqlite3_column_int(lines, 0),
                 r.number.c_str(), r.contractorName.c_str(), static_cast<long long>(sqlite3_column_int64(lines, 2)),
                 static_cast<long long>(r.vatBasic.GetRaw()));
    ++written;
  }
  return written;
}

}  // namespace bench
