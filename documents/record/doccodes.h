#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The code tables of a document.

// Procedure marks: the name of one mark bit ("?" for a bit without a name)
// and the bit of a name (0 for an unknown name). The older purchase set has
// its own pair.
std::string ProcedureMarkName(std::int32_t bit);
std::int32_t ParseProcedureMark(std::string_view name);
std::string ProcedureMarkNameOld(std::int32_t bit);
std::int32_t ParseProcedureMarkOld(std::string_view name);
// The names of the set bits of a mark set, lowest bit first; the sales set
// for a sale, the older set otherwise.
std::vector<std::string> ProcedureMarkNames(std::int32_t proc, bool sale);

// JPK document types: sales 1 "FP", 2 "WEW", 3 "RO"; purchases 1 "MK",
// 2 "WEW", 3 "VAT_RR"; "" for any other code, 0 for any other text.
std::string SalesDocTypeName(std::uint8_t code);
std::string PurchaseDocTypeName(std::uint8_t code);
std::uint8_t ParseSalesDocType(std::string_view name);
std::uint8_t ParsePurchaseDocType(std::string_view name);
inline constexpr std::uint8_t kJpkFP = 1;
inline constexpr std::uint8_t kJpkRO = 3;
inline constexpr std::uint8_t kJpkMK = 1;
inline constexpr std::uint8_t kJpkVatRR = 3;

// GTU marks: bit n-1 is GTU_nn. The two-digit numbers of the set bits are
// appended to the list; the inverse reads each text as a number n > 0.
void GtuFlagsToList(std::int32_t gtu, std::vector<std::string>& list);
std::int32_t GtuListToFlags(const std::vector<std::string>& list);
// The texts joined with ", ".
std::string JoinStringList(const std::vector<std::string>& list);
