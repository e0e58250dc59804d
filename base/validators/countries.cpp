#include "base/validators/countries.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::string_view kEuCodes =
    "AT BE BG CY CZ DE DK EE ES FI FR GR HR HU IE IT LT LU LV MT NL PT RO SE SI SK XI";
constexpr std::string_view kEuropeThirdCodes =
    "AD BL CH GB GF GI GP IS LI MC MF MQ NO PM RE SM VA YT";
constexpr std::string_view kThirdCodes =
    "AE AF AG AI AL AM AN AO AQ AR AS AU AW AX AZ BA BB BD BF BH BI BJ BM BN BO BQ BR BS BT "
    "BV BW BY BZ CA CC CD CF CG CI CK CL CM CN CO CR CU CV CW CX DJ DM DO DZ EC EG EH ER ET "
    "FJ FK FM FO GA GD GE GG GH GL GM GN GQ GS GT GU GW GY HK HM HN HT ID IL IM IN IO IQ IR "
    "JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LK LR LS LY MA MD ME MG MH MK ML "
    "MM MN MO MP MR MS MU MV MW MX MY MZ NA NC NE NF NG NI NP NR NU NZ OM PA PE PF PG PH PK "
    "PN PR PS PW PY QA RS RU RW SA SB SC SD SG SH SJ SL SN SO SR SS ST SV SX SY SZ TC TD TF "
    "TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VC VE VG VI VN VU WF WS XC XK "
    "XL YE ZA ZM ZW";

using FlagTable = std::array<unsigned char, 26 * 26>;

void AddCodes(FlagTable& table, std::string_view codes, unsigned char flags) {
  for (std::size_t i = 0; i + 1 < codes.size(); i += 3)
    table[(codes[i] - 'A') * 26 + (codes[i + 1] - 'A')] = flags;
}

const FlagTable& CountryFlagTable() {
  static const FlagTable table = [] {
    FlagTable t{};
    AddCodes(t, kThirdCodes, kCountryThird);
    AddCodes(t, kEuropeThirdCodes, kCountryThird | kCountryEurope);
    AddCodes(t, kEuCodes, kCountryEu | kCountryEurope);
    AddCodes(t, "PL", kCountryHome | kCountryEu | kCountryEurope);
    return t;
  }();
  return table;
}

struct IbanRow {
  char code[3];
  int length, bankStart, bankLength;
};

// From the published IBAN registry, sorted by code.
constexpr IbanRow kIbanRows[] = {
    {"AD", 24, 0, 8},  {"AE", 23, 0, 3},  {"AL", 28, 0, 8},  {"AT", 20, 0, 5}, {"AZ", 28, 0, 4},
    {"BA", 20, 0, 6},  {"BE", 16, 0, 3},  {"BG", 22, 0, 8},  {"BH", 22, 0, 4}, {"BI", 27, 0, 10},
    {"BR", 29, 0, 13}, {"BY", 28, 0, 4},  {"CH", 21, 0, 5},  {"CR", 22, 1, 3}, {"CY", 28, 0, 8},
    {"CZ", 24, 0, 4},  {"DE", 22, 0, 8},  {"DJ", 27, 0, 10}, {"DK", 18, 0, 4}, {"DO", 28, 0, 4},
    {"EE", 20, 0, 4},  {"EG", 29, 0, 8},  {"ES", 24, 0, 8},  {"FI", 18, 0, 6}, {"FK", 18, 0, 2},
    {"FO", 18, 0, 4},  {"FR", 27, 0, 10}, {"GB", 22, 4, 6},  {"GE", 22, 0, 2}, {"GI", 23, 0, 4},
    {"GL", 18, 0, 4},  {"GR", 27, 0, 7},  {"GT", 28, 0, 4},  {"HR", 21, 0, 7}, {"HU", 28, 0, 8},
    {"IE", 22, 4, 6},  {"IL", 23, 0, 6},  {"IQ", 23, 0, 7},  {"IS", 26, 0, 4}, {"IT", 27, 1, 10},
    {"JO", 30, 0, 8},  {"KW", 30, 0, 4},  {"KZ", 20, 0, 3},  {"LB", 28, 0, 4}, {"LC", 32, 0, 4},
    {"LI", 21, 0, 5},  {"LT", 20, 0, 5},  {"LU", 20, 0, 3},  {"LV", 21, 0, 4}, {"LY", 25, 0, 6},
    {"MC", 27, 0, 10}, {"MD", 24, 0, 2},  {"ME", 22, 0, 3},  {"MK", 19, 0, 3}, {"MN", 20, 0, 4},
    {"MR", 27, 0, 10}, {"MT", 31, 0, 9},  {"MU", 30, 0, 8},  {"NI", 28, 0, 4}, {"NL", 18, 0, 4},
    {"NO", 15, 0, 4},  {"OM", 23, 0, 3},  {"PK", 24, 0, 4},  {"PL", 28, 0, 8}, {"PS", 29, 0, 4},
    {"PT", 25, 0, 8},  {"QA", 29, 0, 4},  {"RO", 24, 0, 4},  {"RS", 22, 0, 3}, {"RU", 33, 0, 14},
    {"SA", 24, 0, 2},  {"SC", 31, 0, 8},  {"SD", 18, 0, 2},  {"SE", 24, 0, 3}, {"SI", 19, 0, 5},
    {"SK", 24, 0, 4},  {"SM", 27, 1, 10}, {"SO", 23, 0, 7},  {"ST", 25, 0, 8}, {"SV", 28, 0, 4},
    {"TL", 23, 0, 3},  {"TN", 24, 0, 5},  {"TR", 26, 0, 5},  {"UA", 29, 0, 6}, {"VA", 22, 0, 3},
    {"VG", 24, 0, 4},  {"XK", 20, 0, 4},
};
static_assert(std::size(kIbanRows) == 87);

}  // namespace

unsigned char GetCountryFlags(std::string_view text) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'Z' || text[1] < 'A' || text[1] > 'Z') return 0;
  return CountryFlagTable()[(text[0] - 'A') * 26 + (text[1] - 'A')];
}

bool IsEuVatPrefix(std::string_view code) {
  if (code.size() != 2) return false;
  if (code == "EL") return true;
  return code != "GR" && (GetCountryFlags(code) & kCountryEu) != 0;
}

bool LookupIbanCountry(std::string_view code, IbanCountryInfo* info) {
  const IbanRow* row = nullptr;
  if (code == "PL") {
    static constexpr IbanRow kPoland{"PL", 28, 0, 8};
    row = &kPoland;
  } else {
    const auto it = std::lower_bound(
        std::begin(kIbanRows), std::end(kIbanRows), code,
        [](const IbanRow& r, std::string_view c) { return std::string_view(r.code, 2) < c; });
    if (it != std::end(kIbanRows) && std::string_view(it->code, 2) == code) row = &*it;
  }
  if (!row) return false;
  if (info) *info = {row->length, row->bankStart, row->bankLength};
  return true;
}
