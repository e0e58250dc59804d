#pragma once

#include <cstdint>
#include <string>

// The reports of corrections for unpaid invoices and of their later
// payments, for the working month of a firm: income-tax corrections of the
// tax book (art. 44, before 2020 art. 24d for costs) and VAT corrections
// (art. 89a of sales, art. 89b of purchases). Each lists the corrected
// documents (the report window opens them) and carries prepared correction
// documents the user books from the report window; nothing is written here.

// What every builder is given: the firm, its register kind for the working
// year (1 to 4), its lump-sum rate flag and default lump-sum rate position,
// its name, and the working month.
struct BadDebtCall {
  std::int32_t firmId = 0;
  int registerKind = 0;
  int lumpSumFlag = 0;
  int ratePosition = 0;
  std::string firmName;
  int year = 0;
  int month = 0;
};

void ReportRevenueDecreaseArt44(const BadDebtCall& call);
void ReportRevenueIncreaseArt44(const BadDebtCall& call);
void ReportCostDecreaseArt44(const BadDebtCall& call);
void ReportCostIncreaseArt44(const BadDebtCall& call);
void ReportCostDecreaseArt24d(const BadDebtCall& call);
void ReportCostIncreaseArt24d(const BadDebtCall& call);
// Art. 44 from the working year 2020, art. 24d before.
void ReportCostDecrease(const BadDebtCall& call);
void ReportCostIncrease(const BadDebtCall& call);

void ReportOutputVatReliefArt89a(const BadDebtCall& call);
void ReportOutputVatIncreaseArt89a(const BadDebtCall& call);
void ReportInputVatCorrectionArt89b(const BadDebtCall& call);
void ReportInputVatIncreaseArt89b(const BadDebtCall& call);
