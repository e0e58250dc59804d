/*
 * Works out how much of the unused child relief is paid back, and stores, reloads and prints the
 * nine amounts of the page. One list of position numbers drives the XML writer, the reader and the
 * printout, so all three agree on which amount sits where. Recalc derives the results from the
 * entered amounts; nothing here calls it, so the caller runs it after a change and before writing
 * or printing. PrintByCommand validates first, while WriteXml and PrintInto do not.
 */
#include "ownertax/attachments/pituz.h"

#include "docgen/forms/makesth.h"

namespace {

constexpr attach::Edition kUzRows[] = {{"1", "PIT/UZ (1)", "1-0E", "2014/12/04", "PITUZ01"}};
constexpr attach::EditionTable kUzTable{"PIT/UZ", "PITUZ", "Zalacznik_PIT_UZ", "PIT/UZ", "PITUZ", kUzRows, 1};

}  // namespace

const attach::EditionTable& PITUZPg::Editions() { return kUzTable; }

// Self is deduced as const for writing and printing and as non-const for reading, which assigns
// through the same references.
template <typename Self, typename F>
void PITUZPg::ForEachAmount(Self& s, F&& f) {
  // f(number, amount, forced in the XML, zero shown in print)
  f(10, s.contributions[0], true, false);
  f(11, s.contributions[1], false, false);
  f(12, s.differences[0], true, false);
  f(13, s.differences[1], false, false);
  f(14, s.available, true, false);
  f(15, s.amountDue, false, false);
  f(16, s.dueAfter, false, true);
  f(17, s.overpayment, true, false);
  f(18, s.refund, true, true);
}

// The relief left over is capped by the contributions paid, then set against the amount due. With
// contributions 1000 and 500, differences 2000, amount due 400 and overpayment 100, available is
// 1500 and refund 1500 + 100 - 400 = 1200. Available must be set first, as both later lines use
// it.
void PITUZPg::Recalc() {
  const CAmount paid = contributions[0] + contributions[1];
  const CAmount missing = differences[0] + differences[1];
  available = missing < paid ? missing : paid;
  dueAfter = attach::Positive(amountDue - available);
  refund = attach::Positive(available + overpayment - amountDue);
}

int PITUZPg::Validate() const {
  if (contributions[0].IsNegative()) return attach::Refuse("Suma składek podatnika nie może być ujemna", 7251);
  if (contributions[1].IsNegative()) return attach::Refuse("Suma składek małżonka nie może być ujemna", 7252);
  return 0;
}

bool PITUZPg::WriteXml(XmlElemRef& parent) const {
  XmlElemRef element = attach::NewAttachment(kUzTable, 0, false);
  if (!attach::AppendTaxpayers(element, persons_, SpousePresent(), true)) return false;
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  positions.AddChildText("P_3", "1");
  ForEachAmount(*this, [&](int n, const CAmount& a, bool forced, bool) {
    positions.AddChildAmount(attach::FieldName(n), a, 2, forced);
  });
  element.AppendChild(positions);
  // Attached last, so a failure on the taxpayers leaves the parent unchanged.
  parent.AppendChild(element);
  return true;
}

// Returns 0 when the attachment is absent, 1 when read and -1 when refused. Results are taken as
// stored, not recalculated.
int PITUZPg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  const XmlElemRef element = parent.GetChild(kUzTable.element);
  if (!element) return 0;
  const std::string text = element.GetChild("Naglowek").GetDescendantText("WariantFormularza");
  if (attach::NumberInName(text) != 1) {
    if (showMessages) attach::Tell("Ta wersja programu nie obsługuje PIT/UZ(" + text + ")");
    return -1;
  }
  variant = 1;
  // The bound has to cover 18, the highest position indexed below.
  const auto t = attach::ReadPositionTexts(element, 20);
  StoredValues values(kUzTable.title);
  ForEachAmount(*this, [&](int n, CAmount& a, bool, bool) {
    a = values.Amount(attach::FieldName(n), t[static_cast<std::size_t>(n)]);
  });
  return attach::RefuseUnread(values, showMessages) ? -1 : 1;
}

bool PITUZPg::PrintInto(CMakeSth& out, bool listMode) const {
  // Static because a reference to it may be used for the whole printout when no persons are set.
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& taxpayer = persons_ ? persons_[0] : kNobody;
  attach::PrintPersonId(out, listMode, 1, taxpayer, "______", "__________________");
  if (SpousePresent()) attach::PrintPersonId(out, listMode, 2, persons_[1], "______", "__________________");
  out.SetCheckField("3", "010");
  attach::PrintPersonNames(out, 4, taxpayer);
  if (SpousePresent()) attach::PrintPersonNames(out, 7, persons_[1]);
  ForEachAmount(*this, [&](int n, const CAmount& a, bool, bool showZero) {
    out.SetField(std::to_string(n), a.FormatEx(true, 2, showZero, false, true));
  });
  return true;
}

bool PITUZPg::PrintByCommand(int command) const {
  if (Validate() != 0) return false;
  return attach::Print(command, kUzTable, 0, ownerId_, taxYear,
                       [this](CMakeSth& out, bool list) { return PrintInto(out, list); });
}
