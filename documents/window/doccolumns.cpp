/*
 * Defines the columns of the document list and the text of each cell. DocColumnsOfKind picks an
 * ordered list by register kind and fills it from one table of definitions; DocCellText then
 * renders a document for one column, handing tick columns to DocCellCheck. The net and VAT cells
 * are not calculated while drawing: they come from the row state, and ComputeRowAmounts holds the
 * rules for such amounts. Blank text is the usual answer where a column does not apply to a
 * document.
 */
#include "documents/window/doccolumns.h"

#include "base/amount/amount.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/record/doccodes.h"

namespace doccolumns_impl {

struct Def {
  DocColumn column;
  unsigned id;
  const char* title;
  int width;
  bool right;
  bool check;
};

// The order here does not affect the display, which follows the lists per kind. The first entry is
// also the fallback of DefOf. BookMark and BookNumber share id 5 because they are two forms of one
// column, and a list shows one of them at a time. RowNet and VatNet share a title but have
// separate ids and different rules for their text.
constexpr Def kDefs[] = {
    {DocColumn::Day, 1, "Dn.", 12, true, false},
    {DocColumn::EntryDate, 2, "Data wpisu", 48, false, false},
    {DocColumn::BookMark, 5, "Ks", 24, false, true},
    {DocColumn::BookNumber, 5, "Ks", 24, true, false},
    {DocColumn::Number, 10, "Nr dow. księg.", 68, true, false},
    {DocColumn::Name, 11, "Nazwa kontrah.", 68, false, false},
    {DocColumn::Address, 12, "Adres kontrah.", 68, false, false},
    {DocColumn::EventKind, 13, "Rodz. zdarzenia", 96, false, false},
    {DocColumn::BookAmount, 14, "Kwota zapisu", 60, true, false},
    {DocColumn::LumpSumRate, 15, "Ryczałt", 32, true, false},
    {DocColumn::BookColumn, 16, "Kolumna księgi", 120, false, false},
    {DocColumn::Remarks, 17, "Uwagi", 68, false, false},
    {DocColumn::Nip, 19, "NIP kontrah.", 64, false, false},
    {DocColumn::RowNet, 20, "Netto", 44, true, false},
    {DocColumn::RowVat, 21, "VAT", 44, true, false},
    {DocColumn::PurchaseKind, 22, "Rodz. zakupu", 80, false, false},
    {DocColumn::FreeColumn, 23, "Kolumna wolna", 56, true, false},
    {DocColumn::OpenAmount, 24, "Nieuregulowane", 60, true, false},
    {DocColumn::PartnerId, 25, "Sarnet", 16, false, true},
    {DocColumn::Description, 41, "Opis zdarzenia", 96, false, false},
    {DocColumn::VatDate, 42, "Data VAT", 48, false, false},
    {DocColumn::Vehicle, 43, "Pojazd", 29, true, true},
    {DocColumn::VatNet, 44, "Netto", 60, true, false},
    {DocColumn::VatVat, 45, "VAT", 60, true, false},
    {DocColumn::VatDue, 46, "Należny VAT", 100, false, false},
    {DocColumn::IssueDate, 47, "Data wystaw.", 48, false, false},
    {DocColumn::ReceiptDate, 48, "Data wplywu", 48, false, false},
    {DocColumn::Type, 49, "Typ", 38, false, false},
    {DocColumn::Procedures, 50, "Procedury", 80, false, false},
    {DocColumn::Gtu, 51, "GTU", 44, false, false},
    {DocColumn::Currency, 52, "Waluta", 22, false, false},
    {DocColumn::Ksef, 53, "KSeF", 22, false, true},
    {DocColumn::Rs, 6, "RS", 16, false, true},
    {DocColumn::Rz, 7, "RZ", 16, false, true},
    {DocColumn::Rst, 8, "RŚT", 16, false, true},
    {DocColumn::Rzb, 9, "RZB", 16, false, true},
};

// A column missing from the table gets the definition of Day instead of an error, so a new
// DocColumn needs its entry in kDefs.
const Def& DefOf(DocColumn c) {
  for (const Def& d : kDefs)
    if (d.column == c) return d;
  return kDefs[0];
}

using C = DocColumn;
// "Ks" stands for the book column, whichever of its two classes it is.
const std::vector<C> kKind1 = {
    C::Day,    C::BookMark, C::Number,   C::LumpSumRate, C::BookAmount, C::Remarks,  C::Description,
    C::VatNet, C::VatVat,   C::Currency, C::VatDue,      C::Ksef,       C::PartnerId};
// The longest list: it has both the lump-sum rate and the VAT columns. It uses RowNet and RowVat,
// where the lists without a VAT register use VatNet and VatVat.
const std::vector<C> kKind2 = {
    C::Day,         C::VatDate, C::IssueDate,  C::ReceiptDate,  C::BookMark,   C::Rs,
    C::Rz,          C::Rst,     C::Rzb,        C::Number,       C::EventKind,  C::Description,
    C::LumpSumRate, C::RowNet,  C::RowVat,     C::BookAmount,   C::OpenAmount, C::Currency,
    C::Nip,         C::Name,    C::Address,    C::PurchaseKind, C::Vehicle,    C::VatDue,
    C::EntryDate,   C::Type,    C::Procedures, C::Gtu,          C::Ksef,       C::PartnerId};
// The one list with the book column's name and the free column, and the one that begins with the
// book mark instead of the day.
const std::vector<C> kKind3 = {
    C::BookMark, C::BookColumn, C::Day,         C::Number,     C::BookAmount, C::OpenAmount,
    C::Name,     C::Address,    C::Description, C::FreeColumn, C::Remarks,    C::VatNet,
    C::VatVat,   C::Currency,   C::VatDue,      C::Ksef,       C::PartnerId};
// Follows kKind2 without the rate and the entry date, and with the remarks before the type.
// DocColumnsOfKind also uses it for any kind it does not recognise.
const std::vector<C> kKind4 = {
    C::Day,    C::VatDate,    C::IssueDate,    C::ReceiptDate, C::BookMark,  C::Rs,
    C::Rz,     C::Rst,        C::Rzb,          C::Number,      C::EventKind, C::Description,
    C::RowNet, C::RowVat,     C::BookAmount,   C::OpenAmount,  C::Currency,  C::Nip,
    C::Name,   C::Address,    C::PurchaseKind, C::Vehicle,     C::VatDue,    C::Remarks,
    C::Type,   C::Procedures, C::Gtu,          C::Ksef,        C::PartnerId};

// Zero is left blank to keep the list readable. Use CellMoneyOrZero where a missing figure would
// break a formula such as "... * 50% = ...".
std::string CellMoney(CAmount a) {
  if (a.IsZero()) return {};
  return a.FormatEx(true, 2, true, false, true);
}
std::string CellMoneyOrZero(CAmount a) { return a.FormatEx(true, 2, true, false, true); }
std::string Date(PackedDate d) { return d ? FormatPackedDate(d) : std::string(); }

// RZB does not count here. ComputeRowAmounts and the RowNet, RowVat and PurchaseKind cells share
// this test, so they agree on which documents are purchases.
bool HasPurchaseNumbers(const DocRecord& r) { return r.RZ != 0 || r.RST != 0; }

// Adds the halved amount for vehicle modes above 1 when the caller asks for it: 230 is shown as
// 230 * 50% = 115. A zero amount stays blank, without a formula.
std::string WithHalf(CAmount amount, const DocRecord& r, bool note) {
  std::string text = CellMoney(amount);
  if (note && !amount.IsZero() && r.GetVehicleMode() > 1) {
    // Halves a copy, so the full amount is left as it was.
    CAmount half = amount;
    text += " * 50% = " + CellMoneyOrZero(half.HalveRounded());
  }
  return text;
}

// The wording depends on firstBound, which comes with the row state, and not on the document's own
// date. A bound before 1 July 2015 gives the short text for sales and purchases alike; from that
// day on, the document's flags choose the point of the article.
std::string VatAtKind(const DocRecord& r, PackedDate firstBound, bool sale) {
  const bool early = firstBound < MakePackedDate(2015, 7, 1);
  if (sale) {
    if (early) return "podatnikiem nabywca";
    return (r.docFlags & docflag::kBuyerLiableServices) ? "dostawa wg art.17 ust.1 pkt 8"
                                                        : "dostawa wg art.17 ust.1 pkt 7";
  }
  if (early) return "podatnikiem nabywca";
  return (r.docFlags & docflag::kArt17Point7or8) ? "podatnikiem nabywca wg art.17 ust.1 pkt 7 lub 8"
                                                 : "podatnikiem nabywca wg art.17 ust.1 pkt 5";
}

}  // namespace doccolumns_impl

using namespace doccolumns_impl;

std::vector<DocColumnDef> DocColumnsOfKind(int kind, bool showEntryNumbers) {
  const std::vector<C>* order = &kKind4;
  if (kind == regkind::kLumpSum) order = &kKind1;
  if (kind == regkind::kLumpSumVat) order = &kKind2;
  if (kind == regkind::kBook) order = &kKind3;
  // The comparison relies on the lump-sum kinds having the lowest numbers.
  const char* bookTitle = kind <= regkind::kLumpSumVat ? "Ew" : "Ks";
  std::vector<DocColumnDef> out;
  for (C c : *order) {
    // Changes the loop's copy, so the shared list keeps BookMark for the next call. The definition
    // is looked up afterwards and so belongs to the numbered form, which is text and not a tick.
    if (c == C::BookMark && showEntryNumbers) c = C::BookNumber;
    const Def& d = DefOf(c);
    DocColumnDef def{d.column, d.id, d.title, d.width, d.right, d.check};
    // The table's own title is "Ks", so both forms need the title of the register put in here.
    if (c == C::BookMark || c == C::BookNumber) def.title = bookTitle;
    out.push_back(def);
  }
  return out;
}

// Kind 3 gives "F3_2024_VX"; kinds outside 1 to 4 share "Dok".
std::string DocLayoutName(int kind) {
  if (kind < 1 || kind > 4) return "Dok";
  return "F" + std::to_string(kind) + "_2024_VX";
}

// Not the same test as inBook: this one decides the book mark and entry number, while the amount,
// rate and book column cells look at inBook.
bool CountsInBook(const DocRecord& r) { return r.IsCashPitAllowed(); }

// Without a VAT register, just documents that are in VAT and outside group 1 get amounts. With
// one, sales and buyer-liable supplies take the full net total, and purchases the taxed net total.
// Sales are tested first, so a document matching both tests counts as a sale. Anything else stays
// at zero, as both results are cleared at the start.
void ComputeRowAmounts(const DocRecord& r, int kind, CAmount& net, CAmount& vat) {
  net = vat = CAmount();
  if (kind == regkind::kLumpSum || kind == regkind::kBook) {
    if (r.inVat && r.group != 1) {
      net = r.TaxedNetTotal();
      vat = r.VatTotal();
    }
    return;
  }
  if (r.IsOrdinarySale() || r.IsBuyerLiableSupply()) {
    net = r.NetTotal();
    vat = r.VatTotal();
  } else if (HasPurchaseNumbers(r)) {
    net = r.TaxedNetTotal();
    vat = r.VatTotal();
  }
}

// Vouchers arrive here with the group and sub-kind from VoucherPostingOf: posting kind 5 gives 4
// and 2, shown as wages, and kind 0 gives 4 and 3, shown as other expenses. Group 5 has no text,
// which EventKindText relies on.
std::string BookColumnText(const DocRecord& r) {
  switch (r.group) {
    case 1:
      return r.subKind == 1   ? "Sprzedaż towarów i usług"
             : r.subKind == 2 ? "Pozostałe przychody"
                              : "";
    case 2:
      return "Zakup towarów handlowych";
    case 3:
      return "Koszty uboczne zakupu";
    case 4:
      return r.subKind == 1 || r.subKind == 3 ? "Pozostałe wydatki"
             : r.subKind == 2                 ? "Wynagrodzenie"
                                              : "";
    case 6:
      return "Koszty badawczo-rozwojowe";
    default:
      return {};
  }
}

std::string EventKindText(int kind, const DocRecord& r) {
  if (kind == regkind::kLumpSum || kind == regkind::kBook) return {};
  if (kind == regkind::kBookVat && r.inBook && !r.IsBuyerLiableSupply()) {
    std::string text = BookColumnText(r);
    // A group without a book column falls through to the general names: group 5 in the book is
    // still shown as "Środek trwały".
    if (!text.empty()) return text;
  }
  if (r.IsBuyerLiableSupply()) return "Dostawa - podatnikiem nabywca";
  switch (r.group) {
    case 1:
      return "Sprzedaż";
    case 2:
      return "Zakup";
    case 3:
      return "Koszty uboczne";
    case 4:
      return "Wydatek";
    case 5:
      return "Środek trwały";
    default:
      return {};
  }
}

// For group 1 just kind 3 has a text; for the other groups kinds 1 to 4 do. A document outside VAT
// is blank whatever its kind.
std::string VatDueText(const DocRecord& r, PackedDate firstBound) {
  if (!r.inVat) return {};
  if (r.group == 1) return r.vatDueKind == 3 ? VatAtKind(r, firstBound, true) : std::string();
  switch (r.vatDueKind) {
    case 1:
      return (r.vatFlags & vatflag::kTriangular)
                 ? "trójstronne, wewnątrzwspólnotowe nabycie towarów"
                 : "wewnątrzwspólnotowe nabycie towarów";
    case 2:
      return (r.vatFlags & vatflag::kArt28b) ? "import usług wg art.28b"
                                             : "import usług bez art.28b";
    case 3:
      return VatAtKind(r, firstBound, false);
    case 4:
      return "import towarów wg art.33a";
    default:
      return {};
  }
}

// Answers for the columns marked as ticks in kDefs; a new one needs a case here too, or its cells
// stay unticked.
bool DocCellCheck(DocColumn column, const DocRecord& r, const DocRowState&) {
  switch (column) {
    case C::BookMark:
      return CountsInBook(r);
    case C::PartnerId:
      return !r.xid.empty();
    case C::Vehicle:
      return r.GetVehicleMode() != 0;
    case C::Ksef:
      return !r.ref.empty();
    case C::Rs:
      return r.IsOrdinarySale();
    case C::Rz:
      return r.RZ != 0;
    case C::Rst:
      return r.RST != 0;
    case C::Rzb:
      return r.RZB != 0;
    default:
      return false;
  }
}

std::string DocCellText(DocColumn column, const DocRecord& r, const DocRowState& s) {
  const Def& def = DefOf(column);
  // Tick columns end here, so the switch below needs no cases for them.
  if (def.check) return DocCellCheck(column, r, s) ? "X" : "";
  switch (column) {
    case C::Day:
      return std::to_string(PackedDay(r.DocDate));
    case C::EntryDate:
      return r.inBook ? Date(r.entryDate) : std::string();
    case C::BookNumber:
      if (!CountsInBook(r)) return {};
      // An entry without a number yet still shows that it counts in the book.
      return s.entryNumber ? std::to_string(s.entryNumber) : std::string("X");
    case C::Number:
      return r.GetNumber();
    case C::Name:
      return r.GetContractorName();
    case C::Address:
      return r.GetContractorAddress();
    case C::EventKind:
      return EventKindText(s.registerKind, r);
    // For vehicle modes 2 to 4 the cell shows how the amount came about: a total of 1000 in mode 3
    // with a book amount of 750 reads 1000 * 75% = 750. The percentage is just a label; the result
    // is the stored book amount and is not calculated here.
    case C::BookAmount: {
      if (!r.inBook) return {};
      std::string text;
      const int mode = r.GetVehicleMode();
      if (mode != 0) {
        if (!r.totalAmount.IsZero()) text = CellMoneyOrZero(r.totalAmount) + " * ";
        if (mode == 2) text += "100% = ";
        if (mode == 3) text += "75% = ";
        if (mode == 4) text += "20% = ";
      }
      return text + CellMoneyOrZero(r.bookAmount);
    }
    case C::LumpSumRate:
      return r.inBook ? GetRateCodeText(PackedYear(r.DocDate), r.lumpSumRate) : std::string();
    case C::BookColumn:
      return r.inBook ? BookColumnText(r) : std::string();
    case C::Remarks:
      return r.remarks;
    case C::Nip:
      return r.GetContractorVatId();
    case C::RowNet:
    case C::RowVat: {
      // The same three tests as in ComputeRowAmounts for registers with VAT, so documents without
      // row amounts stay blank.
      if (!(r.IsOrdinarySale() || HasPurchaseNumbers(r) || r.IsBuyerLiableSupply())) return {};
      const bool net = column == C::RowNet;
      // The halved part of the net depends on netPercent in the row state; for VAT it is always
      // asked for. WithHalf still adds it just for vehicle modes above 1.
      return WithHalf(net ? s.net : s.vat, r, net ? s.netPercent : true);
    }
    case C::PurchaseKind:
      if (!HasPurchaseNumbers(r)) return {};
      return r.salesRelation == 1   ? "Sprzedaż opodat."
             : r.salesRelation == 3 ? "Sprz. opodat.+zw."
                                    : "";
    case C::FreeColumn:
      return CellMoney(r.freeColumnAmount);
    case C::OpenAmount:
      return CellMoney(r.open_amt);
    case C::Description:
      return r.description;
    case C::VatDate:
      return Date(r.DataVAT);
    case C::VatNet:
      return r.inVat ? CellMoney(s.net) : std::string();
    case C::VatVat:
      return r.inVat ? CellMoney(s.vat) : std::string();
    case C::VatDue:
      return VatDueText(r, s.firstBound);
    case C::IssueDate:
      return Date(r.InvDate);
    case C::ReceiptDate:
      if (r.group == 1) return {};
      // Without a receipt date the document's own date stands in. Group 1 has no receipt and is
      // blank.
      return Date(r.receiptDate ? r.receiptDate : r.DocDate);
    case C::Type:
      return r.group == 1 ? SalesDocTypeName(r.jpkDocType) : PurchaseDocTypeName(r.jpkDocType);
    case C::Procedures:
      return JoinStringList(ProcedureMarkNames(r.proc, r.group == 1));
    case C::Gtu: {
      if (r.group != 1 || !r.inVat || !r.GTU) return {};
      std::vector<std::string> list;
      GtuFlagsToList(r.GTU, list);
      return JoinStringList(list);
    }
    case C::Currency:
      // The home currency is left blank, so foreign documents stand out.
      return r.cy_code != "PLN" ? r.cy_code : std::string();
    default:
      return {};
  }
}
