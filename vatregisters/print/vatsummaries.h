#pragma once

#include <cstdint>
#include <string>

// The summaries of the VAT registers, month by month from the firm's monthly
// sums: the sales registers ("ZestDost"), the purchase registers ("ZestNab",
// "ZestNabS") and the other transactions ("ZestInne"); the VAT refund limits
// ("OgrZwrot"); the cash-method revenue report ("KasowyPIT").

// The heading data of a firm the summaries print.
struct SummaryFirm {
  std::int32_t id = 0;
  std::string name;
  std::string address;
  std::string nip;
  std::string regon;
};

void ReportSalesRegisterSummary(const SummaryFirm& firm, int year, int firstMonth, int lastMonth);
// otherPurchases: "ZestNab" (other purchases) or "ZestNabS" (fixed assets).
void ReportPurchaseRegisterSummary(bool otherPurchases, const SummaryFirm& firm, int year,
                                   int firstMonth, int lastMonth);
inline void ReportPurchaseRegisterSummaryOther(const SummaryFirm& firm, int year, int firstMonth,
                                               int lastMonth) {
  ReportPurchaseRegisterSummary(true, firm, year, firstMonth, lastMonth);
}
inline void ReportPurchaseRegisterSummaryFixedAssets(const SummaryFirm& firm, int year,
                                                     int firstMonth, int lastMonth) {
  ReportPurchaseRegisterSummary(false, firm, year, firstMonth, lastMonth);
}
// Years before 2016 print the yearly layout, years from 2015 the newer one
// (2015 both, for the whole year); from 2016 the newer one for the months.
void ReportOtherTransactionsSummary(std::int32_t firmId, const std::string& firmName, int year,
                                    int firstMonth = 1, int lastMonth = 12);
// The months asked for only from 2016 (the newer layout).
inline bool OtherTransactionsSummaryAsksMonths(int year) { return year >= 2016; }

// The VAT refund limits of the settlement period of a month: a quarterly
// payer's quarter (confirmed first when the month does not end it).
void PrintVatRefundLimits(std::int32_t firmId, const std::string& firmName, int year, int month);

// The revenue of the tax book settled by the cash method in a month.
void ReportCashMethodRevenue(std::int32_t firmId, int modeA, int modeB, int modeC,
                             const std::string& firmName, int year, int month);
