/*
 * Keeps the amounts of PIT/D under their position numbers and moves them between screen, XML and
 * print. Enter works from a typed total down to its parts, while Recalc works from the persons'
 * parts up to the totals. splitMode and variantIndex decide which parts are used and which person
 * a deduction belongs to. GetIncomeDeduction and GetHousingDeduction give the results per person,
 * and Send tells the host of a displayed page which group has changed.
 */
#include "ownertax/attachments/pitd.h"

#include <string>

#include "docgen/forms/makesth.h"

namespace {

// variantIndex points into this table. The tests for index 7 (the first edition 30) and index 2
// depend on the order, so a new row belongs at the end.
constexpr attach::Edition kPitDRows[] = {
    {"23", "PIT/D (23)", "1-0E", "2013/11/20", "PITD23"},
    {"24", "PIT/D (24)", "1-0E", "2014/11/28", "PITD24"},
    {"25", "PIT/D (25)", "1-0E", "2015/12/31", "PITD25"},
    {"26", "PIT/D (26)", "1-0E", "2016/06/13", "PITD26"},
    {"27", "PIT/D (27)", "1-0E", "2018/11/30", "PITD27"},
    {"28", "PIT/D (28)", "1-0E", "2019/12/19", "PITD28"},
    {"29", "PIT/D (29)", "1-0E", "2020/12/29", "PITD29"},
    {"30", "PIT/D (30)", "1-0E", "2021/12/23", "PITD30"},
    {"30", "PIT/D (30)", "2-0E", "2022/10/27", "PITD30"},
    {"31", "PIT/D (31)", "1-0E", "2023/10/23", "PITD31"},
};

constexpr attach::EditionTable kPitDTable{"PIT/D", "PITD", "Zalacznik_PIT_D", "PIT/D", "PITD",
                                      kPitDRows, static_cast<int>(std::size(kPitDRows))};

// Control ids of P_10 .. P_35 in position order.
constexpr int kPitDControls[] = {6631, 6633, 6636, 6634, 6635, 6637, 6638, 6639, 6640,
                             6641, 6642, 6643, 6646, 6644, 6645, 6647, 6648, 6649,
                             6650, 6651, 6652, 6655, 6653, 6654, 6656, 6657};

constexpr const char* kSumMismatch = "Kwota do odliczenia w PIT-36 nie jest różnicą poprzednich pozycji";
constexpr const char* kSplitTooLarge = "Zsumowane odliczenia podatnika i małżonka są większe niż podana suma";

}  // namespace

const attach::EditionTable& PITDPg::Editions() { return kPitDTable; }

// The table starts at position 10, so position 12 is entry 2, control 6636. The position must lie
// between 10 and 35; ids do not rise evenly with it, so they cannot be calculated.
int PITDPg::ControlOf(int position) { return kPitDControls[position - kFirst]; }

void PITDPg::Send(AttachNote note) const {
  if (host_ && displayed_) host_->Notify(note, this, 0);
}

// The positions that can be typed in; the rest are worked out by Enter. Splitting between persons
// opens more of them, so this list and the cases in Enter belong together.
bool PITDPg::IsWritable(int position) const {
  switch (position) {
    case 10: case 18: case 19: case 27: case 28:
      return true;
    case 11: case 21: case 30: case 34:
      return splitMode == 2;
    case 15: case 25:
      return SplitsScale();
    default:
      return false;
  }
}

// Stores the typed amount, then updates what depends on it from the total downwards. With 1000 in
// position 10, 400 in 11 and 250 in 15, position 12 becomes 600 and then 16 becomes 350. Position
// 12 has to come first, since 16 is taken from it. The notice goes last, so the host reads
// finished amounts.
void PITDPg::Enter(int position, CAmount a) {
  // The text position has no amount to store, and no case below handles it.
  if (position != kText) Set(position, a);
  switch (position) {
    case 10:
      Diff(12, 10, 11);
      if (SplitsScale()) Diff(16, 12, 15);
      Send(AttachNote::Pit2KToggled);
      Send(AttachNote::InterestChanged);
      break;
    case 11:
      Diff(12, 10, 11);
      if (splitMode == 2) Diff(14, 11, 13);
      if (SplitsScale()) Diff(16, 12, 15);
      Send(AttachNote::InterestChanged);
      break;
    case 15:
      Diff(16, 12, 15);
      Send(AttachNote::InterestChanged);
      break;
    case 18: case 19:
      // The total of both expenses is renewed first, because 22 and then 26 are derived from it.
      Set(20, Clamp(Get(18) + Get(19)));
      Diff(22, 20, 21);
      if (SplitsScale()) Diff(26, 22, 25);
      Send(AttachNote::HousingChanged);
      break;
    case 21:
      Diff(22, 20, 21);
      if (splitMode == 2) Diff(24, 21, 23);
      if (SplitsScale()) Diff(26, 22, 25);
      Send(AttachNote::HousingChanged);
      break;
    case 25:
      Diff(26, 22, 25);
      Send(AttachNote::HousingChanged);
      break;
    case 27: case 28:
      Set(29, Clamp(Get(27) + Get(28)));
      Diff(31, 29, 30);
      if (splitMode == 2) Diff(35, 31, 34);
      Send(AttachNote::TaxReliefChanged);
      break;
    case 30:
      Diff(31, 29, 30);
      if (splitMode == 2) {
        Diff(33, 30, 32);
        Diff(35, 31, 34);
      }
      Send(AttachNote::TaxReliefChanged);
      break;
    case 34:
      Diff(35, 31, 34);
      Send(AttachNote::TaxReliefChanged);
      break;
    default:
      break;
  }
}

void PITDPg::EnterPit2K(bool on) {
  pit2kFlag = on ? 1 : 0;
  Send(AttachNote::Pit2KToggled);
}

// Takes the persons' parts as given and rebuilds the sums, the opposite direction to Enter. With
// 300 and 100 in 13 and 14 and 600 in 15, position 11 is 400, 12 is 600 and 10 is 1000. The parts
// are cleared only after they have been summed.
void PITDPg::Recalc() {
  Set(11, Get(13) + Get(14));
  Set(12, Get(15) + Get(16));
  Set(10, Get(11) + Get(12));
  Set(21, Get(23) + Get(24));
  Set(22, Get(25) + Get(26));
  Set(20, Get(21) + Get(22));
  // The persons' parts do not tell how the total divides between 18 and 19, so all of it goes to
  // 19. Positions 27 and 28 are treated likewise, with 27 taking the total.
  Set(19, Get(20));
  Set(18, CAmount());
  Set(30, Get(32) + Get(33));
  Set(31, Get(34) + Get(35));
  Set(29, Get(30) + Get(31));
  Set(28, CAmount());
  Set(27, Get(29));
  if (splitMode == 2) return;
  // With splitMode 1 the parts of positions 12 and 22 are kept from index 7 on; the other parts
  // exist only in splitMode 2.
  if (!(splitMode == 1 && variantIndex >= 7))
    for (int p : {15, 16, 25, 26}) Set(p, CAmount());
  for (int p : {13, 14, 23, 24, 32, 33, 34, 35}) Set(p, CAmount());
}

// Returns 0 when nothing is refused. The control passed to Refuse belongs to a position that can
// be typed in, so for the first sum it is position 11 when splitMode is 2 and position 10
// otherwise.
int PITDPg::Validate() const {
  const bool separate = splitMode == 2;
  if (Get(10) != Get(11) + Get(12)) return attach::Refuse(kSumMismatch, separate ? 6633 : 6631);
  if (Get(20) != Get(21) + Get(22)) return attach::Refuse(kSumMismatch, separate ? 6643 : 6641);
  if (Get(29) != Get(30) + Get(31)) return attach::Refuse(kSumMismatch, separate ? 6652 : 6650);
  if (Get(20) != Get(18) + Get(19))
    return attach::Refuse("Wydatki mieszkaniowe ogółem nie są sumą poprzednich pozycji", 6641);
  if (Get(29) != Get(27) + Get(28))
    return attach::Refuse("Odliczenia od podatku ogółem w PIT/D nie są sumą poprzednich pozycji", 6650);
  // The prompt text left in the field counts as no answer. The kind is needed only when there are
  // housing expenses.
  if (!Get(20).IsZero() && (kind_.empty() || kind_ == "(podać rodzaj)"))
    return attach::Refuse("Trzeba podać rodzaj wydatków mieszkaniowych poniesionych w roku podatkowym", 6639);
  // The persons' parts may add up to less than the sum, but not to more.
  if (separate) {
    if (Get(11) < Get(13) + Get(14)) return attach::Refuse(kSplitTooLarge, 6633);
    if (Get(21) < Get(23) + Get(24)) return attach::Refuse(kSplitTooLarge, 6643);
    if (Get(30) < Get(32) + Get(33)) return attach::Refuse(kSplitTooLarge, 6652);
    if (Get(31) < Get(34) + Get(35)) return attach::Refuse(kSplitTooLarge, 6656);
  }
  if (SplitsScale()) {
    if (Get(12) < Get(15) + Get(16)) return attach::Refuse(kSplitTooLarge, 6637);
    if (Get(22) < Get(25) + Get(26)) return attach::Refuse(kSplitTooLarge, 6647);
  }
  return 0;
}

bool PITDPg::WriteXml(XmlElemRef& parent) const {
  if (variantIndex >= kPitDTable.count) return false;
  XmlElemRef element = attach::NewAttachment(kPitDTable, variantIndex);
  // The last argument must match the one ReadXml passes to ReadPerson: index 2 is the exception in
  // both.
  if (!attach::AppendTaxpayers(element, persons_, SpousePresent(), variantIndex != 2)) return false;
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  auto amount = [&](int p, bool force) { positions.AddChildAmount(attach::FieldName(p), Get(p), 2, force); };
  // The interest group is left out when its total is zero, and the housing group below likewise,
  // together with its text. Positions from 27 on are handled regardless of any total.
  if (!Get(10).IsZero()) {
    for (int p = 10; p <= 12; ++p) amount(p, true);
    for (int p = 13; p <= 16; ++p) amount(p, false);
  }
  if (!Get(20).IsZero()) {
    positions.AddChildText(attach::FieldName(kText), kind_);
    for (int p = 18; p <= 22; ++p) amount(p, true);
    for (int p = 23; p <= 26; ++p) amount(p, false);
  }
  amount(27, false);
  amount(28, false);
  for (int p = 29; p <= 31; ++p) amount(p, true);
  for (int p = 32; p <= 35; ++p) amount(p, false);
  element.AppendChild(positions);
  parent.AppendChild(element);
  return true;
}

// Returns 0 without a PIT/D, 1 after reading and -1 on refusal. Amounts are taken as stored,
// without Recalc, so a refused read may already have replaced them.
int PITDPg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  const XmlElemRef element = parent.GetChild(kPitDTable.element);
  if (!element) return 0;
  const int index = attach::MatchEdition(kPitDTable, element, showMessages);
  if (index < 0) return -1;
  variantIndex = static_cast<std::uint8_t>(index);
  StoredValues values(kPitDTable.title);
  // Only the spouse is read from the attachment; the taxpayer's data stay as they are.
  if (persons_)
    if (const XmlElemRef spouse = element.GetChild("Podmiot2"))
      attach::ReadPerson(spouse, persons_[1], index != 2, values);
  const auto texts = attach::ReadPositionTexts(element, 50);
  for (int p = kFirst; p <= kLast; ++p) {
    if (p == kText)
      kind_ = texts[static_cast<std::size_t>(p)];
    else
      Set(p, values.Amount(attach::FieldName(p), texts[static_cast<std::size_t>(p)]));
  }
  return attach::RefuseUnread(values, showMessages) ? -1 : 1;
}

// Looks at amounts alone; a kind of expense without any amount still counts as empty.
bool PITDPg::IsEmpty() const {
  for (CAmount a : amounts_)
    if (!a.IsZero()) return false;
  return true;
}

// person is 0 for the taxpayer. In splitMode 0 the taxpayer gets all of position 12; in splitMode
// 1 from index 7 on, each person gets a part, 15 or 16, and before that neither gets anything. In
// the remaining mode the taxpayer gets 15 and the other person zero.
CAmount PITDPg::GetIncomeDeduction(int person) const {
  switch (splitMode) {
    case 0: return person == 0 ? Get(12) : CAmount();
    case 1: return variantIndex >= 7 ? Get(person == 0 ? 15 : 16) : CAmount();
    default: return person == 0 ? Get(15) : CAmount();
  }
}

// Follows the same cases as GetIncomeDeduction, with 22 as the whole and 25 and 26 as the parts,
// so a change of the split rules concerns both.
CAmount PITDPg::GetHousingDeduction(int person) const {
  switch (splitMode) {
    case 0: return person == 0 ? Get(22) : CAmount();
    case 1: return variantIndex >= 7 ? Get(person == 0 ? 25 : 26) : CAmount();
    default: return person == 0 ? Get(25) : CAmount();
  }
}

bool PITDPg::PrintInto(CMakeSth& out, bool listMode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& taxpayer = persons_ ? persons_[0] : kNobody;
  attach::PrintPersonId(out, listMode, 1, taxpayer, "______", "__________________");
  if (SpousePresent()) attach::PrintPersonId(out, listMode, 2, persons_[1], "______", "__________________");
  out.SetField("3", std::to_string(taxYear));
  attach::PrintPersonNames(out, 4, taxpayer);
  if (SpousePresent()) attach::PrintPersonNames(out, 7, persons_[1]);
  for (int p = kFirst; p <= kLast; ++p) {
    if (p == kText) {
      // Without housing expenses the kind is not printed, as in WriteXml.
      if (!Get(20).IsZero()) out.SetField("17", kind_);
      continue;
    }
    out.SetField(std::to_string(p), attach::PrintAmount(Get(p)));
  }
  return true;
}

bool PITDPg::PrintByCommand(int command) const {
  if (variantIndex >= kPitDTable.count) return false;
  return attach::Print(command, kPitDTable, variantIndex, ownerId_, taxYear,
                       [this](CMakeSth& out, bool list) { return PrintInto(out, list); });
}
