#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <map>

#include "base/amount/amount.h"
#include "base/tests/amounttext.h"
#include "docgen/forms/makesth.h"
#include "docgen/tests/fieldrecording.h"
#include "pit28/edition15/pit28return.h"
#include "pit28/edition24/pit28return.h"
#include "pit28/edition25/pit28return.h"
#include "platform/testing/tempdir.h"

using Recording = FieldRecording;

using kalder::testing::ReadFile;

inline void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml";
  EXPECT_EQ(text, kalder::testing::GoldenFileText(path, text)) << name;
}

using ::A;

// Writes the declaration (the separate PIT/WZR and the filler data dropped).
inline bool Write(PIT28_25::PIT28Return& r, XmlElemRef& doc, std::string& formName, std::string& symbol, bool sending) {
  XmlElemRef wz;
  EdekFillerData filler;
  PIT28_25::Pit28Focus focus;
  return r.WriteXml(doc, wz, formName, filler, symbol, sending, focus);
}

// A taxpayer with own revenue, rental and one partnership.
inline void FillSample(PIT28_25::PIT28Return& r, bool pit28s) {
  r.Page.IsPit28S = pit28s;
  r.Persons[0] = {"1234563218", "44051401359", "Jan", "Nowak", 0};
  r.Persons[0].birthDate = MakePackedDate(1944, 5, 14);
  r.Address = {"PL", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5", "2", "Gniezno", "62-200", {}};
  r.TaxOfficeCode = "3003";
  PartnershipRow row;
  row.name = "Spółka Jawna Nowak i Wspólnicy";
  row.nip = "5260250274";
  row.share = ShareRatio::Whole();
  row.partnershipRevenue[4] = A("20000");
  row.partnershipRevenueTotal = A("20000");
  row.taxpayerRevenue[4] = A("20000");
  row.taxpayerRevenueTotal = A("20000");
  r.Partnerships.rows.push_back(row);
  r.Page.OwnRevenueByRate[4] = A("50000.40");
  r.Page.TakeRowsBeforeExemption();
  if (!pit28s) r.Page.P(46) = A("12000");
  r.Page.ApplyRentalThreshold(A("100000"));
  r.Page.P(235) = A("2000");
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
}

// A 2021 taxpayer with own revenue at 3 and 12,5 %, a partnership, rental,
// an e-Toll relief, health contributions and monthly tax.
inline void FillSample24(PIT28_24::PIT28Return& r, bool pit28s) {
  r.Page.IsPit28S = pit28s;
  r.Persons[0] = {"1234563218", "44051401359", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
  r.Address = {"PL", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5", "2", "Gniezno", "62-200", {}};
  r.TaxOfficeCode = "3003";
  PartnershipRow row;
  row.name = "Spółka Jawna Nowak i Wspólnicy";
  row.nip = "5260250274";
  row.share = ShareRatio::Whole();
  row.partnershipRevenue[4] = row.taxpayerRevenue[4] = A("20000");
  row.partnershipRevenueTotal = row.taxpayerRevenueTotal = A("20000");
  r.Partnerships.rows.push_back(row);
  r.Page.TakeRow(row);
  r.Page.OwnRevenueByRate[4] = A("50000.40");
  r.Page.OwnRevenueByRate[6] = A("1000");
  if (!pit28s) {
    r.Page.P(35) = A("112000");
    r.Page.HealthContribFromBooks = A("300");
  }
  r.Page.ApplyRentalThreshold(A("100000"));
  r.Page.ApplyRate125Limit();
  r.Page.TakeRevenueByRate();
  r.Page.P(86) = A("50");
  for (int p = 201; p <= 211; ++p) r.Page.P(p) = A("100");
  r.Page.P(213) = A("75");
  r.Page.P(198) = A("2000");
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
}

// A taxpayer of a year up to 2020 (edition 15): own revenue at 3 and 17 %, a
// partnership, rental, health contributions, monthly tax, an organisation.
inline void FillSample15(PIT28_15::PIT28Return& r, bool pit28s) {
  using PIT28_15::Row;
  r.Page.IsPit28S = pit28s;
  r.Persons[0] = {"1234563218", "44051401359", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
  r.Address = {"PL", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5", "2", "Gniezno", "62-200", "Gniezno"};
  r.CountryName = "Polska";
  r.TaxOfficeCode = "3003";
  PartnershipRow row;
  row.name = "Spółka Jawna Nowak i Wspólnicy";
  row.nip = "5260250274";
  row.share = ShareRatio::Whole();
  row.partnershipRevenue[4] = row.taxpayerRevenue[4] = A("20000");
  row.partnershipRevenueTotal = row.taxpayerRevenueTotal = A("20000");
  r.Partnerships.rows.push_back(row);
  r.Page.PartnershipRevenueByRate[4] = A("20000");
  r.Page.OwnRevenueByRate[4] = A("50000.40");
  r.Page.OwnRevenueByRate[1] = A("1000");
  if (!pit28s) {
    r.Page.V(Row::Rental, PIT28_15::kRental85) = A("112000");
    r.Page.HealthContribFromBooks = A("300");
  }
  r.Page.ApplyRentalThreshold(A("100000"));
  r.Page.TakeRevenueByRate();
  for (int m = 0; m < 12; ++m) r.Page.V(Row::Months, m) = A("100");
  r.Page.V(Row::Paid) = A("2000");
  r.Page.KrsNumber = "0000012345";
  r.Page.OppPurpose = "cel szczegółowy";
  r.Page.V(Row::Opp) = A("10");
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
}
