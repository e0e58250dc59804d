/*
 * Works out which months a document covers, looks up declaration positions, compares the file's
 * copies with the books' and copies the books' values over on request. The stale flags are plain
 * stored results: they change only when their update methods run, so a take-over or a new build
 * needs those run again afterwards. Amounts entered in the declaration are also mirrored as one
 * extra row at the end of a books' list, and a flag per list remembers whether that row is there.
 */
#include "jpk/v7/v7document.h"

#include "base/dates/packeddate.h"

namespace {

// None of these is a register sum, so their amounts live in the declaration; each must stay below
// 70, the size of its array, because P(n) does not check the index.
constexpr int kEntryPositions[] = {33, 34, 35, 36, 39, 44, 45, 49, 50, 52, 54, 60};

}  // namespace

bool IsV7EntryPosition(int number) {
  for (int n : kEntryPositions)
    if (n == number) return true;
  return false;
}

V7Document::V7Document(std::int32_t firmId, int year, int month, bool quarterly)
    : firmId_(firmId),
      year_(year),
      month_(month),
      quarterly_(quarterly),
      rows_(std::make_unique<V7RowStore>()) {}

V7Document::~V7Document() = default;

int V7Document::FirstMonthOfPeriod() const {
  // Integer division groups the months by quarter: month 5 gives (5 + 2) / 3 = 2, so the quarter
  // runs from 2 * 3 - 2 = 4 to 6.
  return quarterly_ ? ((month_ + 2) / 3) * 3 - 2 : month_;
}

int V7Document::LastMonthOfPeriod() const { return quarterly_ ? ((month_ + 2) / 3) * 3 : month_; }

bool V7Document::HasDeclaration() const { return !quarterly_ || month_ % 3 == 0; }

CAmount V7Document::Position(int number) const {
  // Sum positions are tried first, since the declaration's array has slots for their numbers too
  // but does not hold their amounts. A number outside 0 to 69 gives zero.
  if (V7RegSums::IndexOf(number) >= 0) return fileSums.P(number);
  if (number < 0 || number >= 70) return CAmount();
  return declaration.P(number);
}

bool V7Document::IsDeclarationEdited() const {
  const V7Declaration& d = declaration;
  const V7Declaration& s = snapshot;
  // Register sums are not compared, yet TakeBooksSums can still make the declaration count as
  // edited, because it also sets P_39, an entry position.
  for (int n : kEntryPositions)
    if (d.P(n) != s.P(n)) return true;
  if (d.p63 != s.p63 || d.p64 != s.p64 || d.p65 != s.p65 || d.p66 != s.p66 ||
      d.p660 != s.p660 || d.p67 != s.p67)
    return true;
  if (d.P(54) > CAmount() && d.refundTerm != s.refundTerm) return true;
  if (d.P(60) > CAmount() && d.p61 != s.p61) return true;
  return d.ordzu != s.ordzu;
}

void V7Document::UpdateStaleTaxpayer() {
  // The NIP is left out of the comparison because TakeBooksTaxpayer keeps the file's own;
  // comparing it could leave the flag set after a take-over.
  const V7Taxpayer& f = fileTaxpayer;
  const V7Taxpayer& b = booksTaxpayer;
  bool stale = f.natural != b.natural;
  if (!stale) {
    if (f.natural)
      stale = f.firstName != b.firstName || f.surname != b.surname || f.birthDate != b.birthDate;
    else
      stale = f.fullName != b.fullName;
  }
  staleTaxpayer = stale || f.email != b.email || f.phone != b.phone;
}

void V7Document::UpdateStaleDeclaration() { staleDeclaration = !(fileSums == booksSums); }

void V7Document::UpdateStaleSales() {
  const V7RowStore& r = *rows_;
  // The row by row comparison comes last and runs only when counts and control sums agree. The
  // file's control sum may be the one stated in the stored XML, set by ReadStoredXml.
  staleSales = r.Count(V7RowStore::kBooksSales) != r.Count(V7RowStore::kFileSales) ||
               r.ControlSum(V7RowStore::kBooksSales) != r.ControlSum(V7RowStore::kFileSales) ||
               !r.SameRows(V7RowStore::kBooksSales, V7RowStore::kFileSales);
}

void V7Document::UpdateStalePurchases() {
  const V7RowStore& r = *rows_;
  stalePurchases =
      r.Count(V7RowStore::kBooksPurchases) != r.Count(V7RowStore::kFilePurchases) ||
      r.ControlSum(V7RowStore::kBooksPurchases) != r.ControlSum(V7RowStore::kFilePurchases) ||
      !r.SameRows(V7RowStore::kBooksPurchases, V7RowStore::kFilePurchases);
}

void V7Document::TakeBooksTaxpayer() {
  const std::string nip = fileTaxpayer.nip;
  fileTaxpayer = booksTaxpayer;
  fileTaxpayer.nip = nip;
}

void V7Document::TakeBooksSums() {
  fileSums.Assign(booksSums);
  declaration.P(39) = verifiedCarry;
}

// The books' rows are what the writer writes; the sheet shows them once the
// file is rebuilt, so the take-over only marks the page modified there.
void V7Document::TakeBooksSales() {}
void V7Document::TakeBooksPurchases() {}

std::string V7Document::BuildTaxpayerText() const {
  const V7Taxpayer& t = fileTaxpayer;
  if (t.natural) return t.surname + " " + t.firstName + ", " + FormatPackedDate(t.birthDate);
  return t.fullName;
}

void V7Document::UpdateExtraSalesRow() {
  V7RowStore& r = *rows_;
  const auto list = V7RowStore::kBooksSales;
  const bool any = !declaration.P(33).IsZero() || !declaration.P(34).IsZero() ||
                   !declaration.P(35).IsZero() || !declaration.P(36).IsZero();
  if (!any) {
    // While the flag is set, the extra row must be the last of the list; a row appended behind it
    // would be removed or replaced in its place.
    if (extraSalesRow) r.RemoveLast(list);
    extraSalesRow = false;
    return;
  }
  SprzedazRow row;
  row.docType = 2;
  if (V7HasKsefReference(PeriodVariant())) row.ksefMark = v7ksef::kDI;
  row.issueDate = PackedLastDayOfMonth(year_, month_);
  // K and P numbers coincide here. With P_33 = 100 and P_36 = 30 the row's tax is 100 - 30 = 70,
  // and being no "FP" it counts in full in the control tax.
  for (int n = 33; n <= 36; ++n) row.K(n) = declaration.P(n);
  if (extraSalesRow)
    r.Replace(list, r.Count(list) - 1, row);
  else
    r.Append(list, row);
  extraSalesRow = true;
}

void V7Document::UpdateExtraPurchaseRow() {
  V7RowStore& r = *rows_;
  const auto list = V7RowStore::kBooksPurchases;
  const bool any = !declaration.P(44).IsZero() || !declaration.P(45).IsZero();
  if (!any) {
    if (extraPurchaseRow) r.RemoveLast(list);
    extraPurchaseRow = false;
    return;
  }
  ZakupRow row;
  row.docType = 2;
  if (V7HasKsefReference(PeriodVariant())) row.ksefMark = v7ksef::kDI;
  row.purchaseDate = PackedLastDayOfMonth(year_, month_);
  row.K(44) = declaration.P(44);
  row.K(45) = declaration.P(45);
  if (extraPurchaseRow)
    r.Replace(list, r.Count(list) - 1, row);
  else
    r.Append(list, row);
  extraPurchaseRow = true;
}

void V7Document::MarkMarginProcedures() {
  rows_->ForEachSales(V7RowStore::kBooksSales, [this](const SprzedazRow& row) {
    if (row.marks & v7mark::kMR_T) declaration.p63 = true;
    if (row.marks & v7mark::kMR_UZ) declaration.p64 = true;
    // The result turns false once both marks are set, when further rows can add nothing. Marks are
    // only ever set here, so one already true stays true without a matching row.
    return !(declaration.p63 && declaration.p64);
  });
}
