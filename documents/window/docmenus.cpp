#include "documents/window/docmenus.h"

#include <functional>

namespace docmenus_impl {

using namespace doccmd;

constexpr unsigned kAll = 0xF;
constexpr unsigned k12 = 0x3;
constexpr unsigned k34 = 0xC;
constexpr unsigned k24 = 0xA;
constexpr unsigned k13 = 0x5;

DocMenuItem I(int id, const char* text, unsigned kinds = kAll, int right = 0,
              DocEnable enable = DocEnable::Always) {
  return DocMenuItem{id, text, kinds, right, enable, {}};
}
DocMenuItem S(unsigned kinds = kAll) { return DocMenuItem{0, {}, kinds, 0, DocEnable::Always, {}}; }
DocMenuItem P(const char* text, unsigned kinds, std::vector<DocMenuItem> children) {
  return DocMenuItem{0, text, kinds, 0, DocEnable::Always, std::move(children)};
}

const std::vector<DocMenuItem>& FullMenu() {
  static const std::vector<DocMenuItem> menu = {
      P("&Dokument", kAll,
        {I(kNew, "&Nowy...\tCtrl+D"), I(kClone, "&Klonuj...\tCtrl+K", kAll, 0, DocEnable::Rows),
         I(kEdit, "&Edycja...\tCtrl+Enter", kAll, 0, DocEnable::Rows),
         I(kDelete, "&Usuń\tDel", kAll, 0, DocEnable::Rows), S(),
         I(kEquipment, "Wpisz do ewidencji &wyposażenia...\tCtrl+W", k34, 1, DocEnable::Equipment),
         I(kPartnerView, "Zobacz w Sarnet", kAll, 0, DocEnable::PartnerId),
         I(kPartnerPrint, "Drukuj w Sarnet", kAll, 0, DocEnable::PartnerId),
         P("Zobacz w KSeF fakturę w postaci", kAll,
           {I(kKsefHtml, "HTML", kAll, 0, DocEnable::Ksef),
            I(kKsefXml, "XML", kAll, 0, DocEnable::Ksef)}),
         S(), I(kFind, "&Szukaj...\tCtrl+F", kAll, 0, DocEnable::Rows),
         I(kFindNext, "Szukaj dalej\tShift+F4", kAll, 0, DocEnable::Rows), S(),
         P("Oznaczenia &barwne", kAll,
           {I(kMarkCurrent, "&Ustaw bieżące", kAll, 1, DocEnable::Rows),
            I(kMarkEditSet, "&Edytuj zestaw"),
            I(kMarkClearAll, "&Wyczyść wszystkie", kAll, 1, DocEnable::Rows)}),
         S(), I(kClose, "&Zamknij")}),
      P("&Operacje", kAll,
        {I(kNumbering, "&Numeracja dokumentów...", kAll, 1),
         I(kStockTakings, "&Spisy z natury...", kAll, 1),
         P("Konta &analityczne", kAll,
           {I(kAccounts, "Przegląd lub edycja...", kAll, 1),
            I(kAccountSet, "Przypisz zestaw kont...", kAll, 1)}),
         I(kContractors, "&Kontrahenci...", kAll, 1),
         I(kOwnerVehicle, "&Rozliczenie prywatnego pojazdu właściciela...", k34, 3),
         I(kTransfer, "Przele&w..."), S(), I(kPartnerImport, "Import z Sarnet...", kAll, 1),
         I(kImport, "Import...", kAll, 1), I(kExport, "E&xport...", kAll, 0, DocEnable::Rows), S(),
         I(kMonthClosing, "&Zamknij miesiąc", kAll, 6)}),
      P("&Analizy", kAll,
        {I(kLumpSumRecord, "&Ewidencja przychodów", k12), I(kTaxBook, "&Księga", k34),
         I(kLumpSumSummary, "&Podsumowanie ewidencji przychodów...", k12, 3),
         I(kBookSummary, "Podsumowanie księgi...", k34, 3),
         I(kIncomeWithStock, "Rozliczenie &dochodu z remanentem...", k34, 3),
         I(kTradeMargin, "Marża handlowa...", k34, 3),
         I(kProfitability, "Wskaźniki rentowności...", k34, 3),
         P("Kontrola zapisów", kAll,
           {I(kRepeatedNumbers, "Powtórzone numery dokumentów...", kAll, 3),
            I(kNumberingGaps, "&Luki w numeracji dokumentów...", kAll, 3),
            I(kEntryDefects, "&Inne wady...", kAll, 3)}),
         I(kPostings, "Dekretacje", k24, 3, DocEnable::Rows),
         I(kAccountEntries, "&Zapisy na kontach...", kAll, 3),
         I(kRegisterExtract, "&Wyciąg z rejestrów...", kAll, 3),
         P("Podsumowanie odpisów &amortyzacyjnych", k34,
           {I(kOneOffWriteOffs, "Jednorazowych", k34, 3),
            I(kMultipleWriteOffs, "Wielorazowych", k34, 3)})}),
      P("&Rejestry VAT", k24,
        {I(kSalesRegister, "&Dostawy", k24),
         I(kFixedAssetPurchases, "Nabycia środków &trwałych", k24),
         I(kOtherPurchases, "Pozostałe &nabycia", k24),
         I(kGoodsPurchases, "Nabycia towarów handlowych", k24),
         I(kOtherTransactions, "Pozostałe transakcje", k24),
         I(kVehicleVatNotDeducted, "Nieodliczony VAT od wydatków samochodowych", k24, 3),
         I(kNonDeductibleVat, "Podatek nie do odliczenia", k24)}),
      P("Zestawienia &VAT", k24,
        {I(kSalesSummary, "Rejestry &dostaw...", k24, 3),
         I(kFixedAssetSummary, "Rejestry nabyć środków &trwałych...", k24, 3),
         I(kOtherPurchaseSummary, "Rejestry pozostałych &nabyć...", k24, 3),
         I(kOtherTransactionsSummary, "&Pozostałe transakcje...", k24), S(k24),
         I(kContractorsVatCheck, "Sprawdź kontrahentów w VAT...", k24, 3),
         I(kRefundLimits, "Ograniczenia zwrotu VAT...", k24, 3),
         I(kVatFromUnpaid, "&Obowiązek VAT od nieuregulowanych należności...", k24, 3),
         I(kSalesDivision, "Pod&ział dostaw wg proporcji nabyć...", k24, 3)}),
      P("VAT-&7,7K", k24,
        {I(kVat7, "Utwórz &deklarację...", k24, 2),
         I(kDeductionProportion, "&Proporcja obrotów...", k24, 2),
         I(kInputVatCorrection, "&Raport korekty podatku odliczonego", k24, 2), S(k24),
         I(kVat8, "VAT-&8...", k24, 2), I(kVat9M, "VAT-&9M...", k24, 2),
         I(kVatUe, "VAT-U&E...", k24), I(kVatUek, "VAT-UE&K...", k24), I(kVat27, "VAT-2&7...", k24),
         I(kVat12, "VAT-1&2...", k24), S(k24), I(kJpkVat, "&JPK_VAT...", k24, 3),
         I(kJpkV7, "JPK_&V7...", k24, 3)}),
      P("&VAT", k13,
        {I(kOtherTransactions, "Należny &VAT", k13),
         I(kOtherTransactionsSummary, "Należny VAT &okresowo", k13), S(k13),
         I(kVat8, "VAT-&8...", k13, 2), I(kVat9M, "VAT-&9M...", k13, 2),
         I(kVatUe, "VAT-U&E...", k13), I(kVatUek, "VAT-UE&K...", k13)}),
  };
  return menu;
}

std::vector<DocMenuItem> Filter(const std::vector<DocMenuItem>& items, unsigned bit, int removed) {
  std::vector<DocMenuItem> out;
  for (const DocMenuItem& item : items) {
    if (!(item.kinds & bit) || (item.id && item.id == removed)) continue;
    DocMenuItem copy = item;
    copy.children = Filter(item.children, bit, removed);
    if (!item.children.empty() && copy.children.empty()) continue;
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace docmenus_impl

using namespace docmenus_impl;

unsigned DocumentsMenuId(int registerKind) {
  switch (registerKind) {
    case 1:
      return 109;
    case 2:
      return 407;
    case 3:
      return 421;
    default:
      return 413;
  }
}

std::vector<DocMenuItem> DocumentsMenu(int registerKind, int monthIndex) {
  const unsigned bit = 1u << (registerKind - 1);
  int removed = 0;
  if (registerKind == 2 || registerKind == 4)
    removed = monthIndex > 24170 ? kNonDeductibleVat : kVehicleVatNotDeducted;
  return Filter(FullMenu(), bit, removed);
}

const DocMenuItem* FindDocCommand(int id) {
  const DocMenuItem* found = nullptr;
  std::function<void(const std::vector<DocMenuItem>&)> walk =
      [&](const std::vector<DocMenuItem>& items) {
        for (const DocMenuItem& item : items) {
          if (found) return;
          if (item.id == id) found = &item;
          walk(item.children);
        }
      };
  walk(FullMenu());
  return found;
}
