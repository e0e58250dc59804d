#include "documents/record/doccodes.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct MarkName {
  std::int32_t bit;
  const char* name;
};

constexpr MarkName kMarks[] = {
    {1, "MPP"},
    {2, "MR_T"},
    {4, "MR_UZ"},
    {16, "TP"},
    {32, "EE"},
    {64, "SW"},
    {128, "TT_WNT"},
    {256, "TT_D"},
    {512, "I_42"},
    {1024, "I_63"},
    {2048, "B_SPV"},
    {4096, "B_SPV_DOSTAWA"},
    {8192, "B_MPV_PROWIZJA"},
    {16384, "WSTO_EE"},
    {32768, "IED"},
};

constexpr MarkName kMarksOld[] = {
    {1, "MPP"}, {2, "MR_T"}, {4, "MR_UZ"}, {8, "IMP"}, {16, "TP"}, {128, "TT_WNT"},
};

template <std::size_t N>
std::string NameOf(const MarkName (&table)[N], std::int32_t bit) {
  for (const MarkName& m : table)
    if (m.bit == bit) return m.name;
  return "?";
}

template <std::size_t N>
std::int32_t BitOf(const MarkName (&table)[N], std::string_view name) {
  for (const MarkName& m : table)
    if (name == m.name) return m.bit;
  return 0;
}

constexpr const char* kSalesTypes[] = {"", "FP", "WEW", "RO"};
constexpr const char* kPurchaseTypes[] = {"", "MK", "WEW", "VAT_RR"};

std::uint8_t ParseType(const char* const (&table)[4], std::string_view name) {
  if (name.empty()) return 0;
  for (std::uint8_t i = 1; i < 4; ++i)
    if (name == table[i]) return i;
  return 0;
}

}  // namespace

std::string ProcedureMarkName(std::int32_t bit) { return NameOf(kMarks, bit); }
std::int32_t ParseProcedureMark(std::string_view name) { return BitOf(kMarks, name); }
std::string ProcedureMarkNameOld(std::int32_t bit) { return NameOf(kMarksOld, bit); }
std::int32_t ParseProcedureMarkOld(std::string_view name) { return BitOf(kMarksOld, name); }

std::vector<std::string> ProcedureMarkNames(std::int32_t proc, bool sale) {
  std::vector<std::string> names;
  for (int n = 0; n < 32; ++n) {
    const std::int32_t bit = static_cast<std::int32_t>(1u << n);
    if (proc & bit) names.push_back(sale ? ProcedureMarkName(bit) : ProcedureMarkNameOld(bit));
  }
  return names;
}

std::string SalesDocTypeName(std::uint8_t code) { return code < 4 ? kSalesTypes[code] : ""; }
std::string PurchaseDocTypeName(std::uint8_t code) { return code < 4 ? kPurchaseTypes[code] : ""; }
std::uint8_t ParseSalesDocType(std::string_view name) { return ParseType(kSalesTypes, name); }
std::uint8_t ParsePurchaseDocType(std::string_view name) { return ParseType(kPurchaseTypes, name); }

void GtuFlagsToList(std::int32_t gtu, std::vector<std::string>& list) {
  for (int n = 1; n <= 32; ++n) {
    if (!(static_cast<std::uint32_t>(gtu) & (1u << (n - 1)))) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    list.emplace_back(text);
  }
}

std::int32_t GtuListToFlags(const std::vector<std::string>& list) {
  std::uint32_t flags = 0;
  for (const std::string& text : list) {
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n > 0 && n <= 32) flags |= 1u << (n - 1);
  }
  return static_cast<std::int32_t>(flags);
}

std::string JoinStringList(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& text : list) {
    if (!out.empty()) out += ", ";
    out += text;
  }
  return out;
}
