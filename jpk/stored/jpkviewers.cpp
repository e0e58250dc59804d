/*
 * Shows stored JPK files as reports and, when the user agrees, compares them with files built
 * anew. The viewers share one pattern: Load delivers a tree, its children are walked in document
 * order, and rows are added on the way, so Naglowek has to precede the data it governs. The first
 * recognised header fixes the variant that sets up the rest of the report. Values pass through a
 * StoredValues collector that is tested after the loop, before a report is shown. Fresh files come
 * from RebuildJpk, which uses the rebuilders registered earlier through SetJpkRebuilder.
 */
#include "jpk/stored/jpkviewers.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/xml/xmldate.h"
#include "edeclarations/xml/storedvalues.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/stored/jpkenum.h"
#include "jpk/stored/xmlcompare.h"
#include "vatrates/rates/vatrates.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

// The transparent comparer std::less<> lets RebuildJpk search with a string_view without first
// making a std::string.
std::map<std::string, JpkRebuilder, std::less<>>& Rebuilders() {
  static std::map<std::string, JpkRebuilder, std::less<>> rebuilders;
  return rebuilders;
}

std::string TextOf(const XmlElemRef& parent, std::string_view name) {
  return parent.GetChild(name).GetText();
}

// When no check is offered the && stops before the message box, so nothing is asked and the answer
// is false. The viewers call this before they create their WaitCursorScope.
bool AskCheck(bool offered) {
  return offered && MsgBox("Czy sprawdzić aktualność tego dokumentu?",
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The header of a stored file: schema version, variant text and currency.
struct Header {
  std::string version, variant, currency;
};

Header ReadHeader(const XmlElemRef& naglowek) {
  Header h;
  h.version = naglowek.GetChild("KodFormularza").GetAttribute("wersjaSchemy");
  h.variant = TextOf(naglowek, "WariantFormularza");
  h.currency = TextOf(naglowek, "DomyslnyKodWaluty");
  return h;
}

// Kind and variant are joined into one name: kind JPK_VAT with variant text 2 gives "JPK_VAT(2)",
// and the schema version is passed beside it.
std::string UnsupportedText(std::string_view kind, const Header& h) {
  return JpkUnsupportedText(std::string(kind) + "(" + h.variant + ")", h.version);
}

// The subject's NIP and full name (prefixes are dropped when files are read).
void ReadSubject(const XmlElemRef& podmiot, std::string& nip, std::string& fullName) {
  // The identifying element is looked for at any depth; when there is none, the whole podmiot
  // element is searched instead. Both outputs are overwritten on each call, so with several files
  // the report subtitle carries the name from the last subject read.
  const XmlElemRef id = podmiot.FindDescendant("IdentyfikatorPodmiotu");
  const XmlElemRef from = id ? id : podmiot;
  nip = from.GetDescendantText("NIP");
  fullName = from.GetDescendantText("PelnaNazwa");
}

// The number after "K_" (or "KW_") of an element name and what follows it.
bool SplitFieldName(const std::string& name, std::string_view prefix, int& number,
                    std::string& rest) {
  // At least one digit must follow the prefix. With prefix "K_", the name "K_7" gives 7 and an
  // empty rest, "K_16B" gives 16 and "B", and "K_X" is refused. Callers look at rest to tell plain
  // fields from suffixed ones.
  if (name.rfind(prefix, 0) != 0) return false;
  std::size_t at = prefix.size();
  number = 0;
  const std::size_t digits = at;
  // The cast is needed because std::isdigit is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])))
    number = number * 10 + (name[at++] - '0');
  if (at == digits) return false;
  rest = name.substr(at);
  return true;
}

// The outcome of a check: its text and icon.
struct CheckOutcome {
  std::string text;
  unsigned icon = MB_ICONINFORMATION;
};

// The stored file against the rebuilt one of the same kind and variant; the
// mismatch text, or the cannot-tell text when nothing could be built.
std::string CompareWithRebuilt(std::string_view symbol, const JpkRebuild& request,
                               const std::string& fileName, const JpkFile& stored) {
  std::vector<JpkFile> fresh;
  // A rebuild that succeeds but yields no file is treated like a failed one, which also guarantees
  // that front() below has an element. Only the first rebuilt file takes part in the comparison.
  if (!RebuildJpk(symbol, request, fresh) || fresh.empty())
    return "Nie udało się utworzyć aktualnego " + std::string(symbol) +
           ", więc nie można stwierdzić czy jest aktualny";
  return DescribeXmlFileMismatch(fileName, stored, fresh.front());
}

// The check of one stored file: empty when it is up to date, else why not or
// why it cannot be told (its version was not recognised).
std::string CheckStored(std::string_view symbol, bool recognised, const JpkRebuild& request,
                        const std::string& fileName, const JpkFile& stored) {
  // An unrecognised version ends here without a rebuild, because the variant in the request would
  // not be a usable one.
  if (!recognised)
    return "Nie udało się rozpoznać wersji zarejestrowanego " + std::string(symbol) +
           ", więc nie można stwierdzić czy jest aktualny";
  return CompareWithRebuilt(symbol, request, fileName, stored);
}

// The outcome of checking the stored files of one kind: the last file's
// mismatch, or that none could be read, or that they are up to date.
CheckOutcome OutcomeOf(std::string_view symbol, const std::string& result, bool anyRead) {
  // The order matters: a text in result wins over everything else, and "up to date" is reached
  // only with an empty result and at least one file counted as read.
  if (!result.empty()) return {result, MB_ICONWARNING};
  if (!anyRead)
    return {"Nie udało się odczytać zarejestrowanego " + std::string(symbol) +
                ", więc nie można stwierdzić czy jest aktualny",
            MB_ICONWARNING};
  return {"Plik " + std::string(symbol) + " jest aktualny", MB_ICONINFORMATION};
}

// A file with a value that cannot be read shows no report of invented
// figures: the values are named instead. True when all were read.
bool AllRead(const StoredValues& values, std::string_view symbol) {
  if (values.AllRead()) return true;
  MsgBox(values.Message("Nie udało się odczytać zarejestrowanego " + std::string(symbol)),
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The closing message of a report with rows, or the message box without.
void ShowOrTell(ReportData& report, int rows, std::string_view name, std::int32_t firmId,
                const std::string& emptyText, bool checked, const CheckOutcome& outcome) {
  // The outcome is used only when checked is true, so callers may pass a default one otherwise.
  // With rows it travels inside the report as its closing message and must be set before Show;
  // without rows no report opens and the outcome is appended to the empty text in one box.
  if (rows > 0) {
    report.RemoveEmptyColumns();
    if (checked) {
      report.closingMessage = outcome.text;
      report.closingMessageType = outcome.icon;
    }
    report.Show(name, false, firmId, 0);
    return;
  }
  if (checked)
    MsgBox(emptyText + ".\n\n" + outcome.text, MB_OK | outcome.icon);
  else
    MsgBox(emptyText, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

JpkRebuilder SetJpkRebuilder(std::string_view symbol, JpkRebuilder rebuilder) {
  // Indexing creates an empty entry for a new symbol. The previous rebuilder is returned, so a
  // caller can put it back later; installing an empty function turns rebuilding off for that
  // symbol, since RebuildJpk tests the function before calling it.
  auto& slot = Rebuilders()[std::string(symbol)];
  return std::exchange(slot, std::move(rebuilder));
}

bool RebuildJpk(std::string_view symbol, const JpkRebuild& request, std::vector<JpkFile>& files) {
  // Cleared before the lookup, so an unknown symbol returns false with an empty list and not with
  // files from an earlier call.
  files.clear();
  const auto it = Rebuilders().find(symbol);
  return it != Rebuilders().end() && it->second && it->second(request, files);
}

// --- JPK_VAT ---------------------------------------------------------------

void ShowJpkVatReport(JpkViewerCall& call) {
  const bool check = AskCheck(call.offerCheck);
  WaitCursorScope wait;
  ReportData report;
  const std::pair<const char*, int> fixed[] = {
      {"Data wystawienia", 11}, {"Data sprzedaży", 11}, {"Data wpływu", 11}, {"Nr dokumentu", 13},
      {"NIP", 14},              {"Nazwa kontrahenta", 25}, {"Adres kontrahenta", 20}};
  for (const auto& [title, width] : fixed) report.AddColumn(title, width, kLeft, 0, 0);
  // The position in this table is the variant number used in the rest of the function and in the
  // rebuild request: variant text 3 with schema 1-1 becomes 2. Both texts must match, so variant 3
  // with schema 1-0 is not recognised.
  static const std::pair<const char*, const char*> kVariants[] = {{"1", "1-0"}, {"2", "1-0"}, {"3", "1-1"}};
  int variant = -1;
  std::string currency, fullName, nip, result;
  int rows = 0;
  bool checkedAny = false;
  // Ranges of K_ numbers that become amount columns, both ends included. These are the values for
  // variant 0: 10 to 38 gives 29 sales columns and 42 to 48 gives 7 purchase columns.
  int salesFirst = 10, salesLast = 38, buyFirst = 42, buyLast = 48;
  StoredValues values("JPK_VAT");
  XmlElemRef tree;
  std::string fileName;
  while (call.source->Load(tree, fileName)) {
    if (!tree) continue;
    // Three states are kept here: zero or more is a recognised variant, -1 is a header not
    // recognised, and -2 is a file left out on purpose. The last is excluded from the check, while
    // -1 still goes through it and yields the "version not recognised" text.
    int fileVariant = -1;
    for (XmlElemRef c = tree.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "Naglowek") {
        const Header h = ReadHeader(c);
        for (int v = 0; v < 3; ++v)
          if (h.variant == kVariants[v].first && h.version == kVariants[v].second) fileVariant = v;
        if (fileVariant < 0) {
          MsgBox(UnsupportedText("JPK_VAT", h));
          // Leaves the child loop with fileVariant still -1, so no rows of this file are added.
          break;
        }
        // Amount columns can be added only now, because their number depends on the variant. This
        // happens once, after the seven fixed columns and before the first row, so later files
        // must have the same variant to fit.
        if (variant < 0) {
          variant = fileVariant;
          // From variant 1 on there is one more column on each side: 10 to 39 gives 30 for sales
          // and 43 to 50 gives 8 for purchases.
          if (variant > 0) salesLast = 39, buyFirst = 43, buyLast = 50;
          char title[16];
          for (int p = salesFirst; p <= salesLast; ++p) {
            std::snprintf(title, sizeof title, "poz.%d", p);
            report.AddColumn(title, 8, kRight, 0, 2);
          }
          for (int p = buyFirst; p <= buyLast; ++p) {
            std::snprintf(title, sizeof title, "poz.%d", p);
            report.AddColumn(title, 8, kRight, 0, 2);
          }
          currency = h.currency;
        } else if (fileVariant != variant) {
          MsgBox("Załącznik zostanie pominięty gdyż ma inny schemat");
          // Marks the file as left out, and the break below leaves before its rows are reached.
          fileVariant = -2;
          break;
        } else if (h.currency != currency) {
          MsgBox("JPK_VAT dla waluty " + h.currency + " nie zostanie uwzględniony w raporcie");
          fileVariant = -2;
          break;
        }
      } else if (name == "Podmiot1") {
        ReadSubject(c, nip, fullName);
      } else if (name == "SprzedazWiersz" || name == "ZakupWiersz") {
        const bool sale = name == "SprzedazWiersz";
        const bool v0 = variant == 0;
        // Keyed by the K_ number. A column whose element is missing from the row gets a default
        // amount when it is looked up below, so the cells stay aligned with the headings.
        std::map<int, CAmount> amounts;
        for (XmlElemRef k = c.FirstChild(); k; k = k.NextSibling()) {
          int number = 0;
          std::string rest;
          if (SplitFieldName(k.GetName(), "K_", number, rest) && rest.empty())
            amounts[number] = values.Amount(k.GetName(), k.GetText());
        }
        report.AddRow();
        // Cells are added by position, so both branches must add exactly seven before the amounts.
        // A sale has no receipt date and a purchase has no sale date; a zero date holds the place
        // of each.
        if (sale) {
          report.AddDate(values.Date("DataWystawienia", TextOf(c, "DataWystawienia")));
          report.AddDate(values.Date("DataSprzedazy", TextOf(c, "DataSprzedazy")));
          report.AddDate(0);
          report.AddText(TextOf(c, v0 ? "NrDokumentu" : "DowodSprzedazy"));
          report.AddText(v0 ? "" : TextOf(c, "NrKontrahenta"));
          report.AddText(TextOf(c, v0 ? "NazwaNabywcy" : "NazwaKontrahenta"));
          report.AddText(TextOf(c, v0 ? "AdresNabywcy" : "AdresKontrahenta"));
        } else {
          const char* receipt = v0 ? "DataWplywuFaktury" : "DataWplywu";
          // In variant 0 no purchase date is read and zero is added, leaving the receipt date as
          // the only date of the row.
          report.AddDate(v0 ? 0 : values.Date("DataZakupu", TextOf(c, "DataZakupu")));
          report.AddDate(0);
          report.AddDate(values.Date(receipt, TextOf(c, receipt)));
          report.AddText(TextOf(c, v0 ? "NrFaktury" : "DowodZakupu"));
          report.AddText(TextOf(c, v0 ? "NrIdWystawcy" : "NrDostawcy"));
          report.AddText(TextOf(c, v0 ? "NazwaWystawcy" : "NazwaDostawcy"));
          report.AddText(TextOf(c, v0 ? "AdresWystawcy" : "AdresDostawcy"));
        }
        // Every row runs through both ranges, whether sale or purchase: a sale normally has values
        // in the first and default amounts in the second.
        for (int p = salesFirst; p <= salesLast; ++p) report.AddAmount(amounts[p], true);
        for (int p = buyFirst; p <= buyLast; ++p) report.AddAmount(amounts[p], true);
        ++rows;
      }
    }
    if (check && fileVariant != -2) {
      // Set for files that loaded and were not left out; OutcomeOf needs it to tell "nothing read"
      // from "up to date". The comparison is made inside the loop because LastFile has to be taken
      // before the next Load.
      checkedAny = true;
      JpkRebuild request{call.firmId, call.firstDay, call.lastDay, fileVariant, {}, 0};
      result = CheckStored("JPK_VAT", fileVariant >= 0, request, fileName, call.source->LastFile());
    }
  }
  if (!AllRead(values, "JPK_VAT")) return;
  CheckOutcome outcome;
  if (check) outcome = OutcomeOf("JPK_VAT", result, checkedAny);
  report.title = call.title;
  report.subtitle = fullName;
  report.showCounter = true;
  char footnote[64];
  // The edition follows the column layout: 16 for variant 0 and also for -1, when no header was
  // recognised, and 17 for the variants with the wider ranges.
  std::snprintf(footnote, sizeof footnote, "Numery pozycji odpowiadają deklaracji VAT-7(%d)",
                variant <= 0 ? 16 : 17);
  report.footnote = footnote;
  ShowOrTell(report, rows, "JPK_VAT", call.firmId, "Nie ma sprzedaży ani zakupów", check, outcome);
}

// --- JPK_FA ----------------------------------------------------------------

void ViewStoredJpkFa(JpkViewerCall& call) {
  const bool check = AskCheck(call.offerCheck);
  WaitCursorScope wait;
  ReportData report;
  // The rate texts in the headings come from the scale valid in the month of firstDay, so an old
  // file is labelled with the rates of its own period.
  const std::uint8_t scale = VatScaleForYearMonth(PackedYear(call.firstDay), PackedMonth(call.firstDay));
  auto rate = [&](std::uint8_t code) { return VatRateText(code, scale); };
  report.AddColumn("Waluta", 4, kLeft, 0, 0);
  report.AddColumn("Data wystawienia", 11, kLeft, 0, 0);
  report.AddColumn("Nr faktury", 9, kLeft, 0, 0);
  report.AddColumn("Nazwa nabywcy", 30, kLeft, 0, 0);
  report.AddColumn("Adres nabywcy", 30, kLeft, 0, 0);
  report.AddColumn("NIP nabywcy", 14, kLeft, 0, 0);
  report.AddColumn("Data dostawy", 11, kLeft, 0, 0);
  report.AddColumn("Rodzaj faktury", 10, kLeft, 0, 0);
  report.AddColumn("Do zapłaty", 10, kRight, 0, 2);
  // Each rate code is paired with the width of its VAT column and yields a net and a VAT column.
  // The order must match the cells added later: the first code belongs to P_13_1 and P_14_1, the
  // fourth to P_13_4 and P_14_4. The three net-only columns that follow match P_13_5 to P_13_7.
  const std::pair<std::uint8_t, int> pairs[] = {{0, 9}, {1, 8}, {7, 8}, {11, 8}};
  for (const auto& [code, vatWidth] : pairs) {
    report.AddColumn("Netto " + rate(code), 10, kRight, 0, 2);
    report.AddColumn("VAT " + rate(code), vatWidth, kRight, 0, 2);
  }
  for (std::uint8_t code : {std::uint8_t{9}, std::uint8_t{2}, std::uint8_t{3}})
    report.AddColumn("Netto " + rate(code), 10, kRight, 0, 2);
  report.AddColumn("oo", 10, kRight, 0, 2);
  report.AddColumn("Metoda kasowa", 5, kLeft, 0, 0);
  report.AddColumn("Odwrotne obciążenie", 5, kLeft, 0, 0);
  report.AddColumn("Split payment", 5, kLeft, 0, 0);
  report.AddColumn("Procedura marży", 17, kLeft, 0, 0);

  int variant = -1, rows = 0;
  std::string nip, fullName, result;
  bool rebuilt = false, rebuildFailed = false, comparedAny = false;
  // The fresh files are built once and kept for all stored files. The flag at the same index in
  // matched says that a stored file has already been paired with that fresh one.
  std::vector<JpkFile> fresh;
  std::vector<bool> matched;
  StoredValues values("JPK_FA");
  const auto amount = [&values](const XmlElemRef& row, const char* field) {
    return values.Amount(field, TextOf(row, field));
  };
  XmlElemRef tree;
  std::string fileName;
  while (call.source->Load(tree, fileName)) {
    if (!tree) continue;
    // Held per file and not compared between files, since the report has a currency column and can
    // mix currencies.
    std::string currency;
    int fileVariant = -1;
    for (XmlElemRef c = tree.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "Naglowek") {
        const Header h = ReadHeader(c);
        // Variant texts 1 to 4 become 0 to 3, all with schema 1-0.
        for (int v = 0; v < 4; ++v)
          if (h.variant == std::to_string(v + 1) && h.version == "1-0") fileVariant = v;
        if (fileVariant < 0) {
          MsgBox(UnsupportedText("JPK_FA", h));
          break;
        }
        if (variant < 0) {
          variant = fileVariant;
        } else if (fileVariant != variant) {
          MsgBox("Załącznik zostanie pominięty gdyż ma inny schemat");
          // The break leaves before the comparison further down, so a file with another schema
          // adds no rows and is not compared.
          fileVariant = -1;
          break;
        }
        currency = h.currency;
        // Once result holds a mismatch the remaining files are no longer compared, so the first
        // difference found is the one reported.
        if (check && result.empty()) {
          if (!rebuilt) {
            rebuilt = true;
            // Built with the variant of the first recognised file. That suits all compared files,
            // because those with another variant have already left the loop.
            JpkRebuild request{call.firmId, call.firstDay, call.lastDay, variant, call.series, 0};
            rebuildFailed = !RebuildJpk("JPK_FA", request, fresh);
            matched.assign(fresh.size(), false);
          }
          if (!rebuildFailed) {
            // Finds the first unpaired fresh file whose prefix equals the stored name. If two
            // stored files shared a name, the first would take the earlier fresh file and the
            // second the later one, not the same one twice.
            std::size_t i = 0;
            while (i < fresh.size() && (matched[i] || fresh[i].prefix != fileName)) ++i;
            comparedAny = true;
            // Reaching the end means no fresh file is left under this name, so the stored document
            // holds a file that would not be produced now.
            if (i == fresh.size()) {
              result = "Dokument zawiera " + fileName + ".xml, a aktualny by nie zawierał";
            } else {
              matched[i] = true;
              result = DescribeXmlFileMismatch(fileName, call.source->LastFile(), fresh[i]);
            }
          }
        }
      } else if (name == "Podmiot1") {
        ReadSubject(c, nip, fullName);
      } else if (name == "FakturaCtrl") {
        // Ends the walk over this tree at the control element: invoices are expected before it,
        // and whatever follows is not read.
        break;
      } else if (name == "Faktura") {
        std::string rowCurrency = currency;
        // Only files of variant texts 2 and 3 look for a currency on the invoice itself; an empty
        // one, and the other variants, fall back to the currency of the header.
        if (fileVariant == 1 || fileVariant == 2) {
          const std::string own = TextOf(c, "KodWaluty");
          if (!own.empty()) rowCurrency = own;
        }
        // Either sign is enough to treat the invoice as reverse charge, which decides below where
        // the fourth net amount goes.
        const bool reverse = TextOf(c, "P_18") == "true" || TextOf(c, "P_12") == "oo";
        const std::string kind = TextOf(c, "RodzajFaktury");
        report.AddRow();
        report.AddText(rowCurrency);
        report.AddDate(values.Date("P_1", TextOf(c, "P_1")));
        report.AddText(TextOf(c, "P_2A"));
        report.AddText(TextOf(c, "P_3A"));
        report.AddText(TextOf(c, "P_3B"));
        report.AddText(TextOf(c, "P_5A") + TextOf(c, "P_5B"));
        report.AddDate(values.Date("P_6", TextOf(c, "P_6")));
        // Three codes get a readable name; another code is shown as it stands.
        report.AddText(kind == "ZAL" ? "zaliczkowa" : kind == "POZ" ? "rachunek"
                       : kind == "KOREKTA" ? "korekta" : kind);
        report.AddAmount(amount(c, "P_15"));
        for (const char* p : {"P_13_1", "P_14_1", "P_13_2", "P_14_2", "P_13_3", "P_14_3"})
          report.AddAmount(amount(c, p), true);
        // The fourth pair shares its source with the "oo" column. For a reverse-charge invoice
        // with P_13_4 of 100.00 the pair is left at default amounts and 100.00 goes to "oo"; for
        // other invoices the pair is filled and "oo" gets the default. The amount therefore never
        // appears twice in a row.
        const CAmount net4 = amount(c, "P_13_4"), vat4 = amount(c, "P_14_4");
        report.AddAmount(reverse ? CAmount() : net4, true);
        report.AddAmount(reverse ? CAmount() : vat4, true);
        for (const char* p : {"P_13_5", "P_13_6", "P_13_7"}) report.AddAmount(amount(c, p), true);
        report.AddAmount(reverse ? net4 : CAmount(), true);
        report.AddCheck(TextOf(c, "P_16") == "true");
        report.AddCheck(reverse);
        report.AddCheck(TextOf(c, "P_18A") == "true");
        // P_106E_3 is tested after P_106E_2 and so wins when both are true. The text of P_106E_3A
        // is searched only if neither was set, and the first phrase found in it is taken.
        std::string margin;
        if (TextOf(c, "P_106E_2") == "true") margin = "biura podróży";
        if (TextOf(c, "P_106E_3") == "true") margin = "towary używane";
        const std::string kind3a = TextOf(c, "P_106E_3A");
        for (const char* m : {"towary używane", "dzieła sztuki", "przedmioty kolekcjonerskie i antyki"})
          if (margin.empty() && !kind3a.empty() && kind3a.find(m) != std::string::npos) margin = m;
        report.AddText(margin);
        ++rows;
      }
    }
  }
  if (!AllRead(values, "JPK_FA")) return;
  CheckOutcome outcome;
  if (check) {
    // Index of the first fresh file that no stored file was paired with. It equals the size when
    // all were paired, and also when nothing was built.
    std::size_t unmatched = 0;
    while (unmatched < matched.size() && matched[unmatched]) ++unmatched;
    // The tests run from the most specific finding down. A failed rebuild is tested before
    // unpaired files, so that anything left in fresh by the failure is not reported as a stored
    // file that could not be read.
    if (!result.empty())
      outcome = {result, MB_ICONWARNING};
    else if (rebuildFailed)
      outcome = {"Nie udało się utworzyć aktualnego JPK_FA, więc nie można stwierdzić czy jest "
                 "aktualny",
                 MB_ICONWARNING};
    else if (unmatched < fresh.size())
      outcome = {"Nie udało się odczytać zarejestrowanego " + fresh[unmatched].prefix +
                     ", więc nie można stwierdzić czy dokument jest aktualny",
                 MB_ICONWARNING};
    else if (!comparedAny)
      // Nothing was compared: currency cannot be told.
      outcome = {"Nie udało się odczytać zarejestrowanego JPK_FA, więc nie można stwierdzić czy "
                 "jest aktualny",
                 MB_ICONWARNING};
    else
      outcome = {fresh.size() < 2 ? "Plik JPK_FA jest aktualny" : "Pliki JPK_FA są aktualne",
                 MB_ICONINFORMATION};
  }
  report.title = call.title;
  report.subtitle = fullName;
  report.showCounter = true;
  report.footnote = "Uwaga: w raporcie wyszczególniono tylko faktury, pominięto ich pozycje";
  ShowOrTell(report, rows, "JPK_FA", call.firmId, "Nie ma faktur", check, outcome);
}

// --- JPK_PKPIR -------------------------------------------------------------

void ViewStoredJpkPkpir(JpkViewerCall& call) {
  const bool check = AskCheck(call.offerCheck);
  WaitCursorScope wait;
  // Two reports are filled in the same pass: income takes the yearly figures and stocktakings,
  // book takes the ledger rows.
  ReportData income, book;
  income.AddColumn(" ", 41, kLeft, 0, 0);
  income.AddColumn("Wartość", 14, kRight, 0, 2);
  book.AddColumn("Lp.", 8, kRight, 0, 0);
  book.AddColumn("Data zdarzenia gosp.", 11, kLeft, 0, 0);
  book.AddColumn("Nr dowodu księg.", 13, kLeft, 0, 0);
  book.AddColumn("Nazwa kontrahenta", 25, kLeft, 0, 0);
  book.AddColumn("Adres kontrahenta", 20, kLeft, 0, 0);
  book.AddColumn("Opis zdarzenia", 20, kLeft, 0, 0);
  for (const char* t : {"Sprzedaż towarów i usług", "Pozostałe przychody", "Razem przychód",
                        "Zakup towarów handlowych", "Koszty uboczne zakupu", "Wynagrodzenia",
                        "Pozostałe wydatki", "Razem wydatki", "Kolumna wolna"})
    book.AddColumn(t, 10, kRight, 0, 2);
  book.AddColumn("Opis kosztów B+R", 20, kLeft, 0, 0);
  book.AddColumn("Koszty B+R", 10, kRight, 0, 2);
  book.AddColumn("Uwagi", 20, kLeft, 0, 0);

  int variant = -1, rows = 0;
  std::string currency, nip, fullName, result;
  bool anyTree = false, stocktakings = false;
  StoredValues values("JPK_PKPIR");
  // Builds the field name given to the collector, so that a value it cannot read is reported under
  // its element name: 16 with "B" gives "K_16B".
  const auto kName = [](int n, const char* suffix = "") {
    return "K_" + std::to_string(n) + suffix;
  };
  XmlElemRef tree;
  std::string fileName;
  while (call.source->Load(tree, fileName)) {
    if (!tree) continue;
    anyTree = true;
    int fileVariant = -1;
    // Keeps a file left out on purpose apart from one with an unrecognised header: the first is
    // not checked, the second is, and gives the "version not recognised" text.
    bool skipped = false;
    for (XmlElemRef c = tree.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "Naglowek") {
        const Header h = ReadHeader(c);
        if (h.variant == "2" && h.version == "1-0") fileVariant = 0;
        if (fileVariant < 0) {
          MsgBox(UnsupportedText("JPK_PKPIR", h));
          break;
        }
        if (variant < 0) {
          variant = fileVariant;
          currency = h.currency;
        } else if (fileVariant != variant) {
          MsgBox("Załącznik zostanie pominięty gdyż ma inny schemat");
          skipped = true;
          break;
        } else if (h.currency != currency) {
          MsgBox("JPK_PKPIR dla waluty " + h.currency + " nie zostanie uwzględniony w raporcie");
          skipped = true;
          break;
        }
      } else if (name == "Podmiot1") {
        ReadSubject(c, nip, fullName);
      } else if (name == "PKPIRInfo") {
        const std::pair<const char*, const char*> lines[] = {
            {"Wartość spisu z natury na początek roku", "P_1"},
            {"Wartość spisu z natury na koniec roku", "P_2"},
            {"Razem koszty uzyskania przychodu", "P_3"},
            {"Dochód osiągnięty w roku podatkowym", "P_4"}};
        for (const auto& [label, field] : lines) {
          income.AddRow();
          income.AddText(label);
          income.AddAmount(values.Amount(field, TextOf(c, field)));
        }
      } else if (name == "PKPIRSpis") {
        // The flag lives outside the file loop, so the heading appears once even when several
        // files hold stocktakings. The first AddRow leaves an empty row as a gap and the second
        // carries the heading.
        if (!stocktakings) {
          stocktakings = true;
          income.AddRow();
          income.AddRow();
          income.AddText("Spisy z natury sporządzone w ciągu roku podatkowego:");
        }
        income.AddRow();
        income.AddText("dnia " + FormatPackedDate(values.Date("P_5A", TextOf(c, "P_5A")), true));
        income.AddAmount(values.Amount("P_5B", TextOf(c, "P_5B")));
      } else if (name == "PKPIRWiersz") {
        // Field texts are indexed by their K_ number, with B-suffixed ones in second and all
        // others in first: K_7 goes to first[7], K_16A to first[16] and K_16B to second[16].
        // Numbers from 20 up are passed over, which keeps the index inside the arrays.
        std::array<std::string, 20> first, second;
        for (XmlElemRef k = c.FirstChild(); k; k = k.NextSibling()) {
          int number = 0;
          std::string rest;
          if (!SplitFieldName(k.GetName(), "K_", number, rest) || number < 0 || number >= 20)
            continue;
          (rest == "B" ? second : first)[static_cast<std::size_t>(number)] = k.GetText();
        }
        book.AddRow();
        book.AddInt(values.Integer(kName(1), first[1], 0, std::numeric_limits<int>::max()));
        book.AddText(FormatPackedDate(values.Date(kName(2), first[2]), true));
        for (int f = 3; f <= 6; ++f) book.AddText(first[static_cast<std::size_t>(f)]);
        // The nine fields K_7 to K_15 fill the nine amount columns in the order of their headings,
        // from sales to the free column.
        for (int f = 7; f <= 15; ++f)
          book.AddAmount(values.Amount(kName(f), first[static_cast<std::size_t>(f)]));
        // The description and the amount are shown when either is present. Both branches add two
        // cells, so the remarks from K_17 stay in the last column.
        if (!first[16].empty() || !second[16].empty()) {
          book.AddText(first[16]);
          book.AddAmount(values.Amount(kName(16, "B"), second[16]));
        } else {
          book.AddEmpty();
          book.AddEmpty();
        }
        book.AddText(first[17]);
        ++rows;
      }
    }
    if (check && !skipped) {
      // The variant is a constant 0, the only one the header test accepts; a file with another
      // header is stopped in CheckStored before the request is used.
      JpkRebuild request{call.firmId, call.firstDay, call.lastDay, 0, {}, 0};
      result = CheckStored("JPK_PKPIR", fileVariant >= 0, request, fileName, call.source->LastFile());
    }
  }
  if (!AllRead(values, "JPK_PKPIR")) return;
  CheckOutcome outcome;
  if (check) outcome = OutcomeOf("JPK_PKPIR", result, anyTree);
  income.title = call.title + " - dochód i spisy w roku podatkowym";
  income.subtitle = fullName;
  income.showCounter = true;
  // Shown first and whatever the number of ledger rows. The result of the check is attached only
  // to the ledger report or its message box.
  income.Show("PKPIR_INFO", false, call.firmId, 0);
  book.title = call.title;
  book.subtitle = fullName;
  book.showCounter = true;
  ShowOrTell(book, rows, "JPK_PKPIR", call.firmId, "Nie ma przychodów ani rozchodów", check,
             outcome);
}

// --- JPK_EWP ---------------------------------------------------------------

void ViewStoredJpkEwp(JpkViewerCall& call) {
  const bool check = AskCheck(call.offerCheck);
  WaitCursorScope wait;
  ReportData revenue, assets;
  revenue.AddColumn("Lp.", 8, kRight, 0, 0);
  revenue.AddColumn("Data wpisu", 11, kLeft, 0, 0);
  revenue.AddColumn("Data uzyskania przychodu", 11, kLeft, 0, 0);
  revenue.AddColumn("Nr dokumentu", 13, kLeft, 0, 0);
  assets.AddColumn("Lp.", 6, kRight, 0, 0);
  assets.AddColumn("Data nabycia", 11, kLeft, 0, 0);
  assets.AddColumn("Data przyjęcia", 11, kLeft, 0, 0);
  assets.AddColumn("Dokument nabycia", 20, kLeft, 0, 0);
  assets.AddColumn("Określenie", 30, kLeft, 0, 0);
  assets.AddColumn("KŚT", 9, kLeft, 0, 0);
  assets.AddColumn("Wartość pocz.", 10, kRight, 0, 2);
  assets.AddColumn("Stawka amort.", 10, kRight, 0, 2);
  assets.AddColumn("Data likwidacji", 11, kLeft, 0, 0);
  assets.AddColumn("Przyczyna likwid.", 30, kLeft, 0, 0);
  assets.AddColumn("Zbycie", 6, kLeft, 0, 0);
  // The amount columns and the last element of each variant; the schema
  // versions of the three variants.
  static const std::vector<const char*> kRates[] = {
      {"20%", "17%", "8,5%", "5,5%", "3,0%", "Ogółem", "10%"},
      {"17%", "15%", "12,5%", "10%", "8,5%", "5,5%", "3,0%", "Ogółem"},
      {"17%", "15%", "14%", "12,5%", "12%", "10%", "8,5%", "5,5%", "3,0%", "Ogółem"}};
  // Indexed by variant, like kRates. Variant texts 2 and 3 share schema 1-1, so only the variant
  // text tells them apart.
  static const char* const kVersions[] = {"1-0", "1-1", "1-1"};

  int variant = -1, revenueRows = 0, assetRows = 0;
  std::string currency, nip, fullName, result;
  bool checkedAny = false;
  StoredValues values("JPK_EWP");
  const auto field = [](const char* prefix, int n) { return prefix + std::to_string(n); };
  XmlElemRef tree;
  std::string fileName;
  while (call.source->Load(tree, fileName)) {
    if (!tree) continue;
    int fileVariant = -1;
    bool skipped = false, hasList = false;
    for (XmlElemRef c = tree.FirstChild(); c; c = c.NextSibling()) {
      const std::string name = c.GetName();
      if (name == "Naglowek") {
        const Header h = ReadHeader(c);
        for (int v = 0; v < 3; ++v)
          if (h.variant == std::to_string(v + 1) && h.version == kVersions[v]) fileVariant = v;
        if (fileVariant < 0) {
          MsgBox(UnsupportedText("JPK_EWP", h));
          break;
        }
        if (variant < 0) {
          variant = fileVariant;
          currency = h.currency;
          // The rate columns and the last column depend on the variant, so they are added at the
          // first recognised header, behind the four fixed columns and ahead of any row.
          for (const char* t : kRates[variant]) revenue.AddColumn(t, 10, kRight, 0, 2);
          if (variant == 0)
            revenue.AddColumn("Data otrzymania przychodu", 11, kLeft, 0, 0);
          else
            revenue.AddColumn("Uwagi", 15, kLeft, 0, 0);
        } else if (h.currency != currency) {
          MsgBox("JPK_EWP dla waluty " + h.currency + " nie zostanie uwzględniony w raporcie");
          skipped = true;
          break;
        }
      } else if (name == "Podmiot1") {
        ReadSubject(c, nip, fullName);
      } else if (name == "EWPWiersz" && fileVariant >= 0) {
        // The test on fileVariant shows that this file's header was accepted; variant is then set
        // too and is a valid index into kRates below.
        std::map<int, std::string> k;
        for (XmlElemRef e = c.FirstChild(); e; e = e.NextSibling()) {
          int number = 0;
          std::string rest;
          if (SplitFieldName(e.GetName(), "K_", number, rest) && rest.empty()) k[number] = e.GetText();
        }
        revenue.AddRow();
        revenue.AddInt(values.Integer("K_1", k[1], 0, std::numeric_limits<int>::max()));
        revenue.AddDate(values.Date("K_2", k[2]));
        revenue.AddDate(values.Date("K_3", k[3]));
        revenue.AddText(k[4]);
        // The number of headings decides how many fields are read from K_5 on, and the last column
        // follows them. Variant 0 has 7, so K_5 to K_11 and then the date K_12; variant 1 has 8,
        // up to K_12, with remarks in K_13; variant 2 has 10, up to K_14, with remarks in K_15.
        // Changing a list in kRates shifts these numbers.
        const int amounts = static_cast<int>(kRates[variant].size());
        for (int i = 0; i < amounts; ++i)
          revenue.AddAmount(values.Amount(field("K_", 5 + i), k[5 + i]));
        if (variant == 0)
          revenue.AddDate(values.Date("K_12", k[12]));
        else
          revenue.AddText(k[variant == 1 ? 13 : 15]);
        ++revenueRows;
      } else if (name == "Wykaz" && fileVariant >= 0) {
        hasList = true;
        std::map<int, std::string> kw;
        for (XmlElemRef e = c.FirstChild(); e; e = e.NextSibling()) {
          int number = 0;
          std::string rest;
          if (!SplitFieldName(e.GetName(), "KW_", number, rest)) continue;
          // The three parts of field 10 get keys of their own: KW_10A goes to 10, KW_10B to 11 and
          // KW_10C to 12. For "C" the sum is 10 + 2.
          if (number == 10 && (rest == "A" || rest == "B" || rest == "C"))
            kw[10 + (rest[0] - 'A')] = e.GetText();
          else if (rest.empty())
            kw[number] = e.GetText();
        }
        assets.AddRow();
        assets.AddInt(values.Integer("KW_1", kw[1], 0, std::numeric_limits<int>::max()));
        assets.AddDate(values.Date("KW_2", kw[2]));
        assets.AddDate(values.Date("KW_3", kw[3]));
        assets.AddText(kw[4]);
        assets.AddText(kw[5]);
        assets.AddText(kw[6]);
        assets.AddAmount(values.Amount("KW_7", kw[7]));
        assets.AddAmount(values.Amount("KW_8", kw[8]));
        // Both dates are read before the choice, so an unreadable one is noted by the collector
        // even if the other is shown.
        const PackedDate liquidated = values.Date("KW_10A", kw[10]),
                         sold = values.Date("KW_10C", kw[12]);
        // Liquidation comes first: its date and reason fill the two columns. Otherwise a sale puts
        // its date in the same date column, leaves the reason empty and ticks the last column. An
        // asset with neither date gets no further cells.
        if (liquidated != 0) {
          assets.AddDate(liquidated);
          assets.AddText(kw[11]);
        } else if (sold != 0) {
          assets.AddDate(sold);
          assets.AddEmpty();
          assets.AddCheck(true);
        }
        ++assetRows;
      }
    }
    if (check && !skipped) {
      checkedAny = true;
      // The last field is 1 only for variant 2 when this file held a Wykaz, and 255 otherwise.
      // Since hasList is known only after all children have been walked, the check has to stay
      // behind the inner loop.
      JpkRebuild request{call.firmId, call.firstDay, call.lastDay, variant, {},
                         variant == 2 && hasList ? 1 : 255};
      result = CheckStored("JPK_EWP", fileVariant >= 0, request, fileName, call.source->LastFile());
    }
  }
  // Guards both reports: a bad value in the asset list also keeps the revenue report from being
  // shown.
  if (!AllRead(values, "JPK_EWP")) return;
  revenue.title = call.title;
  revenue.subtitle = fullName;
  revenue.showCounter = true;
  // The revenue report is shown even without rows, while the asset list is shown only when it has
  // some.
  revenue.Show("JPK_EWP", false, call.firmId, 0);
  if (assetRows > 0) {
    assets.title = "Wykaz środków trwałych";
    assets.subtitle = fullName;
    assets.showCounter = true;
    assets.Show("Wykaz", false, call.firmId, 0);
  }
  (void)revenueRows;
  // Unlike the other viewers, the outcome is not attached to a report here; it comes in a message
  // box of its own after the Show calls.
  if (!check) return;
  const CheckOutcome outcome = OutcomeOf("JPK_EWP", result, checkedAny);
  MsgBox(outcome.text, MB_OK | outcome.icon);
}
