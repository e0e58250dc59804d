/*
 * Ties a document's posting command to the posting fields it sets, the menus that offer it and the
 * dialog controls it needs. An id picked from the register's menu is looked up in one table;
 * ApplyPostingKindFields copies that row into PostingState and ShowFlags, and DerivePostingCommand
 * goes back from stored fields to an id. The later helpers settle dates, VAT deduction and vehicle
 * fields in EntryData, in place. ComputeVisibility changes nothing and reads their results, so it
 * belongs after RefreshVatChecks and ApplyGrossToBookRule.
 */
#include "documents/entry/postingkinds.h"

#include "documents/record/docrecord.h"

namespace postingkinds_impl {

// A row of the table of kinds.
struct Kind {
  int id;
  const char* caption;       // every register kind
  const char* captionOther;  // lump-sum kinds (odd: "odd kinds"), or null
  bool otherForOdd;          // captionOther is for the odd kinds, not the lump-sum ones
  // Both toBook and toVat may be false: 33021 goes to neither and is recognised by its vatDueTitle
  // of 6.
  bool toBook;
  bool toVat;
  int group;
  int subKind;
  int vatDueTitle;  // -1 unchanged; -2 "5 in odd kinds, else 0"
  int saleManner;   // -1 unchanged
  // Clears art17Point. It is set in the rows of groups 2 to 6, while the group 1 rows leave the
  // point as it was.
  bool art17Zero;
  bool deduction;
  bool structure;
  bool bookGross;  // in register kind 4 only
  bool vehicle;
};

// Ids must be unique, since the first match wins; the order of rows is otherwise free. A new row
// also needs a branch in DerivePostingCommand, or a stored document will not map back to it, and
// an entry in the menus that offer it.
constexpr Kind kKinds[] = {
    {33000, "Zapis: sprzedaż towarów i usług", "Zapis do ewidencji i rejestru VAT", false, true,
     true, 1, 1, 0, 2, false, false, false, false, false},
    {33001, "Zapis: pozostałe przychody", nullptr, false, true, true, 1, 2, 0, -1, false, false,
     false, false, false},
    {33002, "Zapis: zakup towarów handlowych", "Zakup towarów handlowych i należny VAT", true, true,
     true, 2, 1, -2, -1, true, true, true, true, false},
    {33003, "Zapis: koszty uboczne zakupu", "Koszty uboczne zakupu i należny VAT", true, true, true,
     3, 1, -2, -1, true, true, false, true, false},
    {33005, "Zapis: pozostałe wydatki", "Pozostałe wydatki i należny VAT", true, true, true, 4, 3,
     -2, -1, true, true, false, true, false},
    {33006, "Zapis tylko do księgi: sprzedaż towarów i usług", "Zapis tylko do ewidencji", false,
     true, false, 1, 1, 0, 2, false, false, false, false, false},
    {33007, "Zapis tylko do księgi: pozostałe przychody", nullptr, false, true, false, 1, 2, 0, -1,
     false, false, false, false, false},
    {33008, "Zapis tylko do księgi: zakup towarów handlowych", nullptr, false, true, false, 2, 1,
     -1, -1, true, false, false, false, false},
    {33010, "Zapis tylko do księgi: koszty uboczne zakupu", nullptr, false, true, false, 3, 1, -1,
     -1, true, false, false, false, false},
    {33012, "Zapis tylko do księgi: pozostałe wydatki", nullptr, false, true, false, 4, 3, -1, -1,
     true, false, false, false, true},
    {33013, "Zapis tylko do rejestru VAT: dostawa", nullptr, false, false, true, 1, 1, 0, -1, false,
     false, false, false, false},
    {33014, "Zapis tylko do rejestru VAT: nabycie towarów", nullptr, false, false, true, 2, 1, -1,
     -1, true, true, true, true, false},
    {33015, "Zapis tylko do rejestru VAT: inne nabycie", "Należny VAT", true, false, true, 4, 3, -2,
     -1, true, true, false, true, false},
    {33016, "Zapis: utarg", nullptr, false, true, false, 1, 1, 0, 1, false, false, false, false,
     false},
    {33017, "Zapis tylko do księgi: wynagrodzenie", nullptr, false, true, false, 4, 2, -1, -1, true,
     false, false, false, false},
    {33018, "Zapis tylko do rejestru VAT: środek trwały", nullptr, false, false, true, 5, 1, -1, -1,
     true, true, false, false, false},
    {33019, "Zapis tylko do księgi: koszty badawczo-rozwojowe", nullptr, false, true, false, 6, 1,
     -1, -1, true, false, false, false, true},
    {33020, "Zapis: koszty badawczo-rozwojowe", "Koszty badawczo-rozwojowe i należny VAT", true,
     true, true, 6, 1, -2, -1, true, true, false, true, false},
    {33021, "Dostawa, dla której podatnikiem jest nabywca (tylko do rozliczenia należnego VAT)",
     nullptr, false, false, false, 1, 1, 6, 2, false, false, false, false, false},
    {33022, "Dostawa, dla której podatnikiem jest nabywca", nullptr, false, true, false, 1, 1, 6, 2,
     false, false, false, false, false},
};

// The pointer refers to the static table, so it stays valid and must not be freed; null means the
// id is no posting command.
const Kind* FindKind(int id) {
  for (const Kind& k : kKinds)
    if (k.id == id) return &k;
  return nullptr;
}

using Item = PostingMenuItem;

Item Cmd(int id, const char* text) { return Item{id, text, {}}; }
// Separators and submenus both carry id 0, which has no row in the table, so IsPostingCommand
// rejects it. A submenu differs by having a text and children.
Item Sep() { return Item{}; }
Item Pop(const char* text, std::vector<Item> children) {
  return Item{0, text, std::move(children)};
}

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// 33017 and 33018 appear both in a submenu and at the top level, so a search by id can meet them
// twice.
const std::vector<Item>& Menu107() {
  static const std::vector<Item> items = {
      Pop("Do księgi &i rejestru VAT",
          {Cmd(33000, "&Sprzedaż towarów i usług"), Cmd(33001, "Pozostałe &przychody"),
           Cmd(33002, "&Zakup towarów handlowych"), Cmd(33003, "&Koszty uboczne zakupu"),
           Cmd(33005, "Pozostałe &wydatki"), Cmd(33020, "Koszty &badawczo-rozwojowe")}),
      Pop("Tylko do &księgi",
          {Cmd(33006, "&Sprzedaż towarów i usług"), Cmd(33007, "Pozostałe &przychody"),
           Cmd(33008, "&Zakup towarów handlowych"), Cmd(33010, "&Koszty uboczne zakupu"),
           Cmd(33017, "Wy&nagrodzenie"), Cmd(33012, "Pozostałe &wydatki"),
           Cmd(33019, "Koszty &badawczo-rozwojowe")}),
      Pop("Tylko do rejestru &VAT", {Cmd(33013, "&Dostawa"), Cmd(33014, "&Nabycie towarów"),
                                     Cmd(33015, "&Inne nabycie"), Cmd(33018, "Środek &trwały")}),
      Sep(),
      Cmd(33016, "&Utarg"),
      Cmd(33017, "Wy&nagrodzenie"),
      Cmd(33018, "Środek &trwały"),
      Pop("&Dostawa - podatnikiem nabywca",
          {Cmd(33022, "do księgi &i do rozliczenia należnego VAT"),
           Cmd(33021, "tylko do rozliczenia należnego &VAT")}),
  };
  return items;
}

const std::vector<Item>& Menu706() {
  static const std::vector<Item> items = {Cmd(33006, "Zapis do ewidencji &przychodów"),
                                          Cmd(33015, "Należny &VAT")};
  return items;
}

const std::vector<Item>& Menu707() {
  static const std::vector<Item> items = {
      Cmd(33000, "Do ewidencji &i rejestru VAT"),
      Cmd(33006, "Tylko do &ewidencji"),
      Pop("Tylko do rejestru &VAT", {Cmd(33013, "&Dostawa"), Cmd(33014, "&Nabycie towarów"),
                                     Cmd(33015, "&Inne nabycie"), Cmd(33018, "Środek &trwały")}),
      Sep(),
      Cmd(33016, "&Utarg"),
      Cmd(33018, "Środek &trwały"),
      Pop("&Dostawa - podatnikiem nabywca",
          {Cmd(33022, "do ewidencji &i do rozliczenia należnego VAT"),
           Cmd(33021, "tylko do rozliczenia należnego &VAT")}),
  };
  return items;
}

const std::vector<Item>& Menu708() {
  static const std::vector<Item> items = {
      Cmd(33006, "&Sprzedaż towarów i usług"),
      Cmd(33007, "Pozostałe &przychody"),
      Cmd(33008, "&Zakup towarów handlowych"),
      Cmd(33010, "&Koszty uboczne zakupu"),
      Cmd(33017, "Wy&nagrodzenie"),
      Cmd(33012, "Pozostałe &wydatki"),
      Cmd(33019, "Koszty &badawczo-rozwojowe"),
      Sep(),
      Pop("Do księgi &i należny VAT",
          {Cmd(33002, "&Zakup towarów handlowych"), Cmd(33003, "&Koszty uboczne zakupu"),
           Cmd(33005, "Pozostałe &wydatki"), Cmd(33020, "Koszty &badawczo-rozwojowe")}),
      Cmd(33015, "Tylko należny &VAT"),
  };
  return items;
}

// True when a row that counts for deduction has a net or VAT amount. The exempt and not-subject
// rows are passed over, but the zero-rate row counts: a net of 100 there is enough. Gross alone is
// not, unlike in RowHolds.
bool RowsHoldTaxedAmounts(const EntryData& d) {
  for (int r = 0; r < vatrow::kCount; ++r) {
    if (r == vatrow::kExempt || r == vatrow::kNotSubject) continue;
    if (!d.rows[r].net.IsZero() || !d.rows[r].vat.IsZero()) return true;
  }
  return false;
}

bool RowHolds(const EntryData& d, int row) {
  const RowAmounts& a = d.rows[row];
  return !a.net.IsZero() || !a.vat.IsZero() || !a.gross.IsZero();
}

}  // namespace postingkinds_impl

using namespace postingkinds_impl;

// The cases must match those of PostingMenuItems, or the id and the items would describe different
// menus.
int PostingMenuId(int registerKind) {
  switch (registerKind) {
    case regkind::kLumpSum:
      return 706;
    case regkind::kLumpSumVat:
      return 707;
    case regkind::kBook:
      return 708;
    default:
      return 107;
  }
}

const std::vector<PostingMenuItem>& PostingMenuItems(int registerKind) {
  switch (registerKind) {
    case regkind::kLumpSum:
      return Menu706();
    case regkind::kLumpSumVat:
      return Menu707();
    case regkind::kBook:
      return Menu708();
    default:
      return Menu107();
  }
}

bool IsPostingCommand(int id) { return FindKind(id) != nullptr; }

bool PostingState::IsMarginSale() const { return HasMarginMark(*this); }

// The margin marks count in group 1 only; the same bits on a purchase give false.
bool HasMarginMark(const PostingState& p) {
  return p.group == 1 && (p.salesProcedures & (procmark::kMR_T | procmark::kMR_UZ)) != 0;
}

// An unknown command returns false before anything is written, so p, caption and flags keep their
// old values.
bool ApplyPostingKindFields(PostingState& p, int command, int registerKind, std::string& caption,
                            ShowFlags& flags) {
  const Kind* k = FindKind(command);
  if (!k) return false;
  const bool odd = registerKind % 2 == 1;
  // Relies on the lump-sum kinds having the lowest numbers, up to kLumpSumVat.
  const bool lumpSum = registerKind <= regkind::kLumpSumVat;
  caption = k->caption;
  if (k->captionOther && (k->otherForOdd ? odd : lumpSum)) caption = k->captionOther;
  p.toBook = k->toBook;
  p.toVat = k->toVat;
  p.group = k->group;
  p.subKind = k->subKind;
  // -1 falls through both branches and keeps the title: 33008 leaves it alone, while 33002 writes
  // 5 in an odd kind and 0 in an even one. The plain sale rows write 0 because
  // DerivePostingCommand takes a non-zero title in group 1 for 33022 or 33021.
  if (k->vatDueTitle == -2)
    p.vatDueTitle = odd ? 5 : 0;
  else if (k->vatDueTitle >= 0)
    p.vatDueTitle = k->vatDueTitle;
  // 33016 and 33006 agree in group, subKind and destination; the manner, 1 against 2, is what lets
  // DerivePostingCommand tell them apart.
  if (k->saleManner >= 0) p.saleManner = k->saleManner;
  if (k->art17Zero) p.art17Point = 0;
  // Reset first, so that no flag of the previously chosen command survives.
  flags = ShowFlags{};
  flags.deduction = k->deduction;
  flags.structure = k->structure;
  flags.bookGross = k->bookGross && registerKind == regkind::kBookVat;
  flags.vehicle = k->vehicle;
  return true;
}

// The inverse of the table, returning 0 for combinations that match no command. The caption is not
// restored here; applying the returned id supplies it.
int DerivePostingCommand(const PostingState& p, int registerKind) {
  // Must come before the toVat test: 33021 has neither destination and would end as 0 there, and
  // 33022 would be taken for 33006.
  if (p.group == 1 && p.vatDueTitle != 0) return p.toBook ? 33022 : 33021;
  if (!p.toVat) {
    if (!p.toBook) return 0;
    switch (p.group) {
      case 1:
        if (p.subKind == 1) return p.saleManner == 1 ? 33016 : 33006;
        return p.subKind == 2 ? 33007 : 0;
      case 2:
        return 33008;
      case 3:
        return 33010;
      case 4:
        // The table writes subKind 3 for this command, but 1 is accepted too; applying 33012
        // afterwards turns 1 into 3.
        if (p.subKind == 1 || p.subKind == 3) return 33012;
        return p.subKind == 2 ? 33017 : 0;
      case 6:
        return 33019;
      default:
        return 0;
    }
  }
  if (p.toBook) {
    switch (p.group) {
      case 1:
        return p.subKind == 1 ? 33000 : p.subKind == 2 ? 33001 : 0;
      case 2:
        return 33002;
      case 3:
        return 33003;
      case 4:
        return p.subKind == 1 || p.subKind == 3 ? 33005 : 0;
      case 6:
        return 33020;
      default:
        return 0;
    }
  }
  // A VAT-only document in an odd register kind gives 33015 whatever its group: group 5 gives
  // 33015 there, but 33018 in an even kind.
  if (registerKind % 2 == 1) return 33015;
  switch (p.group) {
    case 1:
      return 33013;
    case 2:
      return 33014;
    case 4:
      return 33015;
    case 5:
      return 33018;
    default:
      return 0;
  }
}

// Fills empty dates only, so a date already entered is kept. The conditions for the issue and
// receipt dates match those under which ComputeVisibility shows the two fields.
void FillDatesForArrangement(EntryData& d, const EntryContext& c) {
  const PackedDate event = d.EventDate(c);
  if (d.p.toVat && d.vatDate.IsEmpty()) {
    d.vatDate.Set(event);
    // A date filled in here is marked as following the event date; one that was already present
    // keeps its flag.
    d.followVat = true;
  }
  if ((!d.p.settledOnTime || d.p.toVat) && d.issueDate.IsEmpty()) d.issueDate.Set(event);
  if (d.p.toVat && !d.p.IsSale() && d.receiptDate.IsEmpty()) d.receiptDate.Set(event);
}

// Turns the two check boxes into one value: deductible alone, or neither, gives 1, not deductible
// alone 2, both 3. A sale gets 1 whatever is ticked.
void ApplyActivityLink(EntryData& d, bool deductible, bool notDeductible) {
  PostingState& p = d.p;
  if (p.IsSale() || (deductible && !notDeductible) || (!deductible && !notDeductible))
    p.activityLink = 1;
  else if (deductible && notDeductible)
    p.activityLink = 3;
  else
    p.activityLink = 2;
  // Link 2 rules out deduction. Otherwise a purchase with taxed amounts gets it switched on, even
  // if it was off before; without such amounts the old value stays.
  if (p.activityLink == 2)
    p.deductVat = false;
  else if (!p.IsSale() && RowsHoldTaxedAmounts(d))
    p.deductVat = true;
}

// Meant to run after the rows change, since it compares them with the state remembered from the
// previous call.
void RefreshVatChecks(EntryData& d) {
  PostingState& p = d.p;
  const bool vatSale = p.toVat && p.IsSale();
  if (!(vatSale && !d.rows[vatrow::kZero].net.IsZero())) p.zeroRateChoice = 0;
  // Without a not-subject net on a VAT sale the kind returns to its default, which is 2 for a
  // margin sale and 0 otherwise.
  if (!(vatSale && !d.rows[vatrow::kNotSubject].net.IsZero()))
    p.notSubjectKind = HasMarginMark(p) ? 2 : 0;
  const bool holds = RowsHoldTaxedAmounts(d);
  if (!holds)
    p.deductVat = false;
  else if (!d.rowsHeldAmounts && p.activityLink != 2)
    p.deductVat = true;
  d.rowsHeldAmounts = holds;
}

// Uses deductVat, so the deduction must be settled first. It also clears fields that do not apply
// to the document's month, so hidden values are not kept.
void ApplyGrossToBookRule(EntryData& d, const EntryContext& c, const ShowFlags& flags) {
  PostingState& p = d.p;
  p.grossToBook = p.toVat && !p.IsSale() && !p.deductVat;
  // Months count from 0 within the year: March 2014 is 2014 * 12 + 2 = 24170, and April, 24171, is
  // no longer early.
  const bool early = c.MonthNumber() <= 2014 * 12 + 2;  // up to March 2014
  if (!(p.grossToBook && early)) {
    p.fuel = false;
    p.vehicles = false;
  }
  if (!early) {
    const bool vehicleCost =
        p.toVat && p.deductVat &&
        (p.group == 5 || p.group == 6 || (p.group == 4 && (p.subKind == 3 || p.subKind == 1)));
    // This condition matches the VAT branch of vehicleCheck in ComputeVisibility; change both
    // together. flags.vehicle keeps the mark for the book-only commands 33012 and 33019.
    if (!vehicleCost && !flags.vehicle) p.vehicle = false;
  }
  if (p.bookShare != 0 && c.year <= 2018) p.bookShare = 0;
}

// Groups 2 and 5 normally have no taxi row, but one that already holds an amount stays allowed, so
// that the amount remains visible.
bool IsTaxiRowAllowed(const EntryData& d) {
  if (d.p.group != 2 && d.p.group != 5) return true;
  return RowHolds(d, vatrow::kTaxi);
}

bool IsFarmerRowAllowed(const EntryData& d) {
  const PostingState& p = d.p;
  if (p.group == 2 || (p.group == 4 && p.subKind != 2) || p.group == 6) return true;
  return RowHolds(d, vatrow::kFarmer);
}

// flags must come from ApplyPostingKindFields for the current command, as they carry what
// PostingState does not hold. Fields not assigned here keep the defaults of EntryVisibility.
EntryVisibility ComputeVisibility(const EntryData& d, const EntryContext& c,
                                  const ShowFlags& flags) {
  const PostingState& p = d.p;
  const bool sale = p.IsSale();
  const bool early = c.MonthNumber() <= 2014 * 12 + 2;
  EntryVisibility v;
  v.vatPart = p.toVat;
  v.issueDate = !p.settledOnTime || p.toVat;
  v.amount = p.toBook;
  v.deductShown = p.toVat && !sale;
  v.deductEnabled = v.deductShown && p.activityLink != 2 && RowsHoldTaxedAmounts(d);
  v.marginButton = p.toVat && sale && HasMarginMark(p);
  v.activeVatBuyer = c.year > 2012 && p.toVat && sale;
  v.salesMarks = sale && (p.toVat || p.vatDueTitle != 0);
  v.purchaseMarks = !sale && p.toVat;
  v.activityLink = p.toVat && !sale && flags.deduction;
  v.vatDueTitle = p.toVat && !sale;
  v.receiptDate = p.toVat && !sale;
  v.vatDateLabel = sale ? "Data obowiązku &VAT:" : "Data odliczenia &VAT:";
  // 2015 * 12 + 6 is July 2015.
  v.art17 = sale && p.vatDueTitle != 0 && c.MonthNumber() >= 2015 * 12 + 6;
  v.outsideStructure = flags.structure;
  v.numberCore = sale;
  if (c.IsLumpSum()) {
    v.entryDateAndRate = sale && p.toBook;
  } else {
    v.freeColumn = p.toBook && p.group != 6;
    v.rdDescription = p.group == 6;
  }
  v.noHealth = c.year > 2024 && p.toBook && p.group >= 1 && p.group <= 4;
  // A document that already has the mark shows it even when the firm setting is off.
  v.cashPit = c.year > 2024 && p.toBook && (c.cashPitFirm || p.cashPit);
  v.zeroRateCombo = p.toVat && sale && !d.rows[vatrow::kZero].net.IsZero();
  v.notSubjectCombo = p.toVat && sale && !d.rows[vatrow::kNotSubject].net.IsZero();
  v.grossToBook = flags.bookGross && !p.deductVat;
  v.fuelVehicles = p.grossToBook && early;
  if (p.toVat) {
    v.vehicleCheck =
        !early && p.deductVat &&
        (p.group == 5 || p.group == 6 || (p.group == 4 && (p.subKind == 3 || p.subKind == 1)));
  } else {
    v.vehicleCheck = c.year >= 2019 && flags.vehicle;
  }
  v.vehicleDeduction = p.vehicle && p.toVat;
  v.bookNetCheck = v.vehicleDeduction && p.toBook && p.deductionShare == 1 &&
                   c.registerKind == regkind::kBookVat;
  v.vehicleBook = p.vehicle && p.toBook;
  v.bookShareEnabled = c.year > 2018;
  v.payments = !p.settledOnTime;
  v.vatZd = p.vatZdMonth != 0;
  v.taxiRow = IsTaxiRowAllowed(d);
  v.farmerRow = IsFarmerRowAllowed(d);
  return v;
}

// Rows stand in the order of the vatrow constants, because the argument is used as the index; the
// first number in a row is not its position (the fifth row has 7). An index outside the range,
// such as -1 or kCount, gives the first row.
const VatRowDef& VatRowOf(int row) {
  static constexpr VatRowDef kRows[vatrow::kCount] = {
      {0, true, 6213, 6214, 6215, 6212, "podstawowa"},
      {1, true, 6219, 6220, 6221, 6218, "obniżona"},
      {2, false, 6231, 0, 6233, 0, "zerowa"},
      {3, false, 6237, 0, 6239, 0, "zwolnienie"},
      {7, true, 6225, 6226, 6227, 6224, "superobniżona"},
      {11, true, 6243, 6244, 6245, 6242, "TA&XI"},
      {9, false, 6249, 0, 6251, 0, "nie podlega"},
      {10, true, 6255, 6256, 6257, 6254, "&RR"},
  };
  return kRows[row < 0 || row >= vatrow::kCount ? 0 : row];
}
