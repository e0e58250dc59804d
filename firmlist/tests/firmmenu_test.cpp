/*
 * Checks, from tables of cases and without a database, which firm commands the menu and the
 * buttons offer and which are enabled. Menus are built from module switches and two flags, then
 * walked recursively to gather commands and pop-ups and to look for stray separators. Enabling is
 * asked for a state made of a row, a year and two flags, and depends as well on the operations
 * registered at that moment. That registry is shared, so its test clears it before and after use.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "firmlist/firmcommands.h"
#include "firmlist/firmmenu.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"

namespace {

// Walks the tree and adds to the caller's sets, which must start empty for each menu. A command
// placed in two pop-ups counts once, so the tests ask only whether it is there, not how often.
void Collect(const std::vector<MenuNode>& items, std::set<int>& commands,
             std::set<std::string>& popups) {
  for (const MenuNode& node : items) {
    if (node.IsPopup()) {
      popups.insert(node.text);
      Collect(node.children, commands, popups);
    } else if (!node.IsSeparator()) {
      commands.insert(node.command);
    }
  }
}

// Empty pop-ups and separators that lead, trail or double, at any depth.
std::string StrayItems(const std::vector<MenuNode>& items, const std::string& path) {
  // Collects every finding into one text, so a failure shows them all with their path. For the
  // items A, separator, separator, B it reports "separator at 2", the second of the pair. Testing
  // i == 0 first keeps items[i - 1] within the list.
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuNode& node = items[i];
    if (node.IsSeparator() && (i == 0 || i + 1 == items.size() || items[i - 1].IsSeparator()))
      out += path + " separator at " + std::to_string(i) + "; ";
    if (node.IsPopup()) {
      if (node.children.empty()) out += path + "/" + node.text + " empty; ";
      out += StrayItems(node.children, path + "/" + node.text);
    }
  }
  return out;
}

// Searches depth first and gives the first pop-up whose whole text matches, including any &, or
// null. The result points into the given menu, so the menu must outlive it.
const MenuNode* FindPopup(const std::vector<MenuNode>& items, const std::string& text) {
  for (const MenuNode& node : items) {
    if (node.IsPopup() && node.text == text) return &node;
    if (const MenuNode* found = FindPopup(node.children, text)) return found;
  }
  return nullptr;
}

TEST(FirmMenu, ModulesAndMarkingsRemoveTheirCommandsAndLeaveNoStrayItems) {
  struct Case {
    const char* what;
    // In order: the switches for book-keeping, invoicing and payroll, then whether compacting also
    // repairs, then whether markings are off. Empty braces leave everything on, so the last flag
    // works the other way round from the switches.
    FirmMenuConditions conditions;
    std::set<int> absent;
    std::set<int> present;
    std::set<std::string> goneMenus;
    std::set<std::string> keptMenus;
  };
  using namespace firmcmd;
  // Contractors and the refresh of VAT numbers belong to two modules: they stay while either
  // book-keeping or invoicing is on and go only when both are off. Likewise the pop-ups of the VAT
  // registers outlive book-keeping, with fewer entries.
  const Case cases[] = {
      {"everything on",
       {},
       {},
       {kRepair, kContractors, kInvoices, kRefreshVatNumbers, kSetMarking, kDaysOff, kDocuments,
        kVatDeclarationsReport},
       {},
       {"Oznaczenia &barwne", "Kadry i płace", "Złe długi PIT"}},
      {"book-keeping off",
       {{0, 1, 1}, false, false},
       {kDocuments, kNumbering, kStockSheetPdf, kBookNewPdf, kSalesSummary, kOtherSummary,
        kCheckContractorsVat, kVat8, kJpkV7, kViuDo, kVatDeclarationsReport, kRenumberRegisters},
       {kCorrectionNotePdf, kSalesAll, kPurchaseAll, kAssetPurchaseAll, kOtherAll,
        kCashMethodRevenue, kOwnersList, kEmployees, kContractList, kContractors,
        kRefreshVatNumbers, kInvoices},
       {"Dokumenty", "Pojazdy prywatne właścicieli", "Podatkowa księga przychodów i rozchodów",
        "OSS", "Kontrola zapisów", "Księga", "Ewidencja przychodów", "VAT-7,7K", "Złe długi",
        "Wierzytelności", "Zobowiązania", "Złe długi PIT"},
       {"Zestawienia VAT", "Rejestry dostaw", "Rejestry nabyć", "Rejestry nabyć środków trwałych",
        "Pozostałe transakcje", "Formularze dodatkowe", "Kadry i płace"}},
      {"invoicing off",
       {{1, 0, 1}, false, false},
       {kInvoices},
       {kContractors, kRefreshVatNumbers},
       {},
       {}},
      {"book-keeping and invoicing off",
       {{0, 0, 1}, false, false},
       {kContractors, kRefreshVatNumbers, kInvoices},
       {kEmployees, kNotes},
       {},
       {}},
      {"payroll off",
       {{1, 1, 0}, false, false},
       {kEmployees, kDaysOff, kContractList, kPpkFromBills, kEmployeesEdeclarations, kMonthClosing},
       {kDocuments, kOwnersList},
       {"Kadry i płace", "Raport dla PPK", "Eksportuj do programu Płatnik"},
       {}},
      {"compacting repairs", {{1, 1, 1}, true, false}, {kRepair}, {kCompact}, {}, {}},
      {"markings off",
       {{1, 1, 1}, false, true},
       {kSetMarking, kEditMarkingSet, kClearMarkings},
       {kAllFirms},
       {"Oznaczenia &barwne"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MenuNode> menu = BuildFirmMenu(c.conditions);
    std::set<int> commands;
    std::set<std::string> popups;
    Collect(menu, commands, popups);
    for (int id : c.absent) EXPECT_EQ(commands.count(id), 0u) << id;
    for (int id : c.present) EXPECT_EQ(commands.count(id), 1u) << id;
    for (const std::string& p : c.goneMenus) EXPECT_EQ(popups.count(p), 0u) << p;
    for (const std::string& p : c.keptMenus) EXPECT_EQ(popups.count(p), 1u) << p;
    // Checked for every case, since taking commands out is what could leave a separator at an edge
    // or a pop-up with nothing in it.
    EXPECT_EQ(StrayItems(menu, ""), "");
  }
}

// Complements the table above, which shows only that these pop-ups remain, by checking what is
// left inside them.
TEST(FirmMenu, WithoutBookKeepingTheRegisterPopupsKeepOnlyTheirEntriesAndTheFormsTheNote) {
  const std::vector<MenuNode> menu = BuildFirmMenu({{0, 1, 1}, false, false});
  for (const char* name : {"Rejestry dostaw", "Rejestry nabyć", "Rejestry nabyć środków trwałych",
                           "Pozostałe transakcje"}) {
    const MenuNode* popup = FindPopup(menu, name);
    ASSERT_NE(popup, nullptr) << name;
    // Has to stop the test on failure, as the next line reads the first child.
    ASSERT_EQ(popup->children.size(), 1u) << name;
    EXPECT_EQ(popup->children[0].text, "Wszystkie &zapisy...") << name;
  }
  const MenuNode* forms = FindPopup(menu, "Formularze dodatkowe");
  ASSERT_NE(forms, nullptr);
  ASSERT_EQ(forms->children.size(), 1u);
  EXPECT_EQ(forms->children[0].text, "&Nota korygująca");
}

TEST(FirmMenu, CompactingThatRepairsRenamesItsItem) {
  // Each menu is kept in a variable because the node found is a pointer into it. The command ID
  // stays the same in both; only the text differs.
  const std::vector<MenuNode> menu = BuildFirmMenu({});
  const MenuNode* plain = FindMenuNode(menu, firmcmd::kCompact);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->text, "Defragmentuj bazę danych firmy");
  const std::vector<MenuNode> repairing = BuildFirmMenu({{1, 1, 1}, true, false});
  const MenuNode* renamed = FindMenuNode(repairing, firmcmd::kCompact);
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->text, "Kompaktuj i napraw bazę danych");
}

// Rows without a database: the rules read only the row's period lists.
FirmRow RowOf(bool book, bool vat) {
  FirmRow row;
  row.id = 5;
  // Period 0 is the earliest one, so the form of taxation holds for each year the cases use, 2019
  // as well as 2025.
  row.pitPeriods.Entries().push_back({0, static_cast<std::uint8_t>(book ? 1 : 0)});
  // Months are counted as year * 12 + month - 1, so 2024 * 12 = 24288 is January 2024 and the firm
  // is a VAT payer in 2025. Without an entry it is none.
  if (vat) row.vatPeriods.Entries().push_back({static_cast<std::uint16_t>(2024 * 12), 1, 1});
  return row;
}

TEST(FirmCommands, EnablingFollowsTheRowTheYearAndTheRegisteredOperations) {
  using namespace firmcmd;
  // The registry outlives a single test, and an operation left over from another would enable
  // commands expected to be disabled here.
  ClearFirmOperations();
  // Registering does not enable a command by itself: these operations are present in every case,
  // so where one of their commands is disabled, the row or the year decides.
  for (int id : {kNew,
                 kEdit,
                 kDocuments,
                 kBookSummary,
                 kLumpSummary,
                 kVat7,
                 kDeductionProportion,
                 kInputVatCorrection,
                 kReceivableRelief,
                 kReceivableSettled,
                 kLiabilityRelief,
                 kLiabilitySettled,
                 kRevenueDecrease,
                 kRevenueIncrease,
                 kCostsDecrease,
                 kImportNew,
                 kImportOver,
                 kPortalUpload,
                 kCashMethodRevenue,
                 kContractors})
    RegisterFirmOperation(id, [](FirmCall&) { return true; });
  RegisterFirmOperation(firmop::kImportFirm, [](FirmCall&) { return true; });
  // The states below hold pointers to these rows, so the rows must live as long as the cases.
  const FirmRow book = RowOf(true, false);
  const FirmRow lumpVat = RowOf(false, true);
  struct Case {
    const char* what;
    // In order: the current row, null for an empty list; the year; whether the firm has notes;
    // whether the clipboard holds a firm.
    FirmListState state;
    std::set<int> enabled;
    std::set<int> disabled;
  };
  // An empty list still allows what needs no row, such as adding a firm or saving the set, and
  // pasting depends on the clipboard alone. In the 2019 case the cost item is enabled while both
  // revenue items are not, so the limit of 2020 applies to the revenue side only.
  const Case cases[] = {
      {"empty list",
       {nullptr, 2025, false, false},
       {kNew, kAllFirms, kPickFirm, kSaveSet, kEditMarkingSet, kImportNew, kClose, kPortalUpload,
        kCashMethodRevenue},
       {kEdit, kDelete, kDocuments, kSortByName, kCutRow, kPasteRow, kFind, kNotes, kOwnersList,
        kImportOver, kRefreshVatNumbers, kCompact, kContractors}},
      {"a row on the clipboard", {nullptr, 2025, false, true}, {kPasteRow}, {kCutRow}},
      {"book firm without VAT, 2025",
       {&book, 2025, true, false},
       {kEdit, kBookSummary, kRevenueDecrease, kCostsDecrease, kNotes, kDelete, kContractors},
       {kLumpSummary, kVat7, kDeductionProportion, kInputVatCorrection, kReceivableRelief,
        kReceivableSettled, kLiabilityRelief, kLiabilitySettled, kCorrectionNotePdf}},
      {"book firm, 2019: art. 44 revenue items wait for 2020",
       {&book, 2019, false, false},
       {kCostsDecrease, kBookSummary},
       {kRevenueDecrease, kRevenueIncrease}},
      {"lump-sum VAT payer",
       {&lumpVat, 2025, false, false},
       {kLumpSummary, kVat7, kDeductionProportion, kReceivableRelief, kLiabilitySettled,
        kCorrectionNotePdf},
       {kBookSummary, kInternalVouchers, kRevenueDecrease}},
      {"commands nobody registered",
       {&book, 2025, false, false},
       {kRefreshVatNumbers, kOwnersList},
       {kPaymentIn, kPartnerLink, kTransferTax, kDaysOff, kRenumberRegisters, kInvoicesButton,
        kVatDeclarationsReport}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int id : c.enabled) EXPECT_TRUE(IsFirmCommandEnabled(id, c.state)) << id;
    for (int id : c.disabled) EXPECT_FALSE(IsFirmCommandEnabled(id, c.state)) << id;
  }
  // The same row and year give both answers; just the notes flag differs, so the check mark
  // follows the flag and not the row.
  EXPECT_TRUE(IsFirmCommandChecked(kNotes, {&book, 2025, true, false}));
  EXPECT_FALSE(IsFirmCommandChecked(kNotes, {&book, 2025, false, false}));
  ClearFirmOperations();
}

TEST(FirmMenu, TheFirmButtonsFollowTheModules) {
  using namespace firmcmd;
  // A 0 stands for a separator, and the list ends with one.
  EXPECT_EQ(FirmToolButtons({1, 1, 1}),
            (std::vector<int>{kDocuments, kMileageRecord, kFixedAssets, kEquipment, kInvoicesButton,
                              kEmployees, kPayroll, 0, kCheckContractorsVat, kJpkV7,
                              kDeclarationRegister, 0, kNotes, 0}));
  // With payroll alone the declaration register stays, but the separator before it goes together
  // with the two VAT buttons, so it joins the payroll group.
  EXPECT_EQ(FirmToolButtons({0, 0, 1}),
            (std::vector<int>{kEmployees, kPayroll, kDeclarationRegister, 0, kNotes, 0}));
  EXPECT_EQ(FirmToolButtons({0, 1, 0}), (std::vector<int>{kInvoicesButton, 0, kNotes, 0}));
  EXPECT_EQ(FirmCommandText(kInvoicesButton), "Faktury");
  // The part after the tab is the shortcut shown beside the item.
  EXPECT_EQ(FirmCommandText(kDelete), "S&kasuj dane\tCtrl+Del");
  // What the modules offer, by the menu or a button.
  const struct {
    // The ID 0 marks a separator and is not offered even with all modules on, while editing a firm
    // is offered with all of them off.
    int command;
    ModuleSwitchSet modules;
    bool offered;
  } offers[] = {
      {kInvoices, {1, 1, 1}, true},        {kInvoices, {1, 0, 1}, false},
      {kInvoicesButton, {0, 1, 0}, true},  {kInvoicesButton, {1, 0, 1}, false},
      {kEmployees, {1, 1, 0}, false},      {kEmployees, {0, 0, 1}, true},
      {kFixedAssets, {0, 1, 1}, false},    {kOssRegister, {0, 1, 1}, false},
      {kOssRegister, {1, 0, 0}, true},     {kEdit, {0, 0, 0}, true},
      {0, {1, 1, 1}, false},
  };
  for (const auto& o : offers) EXPECT_EQ(IsFirmCommandOffered(o.command, o.modules), o.offered) << o.command;
}

}  // namespace
