#include <memory>
#include <string>

#include "bank/currency/conversions.h"
#include "base/amount/amountrange.h"
#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmlstream.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/install/documentsinstall.h"
#include "documents/record/docrecord.h"
#include "documents/sums/monthsums.h"
#include "edeclarations/kit/runprogress.h"
#include "firms/firmrecord.h"
#include "jpk/book/jpkbook.h"
#include "jpk/book/jpkbookframe.h"
#include "jpk/common/jpkfirm.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpkseams.h"
#include "ledger/stock/stocktake.h"
#include "shell/app/apphelpers.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kPkpirNs = "http://jpk.mf.gov.pl/wzor/2016/10/26/10262/";
constexpr const char* kEtd2016 =
    "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";

// The year's block: opening and closing stocktakings, costs and income, and
// the stocktakings of the months. False when the user refused a zero value
// or the data could not be read.
bool YearBlock(std::int32_t firmId, PackedDate to, bool quiet, XmlStreamWriter& w) {
  const int year = PackedYear(to);
  // As the book's figures take them: the start stocktaking of a business
  // begun in the year is its opening.
  FirmStockTakes s;
  if (!LoadBookStockTakes(firmId, year, s)) return false;
  const auto has = [&](int slot) { return s.present[static_cast<std::size_t>(slot)]; };
  const auto value = [&](int slot) { return s.values[static_cast<std::size_t>(slot)]; };
  CAmount openingValue, closingValue;
  if (has(0)) {
    openingValue = value(0);
  } else if (!quiet && MsgBox("Brak spisu z natury na początek roku.\nPrzyjąć zerową wartość i "
                              "kontynuować?",
                              MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return false;
  }
  if (has(12)) {
    closingValue = value(12);
  } else if (PackedMonth(to) == 12 && !quiet &&
             MsgBox("Brak spisu z natury na koniec roku.\nPrzyjąć zerową wartość i kontynuować?",
                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return false;
  }
  MonthSumsArray sums(firmId, year, 1, 12);
  if (!sums.Compute(true)) return false;
  CAmount revenue, costs;
  for (int m = 1; m <= 12; ++m) {
    revenue += sums[m].pz2 + sums[m].pz6;
    costs += sums[m].pz7 + sums[m].pz8 + sums[m].pz10 + sums[m].pz11;
  }
  CAmount opening, closing;
  FindStockOpeningClosing(s.present, s.values, 1, 12, opening, closing);
  if (!has(0) && opening.IsZero() && closing.IsZero()) {
    // A lone stocktaking of the year with the zero opening the user
    // accepted still closes the year: costs less the closing stock.
    for (int i = 12; i >= 1; --i)
      if (has(i)) {
        closing = value(i);
        break;
      }
  }
  const CAmount costOfRevenue = costs + opening - closing;
  // The year's figures past the amount's range declare nothing.
  AmountRangeCheck check;
  check.Whole(costOfRevenue, "Kwota P_3");
  check.Whole(revenue - costOfRevenue, "Kwota P_4");
  if (check.Tell(SumsPeriodText(year, 1, 12), "Plik JPK_PKPIR nie został utworzony.")) return false;
  w.Start("PKPIRInfo");
  w.Amount("P_1", openingValue, 2, true);
  w.Amount("P_2", closingValue, 2, true);
  w.Amount("P_3", costOfRevenue, 2, true);
  w.Amount("P_4", revenue - costOfRevenue, 2, true);
  w.End();
  for (int i = 1; i <= 12; ++i) {
    if (!has(i)) continue;
    if (i == 12 && year >= 2012 && !s.decemberFlag) continue;
    w.Start("PKPIRSpis");
    w.Attribute("typ", "G");
    w.Leaf("P_5A", FormatXmlDate(PackedLastDayOfMonth(year, i)));
    w.Amount("P_5B", value(i), 2, true);
    w.End();
  }
  return true;
}

}  // namespace

void WriteJpkPkpir(std::int32_t firmId, const FirmRecord& firm, PackedDate from, PackedDate to,
                   int variant, JpkOutFile* out) {
  (void)variant;  // one variant
  std::string nip, office;
  if (!JpkFirmNip(firm, nip)) return;
  if (firm.fullName.empty()) {
    MsgBox("Brak pełnej nazwy firmy");
    return;
  }
  if (!JpkTaxOfficeCode(firm, office)) return;
  if (firm.Regon().empty()) {
    MsgBox("Brak numeru REGON firmy");
    return;
  }
  if (firm.CountryCode().empty()) {
    MsgBox("Brak kodu kraju firmy");
    return;
  }
  if (firm.Town().empty()) {
    MsgBox("Brak miejscowości w adresie firmy");
    return;
  }

  JpkBookFrame frame(firmId, from, to, out != nullptr);
  if (!frame.Open("JPK_PKPIR")) return;
  XmlStreamWriter& w = frame.writer();
  w.Declaration();
  w.Start("JPK");
  w.Attribute("xmlns", kPkpirNs);
  frame.WriteHeader("JPK_PKPIR", "JPK_PKPIR (2)", "1-0", "2", office);
  w.Start("Podmiot1");
  w.Attribute("xmlns:etd", kEtd2016);
  WriteJpkFirmIdentity(w, firm, nip, true, true);
  WriteJpkFirmAddress(w, firm, firm.CountryCode(), false, true);
  w.End();

  frame.Progress("Przetwarzanie spisów z natury i dochodu...");
  if (!YearBlock(firmId, to, out != nullptr, w)) return;

  bool fillSilently = out != nullptr;
  CAmount revenueSum;
  long rows = 0;
  const bool done = frame.Entries(
      "Przetwarzanie PKPiR...", "Tworzenie JPK_PKPIR przerwane przez użytkownika",
      [&](const JpkBookEntry& e, DocRecord& doc) -> bool {
        CAmount amount = e.amount;
        CAmount freeColumn = doc.freeColumnAmount;
        if (IsForeignCurrency(doc.cy_code)) {
          amount = AmountToPlnAtRate(amount, doc.xrate, true);
          freeColumn = AmountToPlnAtRate(freeColumn, doc.xrate, true);
        }
        CAmount k[15];  // K_7 .. K_14 at 7..14
        CAmount research;
        switch (doc.group) {
          case 1:
            (doc.subKind == 1 ? k[7] : k[8]) = amount;
            k[9] = amount;
            revenueSum += amount;
            break;
          case 2:
            k[10] = amount;
            break;
          case 3:
            k[11] = amount;
            break;
          case 4:
            if (doc.subKind == 1 || doc.subKind == 3) {
              k[13] = amount;
              k[14] = amount;
            } else if (doc.subKind == 2) {
              k[12] = amount;
              k[14] = amount;
            }
            break;
          case 6:
            research = amount;
            break;
          default:
            break;
        }
        const std::string date = FormatPackedDate(e.date);
        const std::string number = TrimBlanks(doc.GetNumber());
        std::string missing;
        if (TrimBlanks(doc.description).empty()) missing = "opisu zdarzenia gospodarczego";
        if (!research.IsZero() && TrimBlanks(doc.RD).empty()) {
          if (!missing.empty()) missing += " i ";
          missing += "opisu kosztu działalności badawczo-rozwojowej";
        }
        if (number.empty()) {
          if (!missing.empty()) missing += " oraz ";
          missing += "numeru dokumentu";
        } else if (!missing.empty()) {
          missing += " w dokumencie sprzedaży nr " + number;
        }
        if (!missing.empty()) {
          MsgBox("Nie można utworzyć pliku JPK, bo brak " + missing + " z dnia " + date);
          return false;
        }
        std::string name = TrimBlanks(doc.GetContractorName());
        std::string address = TrimBlanks(doc.GetContractorAddress());
        if (name.empty() || address.empty()) {
          if (!fillSilently) {
            std::string what = name.empty() ? "nazwy" : "";
            if (address.empty()) what += what.empty() ? "adresu" : " i adresu";
            const JpkMsgBoxAnswer a = JpkMsgBox(
                JpkFormat("Brak %s kontrahenta w dokumencie nr %s z dnia %s.\nCzy mimo to "
                          "kontynuować tworzenie JPK_PKPIR wpisując do niego \"brak\" zamiast "
                          "brakujących danych ww. dokumentu?",
                          what.c_str(), number.c_str(), date.c_str()),
                "Tak samo uzupełnij nazwy i adresy kontrahentów w innych dokumentach");
            if (a.button != IDOK) return false;
            fillSilently = a.checked;
          }
          if (name.empty()) name = "brak";
          if (address.empty()) address = "brak";
        }
        if (e.number < 0) {
          MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo dokument nr \"%s\" z dnia %s ma błedny "
                           "numer w księdze",
                           number.c_str(), date.c_str()));
          return false;
        }
        w.Start("PKPIRWiersz");
        w.Attribute("typ", "G");
        w.Leaf("K_1", std::to_string(e.number));
        w.Leaf("K_2", FormatXmlDate(e.date));
        w.Leaf("K_3", number);
        w.Leaf("K_4", name);
        w.Leaf("K_5", address);
        w.Leaf("K_6", TrimBlanks(doc.description));
        for (int i = 7; i <= 14; ++i) w.Amount(KFieldName(i), k[i], 2, true);
        w.Amount("K_15", freeColumn, 2, true);
        if (!research.IsZero()) {
          w.Leaf("K_16A", TrimBlanks(doc.RD));
          w.Amount("K_16B", research, 0, true);
        }
        w.Leaf("K_17", TrimBlanks(doc.remarks));
        w.End();
        ++rows;
        return true;
      });
  if (!done) return;
  // The schema requires a PKPIRWiersz: a file of none would be refused.
  if (rows == 0) {
    MsgBox("Brak wpisów w księdze za " + FormatPeriod(from, to) +
           ".\nPlik JPK_PKPIR nie został utworzony.");
    return;
  }
  w.Start("PKPIRCtrl");
  w.Leaf("LiczbaWierszy", std::to_string(rows));
  w.Amount("SumaPrzychodow", revenueSum, 2, true);
  w.End();
  frame.Finish("JPK_PKPIR", "JPK_PKPIR (2)", "1-0", firm, out);
}
