#pragma once

#include <cstdint>
#include <string>

// The purchase side of the VAT registers: the registers of purchases and of
// fixed-asset purchases, of trade goods, the report of non-deductible input
// VAT on fuel and vehicles, and the report of VAT not deducted from vehicle
// expenses (with its booking into the tax book).

// "Rejestr nabyć VAT" (fixedAssets false) or "Rejestr VAT środków trwałych".
void PrintVatFixedAssetRegister(std::int32_t firmId, const std::string& firmName, int year,
                                int firstMonth, int lastMonth, bool fixedAssets);

// "Rejestr nabyć towarów handlowych" of a month.
void PrintTradeGoodsPurchaseRegister(std::int32_t firmId, const std::string& firmName, int year,
                                     int month);
inline void PrintGoodsPurchaseRegister(std::int32_t firmId, const std::string& firmName,
                                       int year, int month) {
  PrintTradeGoodsPurchaseRegister(firmId, firmName, year, month);
}

// The input VAT on fuel and vehicles excluded from deduction, of a month.
void PrintNonDeductibleVatReport(std::int32_t firmId, const std::string& firmName, int year,
                                 int month);
inline void ReportNonDeductibleVat(std::int32_t firmId, const std::string& firmName, int year,
                                   int month) {
  PrintNonDeductibleVatReport(firmId, firmName, year, month);
}

// The VAT not deducted from vehicle expenses of a month (report "ks_poj");
// registerKind is the documents window's (above 2: the tax book, whose
// booking the report offers); the two booking option values go with it.
void ReportVehicleExpenseVat(std::int32_t firmId, int registerKind, int optionFlag,
                             int optionValue, const std::string& firmName, int year, int month);
inline void ReportVehicleVatNotDeducted(std::int32_t firmId, int registerKind, int optionFlag,
                                        int optionValue, const std::string& firmName, int year,
                                        int month) {
  ReportVehicleExpenseVat(firmId, registerKind, optionFlag, optionValue, firmName, year, month);
}

// VAT from unpaid receivables of a month.
void PrintVatFromUnpaidReceivables(std::int32_t firmId, const std::string& firmName, int year,
                                   int month);
