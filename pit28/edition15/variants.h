#pragma once

#include <string_view>

// The ten form variants of edition 15 (tax years up to 2020) as data.
namespace PIT28_15 {

struct Variant {
  std::string_view formName, formNameS;
  int pageTemplate;
  std::string_view printTemplate, formsName;
  int firstPosition;
  int pit28AVariant;  // -1: no PIT-28/A
  int pit28BVariant, pitOEdition, pitDEdition, pit2KEdition;
  int wzVariant;  // -1: no PIT/WZR
  // The e-declaration (variants 2 to 9): codes, namespaces, the numbering
  // layout of the positions and the last position.
  std::string_view formVariant, schemaVersion, systemCode, systemCodeS, namespacePath, namespacePathS, etdPath;
  int layout, lastPosition, ordZuEdition;
};

inline constexpr std::string_view kEtd2011 = "/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
inline constexpr std::string_view kEtd2016 = "/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
inline constexpr std::string_view kEtd2018 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
inline constexpr std::string_view kEtd2020 = "/xml/schematy/dziedzinowe/mf/2020/07/06/eD/DefinicjeTypy/";

inline constexpr Variant kVariants[] = {
    {"PIT-28(15)", "PIT-28(15)", 791, "PIT28_15_", "PIT28_15", 21, 0, 10, 17, 0, 0, -1, "15", "1-0", "", "", "", "",
     "", 0, 0, 0},
    {"PIT-28(16)", "PIT-28(16)", 791, "PIT28_16_", "PIT28_16", 20, 1, 11, 18, 0, 0, -1, "16", "1-1E", "", "", "", "",
     "", 0, 0, 0},
    {"PIT-28(17)", "PIT-28(17)", 791, "PIT28_17", "PIT28_17", 20, 2, 12, 19, 0, 0, -1, "17", "1-0E", "PIT-28 (17)",
     "PIT-28 (17)", "/wzor/2013/11/28/1397/", "/wzor/2013/11/28/1397/", kEtd2011, 0, 138, 0},
    {"PIT-28(18)", "PIT-28(18)", 791, "PIT28_18", "PIT28_18", 20, 3, 13, 20, 1, 1, -1, "18", "1-0E", "PIT-28 (18)",
     "PIT-28 (18)", "/wzor/2014/12/12/1917/", "/wzor/2014/12/12/1917/", kEtd2011, 0, 138, 0},
    {"PIT-28(19)", "PIT-28(19)", 791, "PIT28_19", "PIT28_19", 20, 4, 13, 21, 2, 1, -1, "19", "1-0E", "PIT-28 (19)",
     "PIT-28 (19)", "/wzor/2016/01/05/3060/", "/wzor/2016/01/05/3060/", kEtd2011, 1, 147, 0},
    {"PIT-28(19)", "PIT-28(19)", 791, "PIT28_19", "PIT28_19", 20, 5, 14, 22, 3, 2, -1, "19", "2-0E", "PIT-28 (19)",
     "PIT-28 (19)", "/wzor/2016/07/18/3388/", "/wzor/2016/07/18/3388/", kEtd2016, 1, 147, 1},
    {"PIT-28(20)", "PIT-28(20)", 791, "PIT28_20", "PIT28_20", 20, 6, 14, 22, 3, 2, -1, "20", "1-0E", "PIT-28 (20)",
     "PIT-28 (20)", "/wzor/2017/12/18/4812/", "/wzor/2017/12/18/4812/", kEtd2016, 1, 147, 1},
    {"PIT-28(21)", "PIT-28S(21)", 792, "PIT28_21", "PIT28_21", 20, 7, 15, 23, 4, 3, -1, "21", "1-0E", "PIT-28 (21)",
     "PIT28S (21)", "/wzor/2018/12/19/6467/", "/wzor/2018/12/19/6465/", kEtd2018, 2, 153, 2},
    {"PIT-28(22)", "PIT-28S(22)", 671, "PIT28_22", "PIT28_22", 19, -1, 16, 24, 5, 3, -1, "22", "1-0E", "PIT-28 (22)",
     "PIT28S (22)", "/wzor/2020/01/09/8995/", "", kEtd2018, 3, 155, 2},
    {"PIT-28(23)", "PIT-28S(23)", 672, "PIT28_23", "PIT28_23", 19, -1, 17, 25, 6, 4, 1, "23", "1-0E", "PIT-28 (23)",
     "PIT28S (23)", "/wzor/2021/01/07/10284/", "", kEtd2020, 4, 193, 4},
};
inline constexpr int kVariantCount = 10;
inline constexpr int kFirstXmlVariant = 2;  // no e-declaration up to 2012

// 10 for 2021 and later (no row: the hub never opens edition 15 then).
constexpr int VariantOfYear(int taxYear) {
  return taxYear >= 2021 ? 10 : taxYear == 2020 ? 9 : taxYear == 2019 ? 8 : taxYear == 2018 ? 7
       : taxYear == 2017 ? 6 : taxYear == 2016 ? 5 : taxYear == 2015 ? 4 : taxYear == 2014 ? 3
       : taxYear == 2013 ? 2 : taxYear >= 2011 ? 1 : 0;
}

// The variant a stored document names: the first of the ten pairs equal to
// it, -1 when none.
int FindVariant(std::string_view formVariant, std::string_view schemaVersion);

// The enforcement notice of the "*" button and of Pouczenie1 (empty for
// variants 0 and 1).
std::string_view NoticeOf(int variant);

}  // namespace PIT28_15
