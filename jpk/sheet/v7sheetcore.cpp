#include "jpk/sheet/v7sheetcore.h"

#include <cstdio>
#include <functional>

#include "base/amount/amountrange.h"
#include "base/app/apphelpers.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makepdfbyfrm.h"
#include "documents/record/doccodes.h"
#include "firms/firmrecord.h"
#include "firms/firmservices.h"
#include "firms/periods.h"
#include "firms/taxoffice.h"
#include "jpk/common/jpktempfile.h"
#include "jpk/send/saveandsend.h"
#include "jpk/sheet/v7register.h"
#include "shell/web/producedfiles.h"

namespace {

constexpr int kResults[] = {37, 38, 48, 51, 53, 62};

void StoreResults(V7Document& d, const V7Positions& p) {
  for (int n : kResults) d.declaration.P(n) = p[static_cast<std::size_t>(n)];
}

std::string Joined(const std::vector<std::string>& parts) { return JoinStringList(parts); }

std::vector<std::string> GtuList(std::uint32_t gtu) {
  std::vector<std::string> out;
  GtuFlagsToList(static_cast<std::int32_t>(gtu), out);
  return out;
}

int Right(ReportData& r, const char* title, int width) { return r.AddColumn(title, width, 1, 0, 2); }
int Left(ReportData& r, const char* title, int width) { return r.AddColumn(title, width, 0, 0, 0); }

}  // namespace

V7Positions V7PositionsOf(const V7Document& d) {
  V7Positions p{};
  for (int n = 0; n < 70; ++n) p[static_cast<std::size_t>(n)] = d.Position(n);
  return p;
}

void RecomputeV7(V7Document& d, bool withRefundTerm) {
  V7Positions p = V7PositionsOf(d);
  ComputeV7P37P38(p);
  if (withRefundTerm) d.declaration.refundTerm = DefaultV7RefundTerm(p, d.variant);
  ComputeV7P48(p);
  StoreResults(d, p);
}

void RecomputeV7After(V7Document& d, int position) {
  V7Positions p = V7PositionsOf(d);
  switch (position) {
    case 33:
    case 34:
    case 35:
    case 36:
      ComputeV7P37P38(p);
      d.declaration.refundTerm = DefaultV7RefundTerm(p, d.variant);
      ComputeV7P51(p);
      break;
    case 39:
    case 44:
    case 45:
      ComputeV7P48(p);
      break;
    case 49:
    case 50:
      ComputeV7P51(p);
      break;
    case 52:
      ComputeV7P53(p);
      break;
    case 54:
      ComputeV7P62(p);
      break;
    default:
      return;
  }
  StoreResults(d, p);
}

bool FindV7PreviousCarry(V7Document& d) {
  const V7PreviousPeriod prev = PreviousV7Period(d.year(), d.month(), d.quarterly());
  CAmount carry;
  const bool found = FindPreviousV7Carry(
      d.firmId(), d.year(), d.month(), d.quarterly(),
      [&](const std::string& xml, bool quarterly, CAmount& out) {
        V7Document previous(d.firmId(), prev.year, prev.month, quarterly);
        if (!previous.ReadStoredXml(quarterly, xml)) {
          // A carry that cannot be read counts as none, told.
          if (!previous.stored.AllRead())
            MsgBox(previous.stored.Message(), MB_OK | MB_ICONEXCLAMATION);
          return false;
        }
        if (!previous.partsLoaded[2]) return false;
        out = previous.declaration.P(62);
        return true;
      },
      carry);
  if (found) d.verifiedCarry = carry;
  return found;
}

V7TaxpayerData V7TaxpayerDataOf(const V7Taxpayer& t, const std::string& officeCode) {
  return {t.natural,  DigitsOnly(t.nip), t.firstName, t.surname,
          t.fullName, t.email,           t.phone,     officeCode};
}

bool CheckNewV7Period(std::int32_t firmId, int year, int month, bool& quarterly) {
  if (year * 12 + month - 1 <= 24248) {
    MsgBox("JPK_V7 nie składa się za miesiące przed październikiem 2020 r.");
    return false;
  }
  const int kind = GetVatPeriodKind(firmId, year, month);
  if (kind == 0 &&
      MsgBox(std::string("W danym miesiącu firma nie jest czynnym podatnikiem VAT.\nNależy raczej "
                         "sporządzić deklarację VAT-") +
                 (IsVatUeMonthInForce(firmId, year, month) ? "8" : "9M") +
                 ".\nCzy na pewno chcesz sporządzić deklarację VAT-7?",
             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  quarterly = kind == 2 || kind == 3;
  if (!MayCreateJpkV7(firmId, quarterly ? "JPK_V7K" : "JPK_V7M", PackedLastDayOfMonth(year, month)))
    return false;
  // What the file's taxpayer block needs from the firm's and its owner's
  // data, all of it told at once before the books are read, not one item at
  // a time here and at sending.
  V7Document d(firmId, year, month, quarterly);
  if (!d.ReadFirmTaxpayer()) return false;
  const V7Check taxpayer = CheckV7Taxpayer(V7TaxpayerDataOf(d.booksTaxpayer, d.taxOfficeCode));
  if (!taxpayer.ok()) MsgBox(taxpayer.message);
  return taxpayer.ok();
}

bool PrepareNewV7(V7Document& d) {
  d.isNew = true;
  d.rebuilt = true;
  d.variant = d.PeriodVariant();
  d.partsLoaded = {true, true, d.HasDeclaration(), true};
  if (d.HasDeclaration()) {
    if (!FindV7PreviousCarry(d)) {
      if (MsgBox("Brak poprzedniej deklaracji.\nPrzyjąć zerowe przeniesienie i kontynuować?",
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
      d.verifiedCarry = CAmount::FromRaw(0);
    }
    d.declaration.P(39) = d.verifiedCarry;
  }
  if (!d.BuildFromBooks(true)) return false;
  d.fileTaxpayer = d.booksTaxpayer;
  d.fileSums.Assign(d.booksSums);
  d.MarkMarginProcedures();
  RecomputeV7(d, true);
  d.TakeSnapshot();
  return true;
}

bool LoadStoredV7(V7Document& d, std::int32_t rowId, PackedDate periodEnd) {
  const std::string symbol = V7Symbol(d);
  bool unreadable = false;
  std::string unreadValues;
  const V7StoredChain chain = ReadStoredV7Chain(
      d.firmId(), rowId, symbol, periodEnd, [&](const std::string& xml, bool& complete) {
        if (!d.ReadStoredXml(d.quarterly(), xml)) {
          unreadable = true;
          unreadValues = d.stored.Message("");
          return false;
        }
        complete = d.partsLoaded[3] && (!d.HasDeclaration() || d.partsLoaded[2]);
        return true;
      });
  if (!chain.found) {
    MsgBox("Nie znaleziono JPK");
    return false;
  }
  if (unreadable)
    MsgBox("Nie udało się wczytać pliku " + symbol + unreadValues, MB_OK | MB_ICONWARNING);
  if (!chain.ok) return false;
  if (chain.merged > 1 &&
      MsgBox("Zostanie przedstawiony " + symbol +
                 " uzupełniony danymi za ten okres złożonymi wcześniej",
             MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return false;
  if (chain.newerFilings > 0)
    d.readOnlyReason =
        "Ta operacja jest możliwa tylko dla ostatnio złożonego " + symbol + " za dany okres";
  d.TakeSnapshot();
  return true;
}

bool PrepareStoredV7(V7Document& d) {
  if (d.HasDeclaration() && !FindV7PreviousCarry(d)) {
    MsgBox("Brak poprzedniej deklaracji. Nie można zweryfikować przeniesienia.",
           MB_OK | MB_ICONWARNING);
    d.verifiedCarry = d.declaration.P(39);
  }
  if (!d.BuildFromBooks(false)) return false;
  d.UpdateStaleTaxpayer();
  TaxOfficeRecord office;
  if (!d.taxOfficeCode.empty() && FindTaxOfficeByCode(office, d.taxOfficeCode))
    d.taxOfficeName = office.name;
  if (d.HasDeclaration()) d.UpdateStaleDeclaration();
  d.UpdateStaleSales();
  d.UpdateStalePurchases();
  const bool nipDiffers = DigitsOnly(d.fileTaxpayer.nip) != DigitsOnly(d.booksTaxpayer.nip);
  d.staleText = V7StaleText(d.staleTaxpayer, nipDiffers,
                            d.HasDeclaration() &&
                                (d.staleDeclaration || d.declaration.P(39) != d.verifiedCarry),
                            d.staleSales, d.stalePurchases);
  return true;
}

std::string V7Symbol(const V7Document& d) { return d.quarterly() ? "JPK_V7K" : "JPK_V7M"; }

std::string V7FormName(const V7Document& d) {
  return V7VariantOf(d.variant < 0 ? d.PeriodVariant() : d.variant).shortName[d.quarterly() ? 1 : 0];
}

bool SendV7(V7Document& d, const std::string& nameLine) {
  const std::string symbol = V7Symbol(d);
  JpkTempFile file;
  if (!file.Create(symbol, "xml")) {
    MsgBox("Nie udało się utworzyć pliku tymczasowego JPK", MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!d.WriteXml(file) || !file.Close()) return false;
  const V7Variant& v = V7VariantOf(d.variant);
  JpkHandOver h;
  h.firmId = d.firmId();
  h.nip = DigitsOnly(d.fileTaxpayer.nip);
  h.displayName = nameLine;
  h.symbol = symbol;
  h.systemCode = v.systemCode[d.quarterly() ? 1 : 0];
  h.schemaVersion = v.schemaVersion;
  h.files = {{symbol, "", file.path()}};
  h.firstDay = MakePackedDate(d.year(), d.month(), 1);
  h.lastDay = PackedLastDayOfMonth(d.year(), d.month());
  h.formCode = "JPK_VAT";
  const JpkHandOverResult result = SaveAndSendJpk(h);
  if (!result.ref.empty()) d.referenceNumber = result.ref;
  return result.Done();
}

V7RowStore::List V7ShownSales(const V7Document& d) {
  return d.rebuilt ? V7RowStore::kBooksSales : V7RowStore::kFileSales;
}

V7RowStore::List V7ShownPurchases(const V7Document& d) {
  return d.rebuilt ? V7RowStore::kBooksPurchases : V7RowStore::kFilePurchases;
}

std::string V7SalesMarks(const SprzedazRow& row) {
  std::vector<std::string> marks;
  if (row.docType) marks.push_back(SalesDocTypeName(row.docType));
  for (const std::string& n : GtuList(row.gtu)) marks.push_back("GTU_" + n);
  for (const std::string& m : ProcedureMarkNames(static_cast<std::int32_t>(row.marks), true))
    marks.push_back(m);
  return Joined(marks);
}

std::string V7PurchaseMarks(const ZakupRow& row) {
  std::vector<std::string> marks;
  if (row.docType) marks.push_back(PurchaseDocTypeName(row.docType));
  if (row.marks & v7mark::kMPP) marks.push_back("MPP");
  if (row.marks & v7mark::kIMP) marks.push_back("IMP");
  return Joined(marks);
}

std::string V7SalesProcedures(const SprzedazRow& row) {
  return Joined(ProcedureMarkNames(static_cast<std::int32_t>(row.marks), true));
}

std::string V7PurchaseProcedures(const ZakupRow& row) {
  return Joined(ProcedureMarkNames(static_cast<std::int32_t>(row.marks), false));
}

std::string V7GtuNumbers(const SprzedazRow& row) { return Joined(GtuList(row.gtu)); }

namespace {

template <class Row>
std::string KsefText(const Row& row) {
  return row.ksefNumber.empty() ? V7KsefMarkName(row.ksefMark) : row.ksefNumber;
}

}  // namespace

std::string V7KsefText(const SprzedazRow& row) { return KsefText(row); }
std::string V7KsefText(const ZakupRow& row) { return KsefText(row); }

std::string V7CorrectionText(const SprzedazRow& row) {
  switch (row.correctionKind) {
    case 1:
      return "Korekta wg art.89a\ntermin płatności: " + FormatPackedDate(row.correctionDate);
    case 2:
      return "Korekta wg art.89a\ndata zapłaty: " + FormatPackedDate(row.correctionDate);
    case 3:
      return "Korekta wg art.89a";
  }
  return {};
}

namespace {

// What the two register printouts differ in: the titles of the party and date columns.
struct RegisterTitles {
  const char* title;
  const char* empty;
  const char* nip;
  const char* name;
  const char* firstDate;
  const char* secondDate;
  const char* reportId;
};

// The columns a register row differs in: its two dates and its net amount.
struct RegisterCells {
  PackedDate first;
  PackedDate second;
  CAmount net;
};

bool ForEachRow(const V7RowStore& s, V7RowStore::List l, const std::function<bool(const SprzedazRow&)>& fn) {
  return s.ForEachSales(l, fn);
}
bool ForEachRow(const V7RowStore& s, V7RowStore::List l, const std::function<bool(const ZakupRow&)>& fn) {
  return s.ForEachPurchases(l, fn);
}
std::string Marks(const SprzedazRow& row) { return V7SalesMarks(row); }
std::string Marks(const ZakupRow& row) { return V7PurchaseMarks(row); }

template <class Row>
void PrintV7Register(const V7Document& d, V7RowStore::List list, const RegisterTitles& t,
                     RegisterCells (*cells)(const Row&)) {
  if (d.rows().Count(list) == 0) {
    MsgBox(t.empty, MB_OK | MB_ICONINFORMATION);
    return;
  }
  ReportData r;
  r.title = t.title;
  r.subtitle = d.BuildTaxpayerText();
  r.AddColumn("Lp.", 5, 1, 0, 0);
  Left(r, t.nip, 15);
  Left(r, t.name, 30);
  Left(r, "Nr dokumentu", 18);
  Left(r, t.firstDate, 12);
  Left(r, t.secondDate, 12);
  Right(r, "Netto", 12);
  Right(r, "VAT", 12);
  Right(r, "VAT marża", 12);
  Left(r, "Oznaczenia", 30);
  const bool ksef = V7HasKsefReference(d.variant);
  if (ksef) Left(r, "Nr KSeF / oznaczenie", 36);
  int lp = 0;
  ForEachRow(d.rows(), list, std::function<bool(const Row&)>([&](const Row& row) {
               const RegisterCells c = cells(row);
               r.AddRow();
               r.AddInt(++lp);
               r.AddText(row.number);
               r.AddText(row.name);
               r.AddText(row.document);
               r.AddDate(c.first);
               r.AddDate(c.second);
               r.AddAmount(c.net);
               r.AddAmount(row.Tax());
               if (row.margin)
                 r.AddAmount(row.marginAmount);
               else
                 r.AddEmpty();
               r.AddText(Marks(row));
               if (ksef) r.AddText(V7KsefText(row));
               return true;
             }));
  r.Show(t.reportId, false, d.firmId(), 0);
}

}  // namespace

void PrintV7SalesRegister(const V7Document& d) {
  static const RegisterTitles kTitles{"Ewidencja sprzedaży", "Ewidencja sprzedaży jest pusta - nie ma czego drukować",
                                      "NIP nabywcy",         "Nazwa nabywcy",
                                      "Data wystawienia",    "Data sprzedaży",
                                      "V7S"};
  PrintV7Register<SprzedazRow>(d, V7ShownSales(d), kTitles, [](const SprzedazRow& row) {
    CAmount net = CAmount::FromRaw(0);
    for (int k : {10, 11, 13, 15, 17, 19, 21, 22, 23, 25, 27, 29, 31}) net = net + row.K(k);
    return RegisterCells{row.issueDate, row.saleDate, net};
  });
}

void PrintV7PurchaseRegister(const V7Document& d) {
  static const RegisterTitles kTitles{"Ewidencja zakupów", "Ewidencja zakupów jest pusta - nie ma czego drukować",
                                      "NIP sprzedawcy",    "Nazwa sprzedawcy",
                                      "Data zakupu",       "Data wpływu",
                                      "V7Z"};
  PrintV7Register<ZakupRow>(d, V7ShownPurchases(d), kTitles, [](const ZakupRow& row) {
    return RegisterCells{row.purchaseDate, row.receiptDate, row.K(40) + row.K(42)};
  });
}

void PrintV7DeclarationForm(const V7Document& d, const std::string& officeName) {
  V7FormData data;
  data.p = V7PositionsOf(d);
  data.variant = d.variant;
  data.quarterly = d.quarterly();
  data.year = d.year();
  data.month = d.month();
  data.nip = d.fileTaxpayer.nip;
  data.officeName = officeName;
  data.taxpayerText = d.BuildTaxpayerText();
  data.phone = d.fileTaxpayer.phone;
  data.email = d.fileTaxpayer.email;
  data.correction = d.correction;
  data.natural = d.fileTaxpayer.natural;
  data.refundTerm = d.declaration.refundTerm;
  data.p63 = d.declaration.p63;
  data.p64 = d.declaration.p64;
  data.p65 = d.declaration.p65;
  data.p66 = d.declaration.p66;
  data.p660 = d.declaration.p660;
  data.p67 = d.declaration.p67;
  data.p61 = d.declaration.p61;
  data.ordzu = d.declaration.ordzu;
  const std::string form = V7FormFile(data.variant, data.quarterly);
  const std::string password = GetFirmPdfPassword(d.firmId());
  CMakePdfByFrm out(form, GetLoggedUserName(), password, password, form);
  if (!out.Open("")) return;
  const std::string title = V7FormTitle(data, FormatMonthYear(data.year, data.month));
  const PrintoutNet net;
  FillV7Form(out, data);
  if (!net.Whole(title)) return;
  out.Make();
  RegisterMakerOutput(0, d.firmId(), out, title);
}
