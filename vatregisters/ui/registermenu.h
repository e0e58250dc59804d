#pragma once

#include <cstdint>
#include <string>

// The register commands of the documents window (its "Rejestry VAT" menus),
// each with the right it asks for while logins are in force. The window has
// asked the month (or range) of the command.
struct RegisterMenuCall {
  std::int32_t firmId = 0;
  std::string firmName;
  std::string address;
  std::string nip;
  std::string regon;
  int registerKind = 0;  // the window's: 4 tax book with VAT, 2 lump sum with VAT
  int optionFlag = 0;    // the two booking options the window hands to reports
  int optionValue = 0;
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;  // the month of one-month commands
};

// Commands of the documents window's register menus.
namespace regmenu {
inline constexpr int kSales = 32807;            // "Dostawy"
inline constexpr int kPurchases = 32809;        // purchase register, one month
inline constexpr int kFixedAssets = 32814;      // fixed-asset register, one month
inline constexpr int kTradeGoods = 32854;       // "Nabycia towarów handlowych"
inline constexpr int kNonDeductible = 42196;    // "Podatek nie do odliczenia"
inline constexpr int kVehicleVat = 32843;       // vehicle expenses' VAT
inline constexpr int kOtherTransactions = 42197;
inline constexpr int kUnpaid = 32842;
inline constexpr int kRefundLimits = 32849;
inline constexpr int kSalesSummary = 32838;
inline constexpr int kPurchaseSummary = 32839;
inline constexpr int kAssetSummary = 32840;
inline constexpr int kOtherSummary = 42310;
inline constexpr int kInputVatCorrection = 42232;
inline constexpr int kSalesSplit = 32844;
}  // namespace regmenu

// Runs the command; false for a command that is not the registers'.
bool RunRegisterMenuCommand(int command, const RegisterMenuCall& call);
