/*
 * Builds the main menu as a tree of nodes and works out which commands are to be taken away from
 * it. MainMenuDefinition nests the System, settings and Help lists into one tree with nothing left
 * out. The removal functions never touch that tree: they return bare command ids, computed for the
 * System pop-up from a MenuConditions value, and applying them is left to the caller.
 * IsMainMenuCommand flattens the same tree into a set of ids, so an item added to a menu is
 * recognised there without a second registration.
 */
#include "shell/mainframe/mainmenu.h"

#include <set>

#include "base/app/apphelpers.h"
#include "base/app/browser.h"
#include "shell/app/makerinfo.h"
#include "shell/mainframe/commandids.h"

namespace {

// The id must not be 0: a node with id 0 and a text counts as a pop-up, and CollectCommands would
// pass over it.
MenuNode Item(int command, std::string text) { return MenuNode{command, std::move(text), {}}; }
// The default node has id 0 and no text, which is exactly what IsSeparator tests.
MenuNode Separator() { return MenuNode{}; }
// The text must not be empty, or the node would read as a separator. With id 0 a pop-up cannot be
// named in a removal list; it is reached only through the items inside it.
MenuNode Popup(std::string text, std::vector<MenuNode> children) {
  return MenuNode{0, std::move(text), std::move(children)};
}

// Two labels include a host name fetched while the list is being built, so the texts are fixed at
// the time of the call and not at compile time.
std::vector<MenuNode> SettingsMenu() {
  using namespace cmd;
  // The order here is only what the user sees. The option code turns an id into a value by
  // subtracting the first id of its group, so moving an item changes nothing there, while
  // renumbering a group does.
  return {
      Item(kUserName, "Imię i nazwisko użytkownika..."),
      Popup("Faktury", {Item(kInvoicePrinting, "Jak drukować..."),
                        Item(kInvoiceSeries, "Udostępnij wybór serii i numeracji")}),
      Item(kChangePassword, "Zmiana &hasła..."),
      Popup("Wygląd i obsługa okien",
            {Popup("Tryb ciemny", {Item(kDarkModeNone, "nie"), Item(kDarkModeLists, "tylko listy"),
                                   Item(kDarkModeAll, "listy i dialogi")}),
             Popup("Rozmiar czcionki",
                   {Popup("list", {Item(42282, "Mała"), Item(42283, "Średnia"), Item(42284, "Duża"),
                                   Item(42285, "XL")}),
                    Popup("dialogów", {Item(42286, "Mała"), Item(42287, "Średnia"),
                                       Item(42288, "Duża"), Item(42289, "XL")})}),
             Popup("Teksty zakładek", {Item(kTabSkipIcon, "Pomiń fragment wyrażony ikonką"),
                                       Item(kTabAlias, "Alias zamiast nazwy firmy"),
                                       Item(kTabOwnerCode, "Kod zamiast nazwiska właściciela")}),
             Popup("Rozdzielczość ekranu",
                   {Item(42420, "rzeczywista"), Item(42421, "800 x 600 tj. SVGA"),
                    Item(42422, "1024 x 720 (wymagana)"), Item(42423, "1280 x 720 tj. HD"),
                    Item(42424, "1024 x 768 tj. XGA"),
                    Item(42425, "1440 x 900 tj. WXGA+ (zalecane minimum)"),
                    Item(42426, "1920 x 1080 tj. Full HD")}),
             Popup("Polecenia dialogu jako",
                   {Item(kDialogCaptionButtons, "guziki w nagłówku (zalecane)"),
                    Item(kDialogMenuItems, "pozycje menu")}),
             Item(kPlainGraphics, "Uboga grafika"),
             Popup("&Application Look",
                   {Item(65505, "Windows &2000"), Item(65506, "Office &XP"),
                    Item(65507, "&Windows XP"), Item(65508, "Office 200&3"),
                    Item(65509, "Visual Studio 200&5"), Item(65510, "Visual Studio 200&8"),
                    Popup("Office 200&7",
                          {Item(65515, "&Blue Style"), Item(65516, "B&lack Style"),
                           Item(65517, "&Silver Style"), Item(65518, "&Aqua Style")})}),
             Separator(), Item(kToolbar, "Pasek poleceń"), Item(kStatusBar, "Pasek stanu"),
             Item(kColorMarks, "Oznaczenia barwne"), Item(kDosKeys, "Sterowanie à la DOS")}),
      Popup("e-Deklaracje i JPK",
            {Item(kTestGateway, "Na niby"), Item(kRemindUpo, "Przypominaj o niewydrukowanych UPO"),
             Item(kPrintRef, "Drukuj nr dokumentu na formularzu POLTAX"),
             Item(kSaveIncomes, "Zapamiętuj kwoty do \"danych autoryzujących\""),
             Item(kInstructions, "Wyświetlaj pouczenia"),
             Item(kRemindAppendix, "Przypominaj o sprawdzeniu załączników"),
             Item(kOldJpkMicro, "UPO dla mikro JPK pobieraj przez stronę " + GetMicroJpkHost()),
             Popup("Funkcje używane do podpisywania",
                   {Item(kSignWindows, "standardowe Windows"),
                    Popup("instalowane z certyfikatem",
                          {Item(kSignKirCarbon, "KIR, karta Carbon"),
                           Item(kSignKirGraphite, "KIR, karta Graphite"),
                           Item(kSignSigillumCarbon, "Sigillum, karta Carbon"),
                           Item(kSignSigillumDark, "Sigillum, karta DARK"),
                           Item(kSignCertum, "Certum"), Item(kSignSimplySign, "SimplySign"),
                           Item(kSignEuroCert, "EuroCert"), Item(kSignCenCert, "CenCert")}),
                    Item(kSignOtherLibrary, "inna biblioteka Cryptoki..."), Separator(),
                    Item(kSignTest, "Test podpisywania...")})}),
      Popup("PDF",
            {Item(kProtectPdf, "Chroń hasłami"),
             Popup("Obsługa chronionych", {Item(kPdfTemporary, "Twórz jako pliki tymczasowe"),
                                           Item(kPdfOpenAfter, "Otwieraj po utworzeniu")}),
             Item(kPdfAlternate, "Wyróżnij co drugą pozycję"),
             Item(kPdfDuplex, "Przystosuj do wydruku obustronnego"),
             Popup("Księga", {Item(kPdfTwoPartBook, "Dwuczęściowa"),
                              Item(kPdfAccrual, "Podsumowanie od początku roku")})}),
      Separator(),
      Item(kOpenFormula, "Arkusze OpenDocument dostosuj do Excela 2007/2010"),
      Item(kAutoUpdate, "Powiadamiaj o aktualizacjach"),
      Item(kRemindBackup, "Przypominaj o archiwizacji"),
      Item(kSplitAddress, "Dziel adres kontrahenta na 2 części przy eksporcie"),
      Item(kOldStatusVat,
           "Kontrahentów w VAT sprawdzaj za pośrednictwem strony " + GetOldVatStatusHost()),
      Item(kNumsInColumn, "W kolumnie \"Ks\"/\"Ew\" okna-listy dokumentów pokaż numery zapisów"),
      Item(kFormSet, "Wybierz zestaw formularzy..."),
      Popup("Pobierz z GUS dane nowych firm",
            {Item(kGusNo, "nie"), Item(kGusAsk, "każdorazowo pytaj"), Item(kGusYes, "tak")}),
      Popup("Wydatki samochodowe",
            {Item(kHalfNetCars, "Wykazuj taki procent netto jak VAT"),
             Item(kBookVatWithNet, "Nieodliczony VAT księguj wraz z netto")}),
      Popup("Kadry i płace",
            {Item(kPit4CountZero, "W PIT-4R licz podatników z zerową zaliczką"),
             Item(kDelayCut, "Przedłużenie terminów poboru zaliczek stosuj od 2022-01-11")}),
      Separator(),
      Item(kConfirmExit, "Pytaj czy zamknąć aplikację"),
      Item(kSaveSettings, "&Zachowaj końcowe ustawienia"),
  };
}

// The settings list is nested in here as the "Ustawienia" pop-up, which is why SystemMenuRemovals
// also names settings such as kPit4CountZero or kPdfAccrual.
std::vector<MenuNode> SystemMenu() {
  using namespace cmd;
  // F5 and F6 after the tab are label text only; nothing here binds the keys.
  return {
      Item(kFirms, "&Firmy...\tF5"),
      Item(kOwners, "&Właściciele...\tF6"),
      Item(kIncomeSources, "Ź&ródła przychodów..."),
      Item(kBanks, "&Banki..."),
      Item(kTaxOffices, "&Urzędy skarbowe..."),
      Item(kCommonContractors, "Wspólni kontrahenci..."),
      Item(kAccountSets, "Zestawy kon&t..."),
      Item(kTransfers, "Przelewy..."),
      Popup("e-Deklaracje seryjnie", {Item(kBulkSign, "podpisz..."), Item(kBulkSend, "wyślij..."),
                                      Item(kFetchMissingUpo, "pobierz brakujące UPO"),
                                      Item(kPrintPendingUpo, "drukuj ostatnio pobrane UPO")}),
      Separator(),
      Item(kDefaultMonth, "Domyślny miesiąc i rok..."),
      Item(kDaysOff, "&Dni wolne..."),
      Item(kTaxCalculator, "Kalkulator podatkowy..."),
      Popup("Odsetki", {Item(kInterestCalc, "Wylicz..."),
                        Item(kTaxInterestRates, "Stopy odsetek podatkowych..."),
                        Item(kStatutoryInterestRates, "Stopy odsetek ustawowych...")}),
      Popup("Waluty", {Item(kNbpRates, "Kursy &NBP..."),
                       Popup("Kursy &EBC",
                             {Item(kEcbUpdate, "&Aktualizuj"), Item(kEcbBrowse, "&Przeglądaj...")}),
                       Item(kCurrencySelection, "Selekcja walut...")}),
      Item(kMileageRates, "Stawki &przebiegu..."),
      Item(kPayrollParameters, "Parametry kadrowo-płacowe..."),
      Item(kPkwiu2008, "PKWiU 2008..."),
      Item(kPkwiu2015, "PKWiU 2015..."),
      Item(kCnBrowser, "CN tj. Nomenklatura Scalona..."),
      Item(kDocumentTemplates, "Szablony dokumentów..."),
      Separator(),
      Popup("Ustawienia", SettingsMenu()),
      Popup("Narzędzia",
            {Item(kArchiveDatabase, "&Archiwizuj bazę danych..."),
             Item(kRestoreDatabase, "&Odtwórz lub utwórz bazę danych..."), Separator(),
             Item(kExportDatabase, "&Eksportuj całą bazę danych..."),
             Item(kExamineKsef, "Zbadaj KSeF"), Separator(), Item(kArchiver, "A&rchiwizator")}),
      Popup("Administrator",
            {Item(kUsers, "Użytkownicy..."), Item(kGroups, "Grupy..."),
             Item(kSecurity, "Włącz zabezpieczenia"), Item(kPortal, "Witryna...")}),
      Item(kFormEditor, "&Edytor Formularzy"),
      Separator(),
      Item(kAppExit, "&Koniec"),
  };
}

// Holds kLinkMakerHome although HelpMenuRemovals names it, so the definition stays complete and
// the removal is a separate step.
std::vector<MenuNode> HelpMenu() {
  using namespace cmd;
  return {
      Item(kHelpTopics, "&Tematy Pomocy"),
      Item(kLegalHelp, "Pomoc &Prawna"),
      Item(kPitScale, "Skala PIT"),
      Item(kAveragePay, "Przeciętne wynagrodzenie wg GUS"),
      Popup("&W Internecie",
            {Item(kLinkEditionInfo, "Strona &Kalderów VX"),
             Item(kLinkMakerHome, "&Witryna Kalderów"), Item(kLinkFiskorHome, "Witryna &Fiskor"),
             Separator(), Item(kLinkLegalActs, "Internetowy System Aktów Prawnych"),
             Item(kLinkFinanceMinistry, "&Ministerstwo Finansów"),
             Item(kLinkEDeclarationsNews, "&e-Deklaracje")}),
      Popup("KSeF", {Item(kLinkKsefApp, "&Aplikacja Podatnika KSeF"),
                     Item(kLinkKsefNotices, "&Komunikaty techniczne")}),
      Separator(),
      Item(kAbout, "&Informacje o programie"),
      Item(kSystemInfo, "Informacje o &systemie"),
  };
}

}  // namespace

// Each call builds a new tree and returns it by value, so a caller can prune its own copy without
// affecting later calls or IsMainMenuCommand.
std::vector<MenuNode> MainMenuDefinition() {
  using namespace cmd;
  return {
      Popup("&System", SystemMenu()),
      Popup("&Operacje", {Item(kSingleTransfer, "Przelew...")}),
      Popup("O&kno", {Item(kNewVerticalGroup, "Nowa pionowa grupa dokumentów"),
                      Item(kNewHorizontalGroup, "Nowa pozioma grupa dokumentów"), Separator(),
                      Item(kCloseAll, "&Zamknij wszystkie")}),
      Popup("&Pomoc", HelpMenu()),
  };
}

// Takes a snapshot: a later change of the module switches or of beta mode shows up only in a new
// call, after which the removals have to be computed again.
MenuConditions CurrentMenuConditions(bool loginSecurity) {
  MenuConditions c;
  c.modules = ModuleSwitches;
  c.loginSecurity = loginSecurity;
  c.wine = IsRunningOnWine();
  // Set without any test, so under these conditions SystemMenuRemovals does not list
  // kPlainGraphics.
  c.direct2D = true;
  c.beta = IsBetaMode();
  return c;
}

// Works on ids alone and in a fixed sequence, since callers are promised the removal order. With
// only payroll on, for example, the income sources and mileage rates go first, then the two
// invoice settings, and later the two book layouts of the PDF menu, while the owners and the bulk
// e-declaration commands stay.
std::vector<int> SystemMenuRemovals(const MenuConditions& c) {
  using namespace cmd;
  std::vector<int> out;
  // Appends at the end through a reference to out, so the order of the calls below is the order of
  // the result.
  auto add = [&out](std::initializer_list<int> ids) { out.insert(out.end(), ids); };
  const bool book = c.modules.bookkeeping != 0;
  const bool payroll = c.modules.payroll != 0;
  const bool invoicing = c.modules.invoicing != 0;
  if (!book) add({kIncomeSources, kMileageRates});
  if (!payroll) add({kDaysOff, kPayrollParameters, kPit4CountZero, kDelayCut});
  if (!invoicing) add({kInvoicePrinting, kInvoiceSeries});
  // Either module alone keeps these commands; they go only when bookkeeping and payroll are both
  // off.
  if (!book && !payroll) {
    add({kOwners, kTaxCalculator, kBulkSign, kBulkSend, kFetchMissingUpo, kPrintPendingUpo});
    // Invoicing by itself is enough to keep the test gateway and the UPO reminder, whereas
    // kPrintRef and kSaveIncomes go in this block whether invoicing is on or not.
    if (!invoicing) add({kTestGateway, kRemindUpo});
    add({kPrintRef, kSaveIncomes});
  }
  if (!c.loginSecurity) add({kChangePassword});
  // These two are the whole content of their pop-up, so on Wine the pop-up is left empty and has
  // to go as well.
  if (c.wine) add({kDialogCaptionButtons, kDialogMenuItems});
  if (!c.direct2D) add({kPlainGraphics});
  // The same test as at the top, but joining the two would move these ids forward in the returned
  // order. Both items of the "Księga" pop-up go together, which leaves it empty.
  if (!book) add({kPdfTwoPartBook, kPdfAccrual});
  // These go under all conditions. They are still part of MainMenuDefinition, so IsMainMenuCommand
  // goes on answering true for them.
  add({kArchiveDatabase, kRestoreDatabase, kDocumentTemplates, kExamineKsef});
  // Outside beta mode the first three screen sizes go and the other four, 42423 to 42426, remain.
  if (!c.beta) add({42420, 42421, 42422});
  // Both loops include their last id, so a look numbered inside either range is removed with no
  // change here.
  for (int id = kAppLookFirst; id <= kAppLookLast; ++id) out.push_back(id);
  for (int id = kOffice2007First; id <= kOffice2007Last; ++id) out.push_back(id);
  return out;
}

// Does not depend on any condition, unlike the System list, and therefore takes no argument.
std::vector<int> HelpMenuRemovals() { return {cmd::kLinkMakerHome}; }

namespace {

// Walks the tree depth first. Separators and pop-ups have id 0 and add nothing themselves, but the
// items of a pop-up are still visited at any depth. An id that occurs twice is kept once by the
// set.
void CollectCommands(const std::vector<MenuNode>& items, std::set<int>& out) {
  for (const MenuNode& node : items) {
    if (node.command != 0) out.insert(node.command);
    CollectCommands(node.children, out);
  }
}

}  // namespace

bool IsMainMenuCommand(int command) {
  // Filled on the first call and kept for the life of the program, so later calls cost one lookup.
  // Only ids are collected, so it does not matter that label texts could differ between calls.
  static const std::set<int> commands = [] {
    // These commands have no item in the menu tree and are seeded by hand. Another main-window
    // command without a menu item must be added here, or it will not be recognised as belonging to
    // the window.
    std::set<int> ids = {cmd::kMonthList, cmd::kYearList, cmd::kContextHelp, cmd::kCustomize,
                         cmd::kWindowsDialog};
    CollectCommands(MainMenuDefinition(), ids);
    return ids;
  }();
  return commands.count(command) != 0;
}
