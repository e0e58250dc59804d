/*
 * Builds the firm list's menus as trees of MenuNode values and cuts them down to what the
 * switched-on modules allow. FirmMenuDefinition gives the full tree, FirmMenuRemovals turns the
 * conditions into a list of command IDs, and BuildFirmMenu takes these out and prunes what the
 * removals leave behind. The toolbar list is made separately from the same module switches, and
 * IsFirmCommandOffered consults both, so a command that changes module must be changed in the
 * removals and, if it has a button, in FirmToolButtons too. No tree is kept between calls: a
 * caller gets a fresh one and may change it freely.
 */
#include "firmlist/firmmenu.h"

#include <algorithm>

#include "shell/firms/firmcommandids.h"

namespace {

using namespace firmcmd;

// A leaf without children. In the text, & marks the access key and the tab sets off the shortcut;
// the text only displays the shortcut and does not bind the key.
MenuNode FmItem(int command, std::string text) { return MenuNode{command, std::move(text), {}}; }
// A separator is a node left at its defaults, without text or children; PruneMenuNodes tells it
// from other nodes through IsSeparator.
MenuNode FmSeparator() { return MenuNode{}; }
// A pop-up carries command 0, so a search for a real command passes it by and goes on into its
// children. Text and children are taken by value and moved in, which lets whole subtrees be nested
// in one expression.
MenuNode FmPopup(std::string text, std::vector<MenuNode> children) {
  return MenuNode{0, std::move(text), std::move(children)};
}

// The colour items share a pop-up of their own between two separators. With markings off all three
// items go; pruning then drops the empty pop-up and one of the two separators that now meet, so
// the report item and "Wszystkie z bazy" stay parted by a single line.
std::vector<MenuNode> FirmsPopup() {
  return {
      FmItem(kNew, "&Nowa...\tCtrl+D"),
      FmItem(kEdit, "&Edycja...\tCtrl+Enter"),
      FmItem(kDelete, "S&kasuj dane\tCtrl+Del"),
      FmSeparator(),
      FmItem(kVatDeclarationsReport, "Raport deklaracji VAT..."),
      FmSeparator(),
      FmPopup("Oznaczenia &barwne",
              {FmItem(kSetMarking, "&Ustaw bieżące"), FmItem(kEditMarkingSet, "&Edytuj zestaw"),
               FmItem(kClearMarkings, "&Wyczyść wszystkie")}),
      FmSeparator(),
      FmItem(kAllFirms, "Wszystkie z bazy"),
      FmItem(kPickFirm, "Dobierz z bazy..."),
      FmPopup("Uporządkuj wg", {FmItem(kSortByName, "&Nazw"), FmItem(kSortByNip, "N&IP-ów"),
                                FmItem(kSortByAlias, "&Aliasów")}),
      FmItem(kCutRow, "Wy&tnij pozycję\tCtrl+X"),
      FmItem(kPasteRow, "Wklej pozycję\tCtrl+V"),
      FmItem(kSaveSet, "Zapisz zestaw"),
      FmSeparator(),
      FmItem(kFind, "&Szukaj...\tCtrl+F"),
      FmItem(kFindNext, "Szukaj dalej\tShift+F4"),
      FmSeparator(),
      FmItem(kClose, "&Zamknij\tCtrl+F4"),
  };
}

// Items of different modules are mixed here, so a group may lose some of its items or all of them.
// The separators are placed for the full menu only; a new group can be added with its own
// separator, as doubled ones are pruned once a removal has taken place.
std::vector<MenuNode> OperationsPopup() {
  return {
      FmPopup("Dokumenty", {FmItem(kDocuments, "Przegląd / &rejestracja..."),
                            FmItem(kPaymentIn, "Wpłata..."), FmItem(kPaymentOut, "Wypłata..."),
                            FmSeparator(), FmItem(kNumbering, "Numeracja...")}),
      FmItem(kInvoices, "&Fakturowanie..."),
      FmItem(kInternalVouchers, "&Dowody wewnętrzne..."),
      FmPopup("Pojazdy prywatne właścicieli",
              {FmItem(kMileageRecord, "&Ewidencja przebiegu..."),
               FmItem(kVehicleSettlement, "&Rozliczenie pojazdu...")}),
      FmItem(kFixedAssets, "Środki &trwałe..."),
      FmItem(kEquipment, "&Wyposażenie..."),
      FmItem(kStockTakings, "&Spisy z natury..."),
      FmPopup("Formularze dodatkowe",
              {FmItem(kStockSheetPdf, "Arkusz &spisu z natury"),
               FmPopup("Podatkowa księga przychodów i rozchodów",
                       {FmItem(kBookNewPdf, "&Nowy wzór"), FmItem(kBookOldPdf, "&Stary wzór")}),
               FmItem(kCorrectionNotePdf, "&Nota korygująca")}),
      FmSeparator(),
      FmItem(kPortalUpload, "Załaduj dokument do Witryny..."),
      FmItem(kDeclarationRegister, "Rejestr deklaracji..."),
      FmSeparator(),
      FmPopup(
          "Kadry i płace",
          {FmItem(kEmployees, "&Pracownicy..."), FmItem(kPayroll, "&Lista płac i składek ZUS..."),
           FmItem(kMonthClosing, "Zamykanie miesięcy..."), FmSeparator(),
           FmItem(kPit4, "PIT-&4..."), FmItem(kPit4Advances, "Wpłaty &zaliczek za pracowników..."),
           FmItem(kPit4R, "Utwórz PIT-4R..."), FmItem(kPit8AR, "Utwórz PIT-8AR..."), FmSeparator(),
           FmItem(kDaysOff, "&Dni wolne w firmie..."),
           FmPopup("Eksportuj do programu Płatnik",
                   {FmItem(kDraExport, "ZUS DRA z załącznikami..."),
                    FmItem(kZpaZfaExport, "ZUS ZPA/ZFA...")})}),
      FmPopup("OSS", {FmItem(kOssRegister, "&Rejestracja dokumentów..."),
                      FmItem(kViuDoReport, "Raport dokumentów uwzględnionych w VIU-DO"),
                      FmItem(kViuDo, "&Deklaracja VIU-DO...")}),
      FmSeparator(),
      FmPopup("Konta analityczne", {FmItem(kAccounts, "Przegląd lub edycja..."),
                                    FmItem(kAssignAccountSet, "Przypisz zestaw kont...")}),
      FmItem(kContractors, "&Kontrahenci..."),
      FmItem(kBankAccounts, "Rachunki &bankowe..."),
      FmItem(kNotes, "Ad&notacje..."),
      FmItem(kPartnerLink, "Powiązanie z Sarnet..."),
      FmPopup("Przelew", {FmItem(kTransferOrdinary, "&Ogólny..."), FmItem(kTransferZus, "&ZUS..."),
                          FmItem(kTransferTax, "&Podatki...")}),
      FmSeparator(),
      FmPopup("Konserwacja", {FmItem(kRenumberRegisters, "Przenumeruj rejestry..."),
                              FmItem(kRefreshVatNumbers, "Odśwież numery VAT"), FmSeparator(),
                              FmItem(kCompact, "Defragmentuj bazę danych firmy"),
                              FmItem(kRepair, "Napraw bazę danych firmy"), FmSeparator(),
                              FmItem(kExportFirm, "&Eksportuj bazę danych firmy..."),
                              FmPopup("Importuj bazę danych firmy",
                                      {FmItem(kImportNew, "Utwórz nową firmę..."),
                                       FmItem(kImportOver, "Nadpisz bieżącą firmę...")})}),
  };
}

// The deepest branch: under "Zestawienia VAT" the pop-up "Złe długi" holds two further pop-ups, so
// their items lie four levels below the top pop-up's own list or nearer. This is why searching,
// removing and pruning are recursive instead of working to a fixed depth.
std::vector<MenuNode> AnalysesPopup() {
  return {
      FmPopup("Kontrola zapisów", {FmItem(kRepeatedNumbers, "Powtórzone numery dokumentów..."),
                                   FmItem(kNumberingGaps, "&Luki w numeracji dokumentów..."),
                                   FmItem(kEntryDefects, "&Inne wady...")}),
      FmItem(kAccountEntries, "&Zapisy na kontach..."),
      FmSeparator(),
      FmPopup("Księga",
              {FmItem(kBookSummary, "Pod&sumowanie..."), FmItem(kBookAll, "Wszystkie &zapisy..."),
               FmItem(kJpkPkpir, "&JPK_PKPIR...")}),
      FmPopup("Ewidencja przychodów",
              {FmItem(kLumpSummary, "Pod&sumowanie..."), FmItem(kLumpAll, "Wszystkie &zapisy..."),
               FmItem(kJpkEwp, "&JPK_EWP...")}),
      FmItem(kCashMethodRevenue, "Przychody rozliczane metodą kasową"),
      FmItem(kIncomeWithStock, "Rozliczenie &dochodu z remanentem..."),
      FmItem(kTradeMargin, "Marża handlowa..."),
      FmItem(kProfitability, "Wskaźniki rentowności..."),
      FmSeparator(),
      FmPopup(
          "Zestawienia VAT",
          {FmPopup("Rejestry dostaw", {FmItem(kSalesSummary, "Pod&sumowanie..."),
                                       FmItem(kSalesAll, "Wszystkie &zapisy...")}),
           FmPopup("Rejestry nabyć", {FmItem(kPurchaseSummary, "Pod&sumowanie..."),
                                      FmItem(kPurchaseAll, "Wszystkie &zapisy...")}),
           FmPopup("Rejestry nabyć środków trwałych",
                   {FmItem(kAssetPurchaseSummary, "Pod&sumowanie..."),
                    FmItem(kAssetPurchaseAll, "Wszystkie &zapisy...")}),
           FmPopup("Pozostałe transakcje", {FmItem(kOtherSummary, "Pod&sumowanie..."),
                                            FmItem(kOtherAll, "Wszystkie &zapisy...")}),
           FmSeparator(), FmItem(kCheckContractorsVat, "Sprawdź kontrahentów w VAT..."),
           FmSeparator(),
           FmPopup("VAT-7,7K",
                   {FmItem(kVat7, "Utwórz &deklarację..."),
                    FmItem(kDeductionProportion, "&Proporcja obrotów..."),
                    FmItem(kInputVatCorrection, "Raport &korekty podatku odliczonego")}),
           FmItem(kVat8, "VAT-&8..."), FmItem(kVat9M, "VAT-&9M..."), FmItem(kVatUe, "&VAT-UE..."),
           FmItem(kVatUek, "VAT-UE&K..."), FmItem(kVat27, "VAT-2&7..."),
           FmItem(kVat12, "VAT-1&2..."), FmSeparator(),
           FmPopup(
               "Złe długi",
               {FmPopup("Wierzytelności", {FmItem(kReceivableRelief, "&Korekta"),
                                           FmItem(kReceivableSettled, "&Uregulowane po korekcie")}),
                FmPopup("Zobowiązania", {FmItem(kLiabilityRelief, "&Korekta"),
                                         FmItem(kLiabilitySettled, "&Uregulowane po korekcie")})}),
           FmSeparator(), FmItem(kJpkVat, "&JPK_VAT..."), FmItem(kJpkV7, "JPK_V7...")}),
      FmPopup("Złe długi PIT",
              {FmPopup("Wierzytelności", {FmItem(kRevenueDecrease, "&Korekta"),
                                          FmItem(kRevenueIncrease, "&Uregulowane po korekcie")}),
               FmPopup("Zobowiązania", {FmItem(kCostsDecrease, "&Korekta"),
                                        FmItem(kCostsIncrease, "&Uregulowane po korekcie")})}),
      FmItem(kExchangeDifferences, "Różnice kursowe..."),
      FmItem(kVatRefundLimits, "Ograniczenia zwrotu VAT..."),
      FmItem(kVatFromUnpaid, "&Obowiązek VAT od nieuregulowanych należności..."),
      FmItem(kRegisterExtract, "&Wyciąg z rejestrów..."),
      FmItem(kSalesSplit, "&Podział dostaw wg proporcji nabyć..."),
      FmSeparator(),
      FmItem(kOwnersList, "Wykaz właścicieli"),
      FmSeparator(),
      FmItem(kContractList, "Wykaz umów o dzieło i zleceń..."),
      FmItem(kContractAdvances, "Zaliczki od umów o dzieło i zleceń..."),
      FmItem(kContractFlatTax, "Ryczałt od umów o dzieło i zleceń..."),
      FmItem(kLeaveReport, "Zestawienie przerw i świadczeń..."),
      FmItem(kNfzReport, "Raport dla NFZ..."),
      FmItem(kDraPrint, "ZUS DRA z załącznikami..."),
      FmPopup("Raport dla PPK",
              {FmItem(kPpkFromPayroll, "na podstawie listy płac za wybrany miesiąc..."),
               FmItem(kPpkFromBills, "z rachunków wystawionych w wybranym miesiącu...")}),
      FmItem(kEmployeesEdeclarations, "Zestawienie e-deklaracji pracowników..."),
  };
}

// Step 2: the commands of the book-keeping module.
const int kBookkeepingCommands[] = {
    32803, 32811, 32812, 32813, 42172, 32799, 32970, 42174, 32808, 42221, 42222, 42263,
    32962, 42179, 42180, 42181, 32800, 32831, 32815, 32992, 32832, 32801, 32993, 32841,
    42008, 42009, 32838, 32839, 32840, 42343, 42344, 42345, 42346, 42347, 42348, 42349,
    42350, 32845, 42310, 42204, 42205, 42207, 32849, 32842, 32844, 32830, 32834, 42182,
    42206, 32846, 42195, 42232, 42208, 42209, 32980, 32994, 32896, 32897, 32898};
// Step 4: the commands of the payroll module.
const int kPayrollCommands[] = {42024, 42075, 42266, 42238, 42311, 42261, 42306,
                                42011, 42050, 42049, 42290, 42264, 42242, 42251,
                                42229, 42230, 42252, 42254, 42280};

// Walks the tree depth first and keeps the first text found. The caller passes out empty: a filled
// string is the sign that the search is over, and it also stops the loops of the outer levels once
// an inner call has found the item.
void FindTextOf(const std::vector<MenuNode>& items, int command, std::string& out) {
  for (const MenuNode& node : items) {
    if (!out.empty()) return;
    if (node.command == command)
      out = node.text;
    else
      FindTextOf(node.children, command, out);
  }
}

}  // namespace

// The order here is the order of the top-level pop-ups. Each is a root node of the returned list,
// so the individual commands start at the second level.
std::vector<MenuNode> FirmMenuDefinition() {
  return {FmPopup("&Firmy", FirmsPopup()), FmPopup("&Operacje", OperationsPopup()),
          FmPopup("&Analizy", AnalysesPopup())};
}

// These items reuse the command IDs of the main menu under shorter texts. They are not part of
// FirmMenuDefinition, so FirmCommandText gives the main menu's wording for them, and BuildFirmMenu
// does not remove them from this list.
std::vector<MenuNode> FirmRowMenuDefinition() {
  return {FmItem(kSetMarking, "Ustaw barwę"), FmItem(kEdit, "Edytuj"), FmItem(kDelete, "Usuń")};
}

// Gives IDs only and touches no menu. An ID that is absent from the tree, or listed twice, does no
// harm, because RemoveMenuNode then finds nothing and returns false. With just payroll on, for
// example, the result is the book-keeping list, kInvoices, kContractors, kRefreshVatNumbers and
// kVatDeclarationsReport, in that order.
std::vector<int> FirmMenuRemovals(const FirmMenuConditions& c) {
  std::vector<int> out;
  const ModuleSwitchSet& m = c.modules;
  if (!m.bookkeeping)
    out.insert(out.end(), std::begin(kBookkeepingCommands), std::end(kBookkeepingCommands));
  if (!m.invoicing) out.push_back(kInvoices);
  if (!m.payroll) out.insert(out.end(), std::begin(kPayrollCommands), std::end(kPayrollCommands));
  // Contractors serve both book-keeping and invoicing, so the item goes only when both are off;
  // either module alone keeps it.
  if (!m.bookkeeping && !m.invoicing) out.push_back(kContractors);
  // When compacting also repairs, a repair item of its own would offer the same work twice.
  // BuildFirmMenu renames the compacting item under the same condition, so the two must be changed
  // together.
  if (c.compactRepairs) out.push_back(kRepair);
  // The VAT number refresh follows the same rule as the contractors: one of the two modules is
  // enough to keep it.
  if (!m.bookkeeping && !m.invoicing) out.push_back(kRefreshVatNumbers);
  if (!m.bookkeeping) out.push_back(kVatDeclarationsReport);
  // All three marking items go together, which empties their pop-up and so makes it disappear as
  // well.
  if (c.markingsOff) out.insert(out.end(), {kSetMarking, kClearMarkings, kEditMarkingSet});
  return out;
}

// Depth first, and one item per call: a command that stood in two places would need two calls. The
// result tells BuildFirmMenu whether the tree changed at all.
bool RemoveMenuNode(std::vector<MenuNode>& items, int command) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->command == command) {
      // Erasing invalidates the iterator, so the function must return at once and not go on with
      // the loop.
      items.erase(it);
      return true;
    }
    // A pop-up that loses its last item here stays in the tree, empty; PruneMenuNodes takes it out
    // later, when all removals are done.
    if (RemoveMenuNode(it->children, command)) return true;
  }
  return false;
}

void PruneMenuNodes(std::vector<MenuNode>& items) {
  // Children come first: a pop-up that held only empty pop-ups is itself empty afterwards and is
  // dropped below in the same pass.
  for (MenuNode& node : items)
    if (node.IsPopup()) PruneMenuNodes(node.children);
  // The list is built anew from the nodes worth keeping. With S for a separator, S A S S B S
  // becomes A S B: the first S has nothing before it, the second of the pair follows another, and
  // the last is popped at the end.
  std::vector<MenuNode> kept;
  for (MenuNode& node : items) {
    if (node.IsPopup() && node.children.empty()) continue;
    // The comparison is with the last node kept, not with the previous one in items. Two
    // separators with a dropped pop-up between them therefore count as neighbours, and only the
    // first survives.
    if (node.IsSeparator() && (kept.empty() || kept.back().IsSeparator())) continue;
    kept.push_back(std::move(node));
  }
  while (!kept.empty() && kept.back().IsSeparator()) kept.pop_back();
  items = std::move(kept);
}

// The pointer leads into the caller's tree and lasts only while that tree lives and is not
// changed. Pop-ups carry command 0, so this is meant for real command IDs, and callers have to
// sort out 0 beforehand.
const MenuNode* FindMenuNode(const std::vector<MenuNode>& items, int command) {
  for (const MenuNode& node : items) {
    if (node.command == command) return &node;
    if (const MenuNode* found = FindMenuNode(node.children, command)) return found;
  }
  return nullptr;
}

// Removal, renaming and pruning work on one local tree. Pruning waits until the last removal
// because separators and pop-ups can only be judged once it is known which items stay.
std::vector<MenuNode> BuildFirmMenu(const FirmMenuConditions& conditions) {
  std::vector<MenuNode> menu = FirmMenuDefinition();
  bool removed = false;
  // Only a removal that really found its item counts, so a list of IDs none of which is in the
  // menu leaves the layout as defined.
  for (int command : FirmMenuRemovals(conditions))
    if (RemoveMenuNode(menu, command)) removed = true;
  // The three loops reach items inside a pop-up of a top-level pop-up, which is where kCompact
  // stands (Operacje, Konserwacja). Moved to another depth, the item would keep its old text.
  if (conditions.compactRepairs) {
    for (MenuNode& top : menu)
      for (MenuNode& node : top.children)
        for (MenuNode& item : node.children)
          if (item.command == kCompact) item.text = "Kompaktuj i napraw bazę danych";
  }
  if (removed) PruneMenuNodes(menu);
  return menu;
}

// Reads the full definition, so a command has its text even when the present modules hide it. The
// renaming done by BuildFirmMenu does not show here: kCompact gives its defined text under all
// conditions.
std::string FirmCommandText(int command) {
  // This button has an ID of its own, apart from the menu's kInvoices, so the search of the menu
  // would not find it.
  if (command == kInvoicesButton) return "Faktury";
  std::string text;
  FindTextOf(FirmMenuDefinition(), command, text);
  return text;
}

// Order matters, as the buttons appear in the order of the list. With payroll alone it is
// kEmployees, kPayroll, kDeclarationRegister, 0, kNotes, 0; with no module at all, 0, kNotes, 0.
std::vector<int> FirmToolButtons(const ModuleSwitchSet& m) {
  std::vector<int> out;
  if (m.bookkeeping) out.insert(out.end(), {kDocuments, kMileageRecord, kFixedAssets, kEquipment});
  if (m.invoicing) out.push_back(kInvoicesButton);
  if (m.payroll) out.insert(out.end(), {kEmployees, kPayroll});
  // The leading 0 belongs to this group, so the separator appears only together with the VAT
  // buttons it sets off.
  if (m.bookkeeping) out.insert(out.end(), {0, kCheckContractorsVat, kJpkV7});
  // Either module can produce declarations to register, so one of the two is enough for the
  // button.
  if (m.bookkeeping || m.payroll) out.push_back(kDeclarationRegister);
  // The notes depend on no module and are added in every case, with a separator on each side.
  out.insert(out.end(), {0, kNotes, 0});
  return out;
}

// Only the modules are taken into account. The other conditions keep their defaults, so kRepair
// and the marking commands count as offered even where the window's own menu leaves them out.
bool IsFirmCommandOffered(int command, const ModuleSwitchSet& modules) {
  // 0 has to be refused first: it stands for a separator in the button list and for pop-ups in the
  // menu, so both searches below would find it.
  if (command == 0) return false;
  const std::vector<int> buttons = FirmToolButtons(modules);
  // The toolbar is looked at first because it is a short list, while the menu has to be built and
  // pruned; kInvoicesButton is found only here.
  if (std::find(buttons.begin(), buttons.end(), command) != buttons.end()) return true;
  FirmMenuConditions conditions;
  conditions.modules = modules;
  return FindMenuNode(BuildFirmMenu(conditions), command) != nullptr;
}
