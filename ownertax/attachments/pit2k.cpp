#include "ownertax/attachments/pit2k.h"

#include <string>

#include "docgen/forms/makesth.h"

namespace {

constexpr attach::Edition kPit2KRows[] = {
    {"7", "PIT-2K (7)", "1-0E", "2013/11/20", "PIT2K07"},
    {"8", "PIT-2K (8)", "1-0E", "2014/11/28", "PIT2K08"},
    {"8", "PIT-2K (8)", "2-0E", "2016/06/13", "PIT2K08"},
    {"8", "PIT-2K (8)", "3-0E", "2018/11/30", "PIT2K08"},
    {"8", "PIT-2K (8)", "4-0E", "2020/12/29", "PIT2K08"},
    {"8", "PIT-2K (8)", "5-0E", "2021/12/23", "PIT2K08"},
    {"9", "PIT-2K (9)", "1-0E", "2022/10/27", "PIT2K09"},
    {"9", "PIT-2K (9)", "2-0E", "2023/10/23", "PIT2K09"},
};

constexpr attach::EditionTable kPit2KTable{"PIT-2K", "PIT2K", "Zalacznik_PIT-2K", "PIT-2K", "PIT2K",
                                      kPit2KRows, static_cast<int>(std::size(kPit2KRows))};

}  // namespace

const attach::EditionTable& PIT2KPg::Editions() { return kPit2KTable; }

int PIT2KPg::Validate() const {
  constexpr const char* kNegative = "Kwota nie może być ujemna";
  if (totalExpenses.IsNegative()) return attach::Refuse(kNegative, 6665);
  if (invoicedExpenses.IsNegative()) return attach::Refuse(kNegative, 6666);
  if (loanAmount.IsNegative()) return attach::Refuse(kNegative, 6670);
  if (variantIndex >= 6) {
    if (totalExpenses.IsZero()) return attach::Refuse("Łączne wydatki nie mogą być zerowe", 6665);
    if (invoicedExpenses.IsZero())
      return attach::Refuse("Wydatki udokumentowane fakturami nie mogą być zerowe", 6666);
    if (loanAmount.IsZero()) return attach::Refuse("Kwota udzielonego kredytu nie może być zerowa", 6670);
  }
  if (totalExpenses < invoicedExpenses)
    return attach::Refuse("Łączne wydatki nie mogą być mniejsze niż ich część udokumentowana fakturami", 6665);
  if (startYear != 0 && startYear < 1990)
    return attach::Refuse("Rok rozpoczęcia budowy nie może być wcześniejszy niż 1990", 6667);
  // The designed text lost its ogonek; shown mended.
  if (endYear != 0 && endYear < 2002)
    return attach::Refuse("Rok zakończenia budowy nie może być wcześniejszy niż 2002", 6668);
  if (loanYear < 2002 || loanYear > 2006)
    return attach::Refuse("Rok udzielenia kredytu musi być z przedziału od 2002 do 2006", 6669);
  return 0;
}

bool PIT2KPg::WriteXml(XmlElemRef& parent) const {
  if (variantIndex >= kPit2KTable.count) return false;
  XmlElemRef element = attach::NewAttachment(kPit2KTable, variantIndex);
  if (!attach::AppendTaxpayers(element, persons_, SpousePresent(), true)) return false;
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  positions.AddChildText("P_9", std::to_string(investmentKind + 1));
  positions.AddChildAmount("P_10", totalExpenses, 2, true);
  positions.AddChildAmount("P_11", invoicedExpenses, 2, true);
  if (startYear) positions.AddChildText("P_12", std::to_string(startYear));
  if (endYear) positions.AddChildText("P_13", std::to_string(endYear));
  positions.AddChildText("P_14", std::to_string(loanYear));
  positions.AddChildAmount("P_15", loanAmount, 2, true);
  element.AppendChild(positions);
  element.AddChildText("Pouczenie",
                       variantIndex < 6
                           ? "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na "
                             "uszczuplenie grozi odpowiedzialność przewidziana w Kodeksie karnym skarbowym."
                           : "1");
  parent.AppendChild(element);
  return true;
}

int PIT2KPg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  const XmlElemRef element = parent.GetChild(kPit2KTable.element);
  if (!element) return 0;
  const int index = attach::MatchEdition(kPit2KTable, element, showMessages);
  if (index < 0) return -1;
  variantIndex = static_cast<std::uint8_t>(index);
  const auto t = attach::ReadPositionTexts(element, 20);
  StoredValues values(kPit2KTable.title);
  auto text = [&t](int n) -> const std::string& { return t[static_cast<std::size_t>(n)]; };
  auto amount = [&](int n) { return values.Amount(attach::FieldName(n), text(n)); };
  auto year = [&](int n) {
    return static_cast<std::uint16_t>(values.Integer(attach::FieldName(n), text(n), 0, 9999));
  };
  // "0" and none are the first kind, as the first writers left it.
  investmentKind = std::max(0, values.Integer(attach::FieldName(9), text(9), 0, 4) - 1);
  totalExpenses = amount(10);
  invoicedExpenses = amount(11);
  startYear = year(12);
  endYear = year(13);
  loanYear = year(14);
  loanAmount = amount(15);
  return attach::RefuseUnread(values, showMessages) ? -1 : 1;
}

bool PIT2KPg::PrintInto(CMakeSth& out, bool listMode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& taxpayer = persons_ ? persons_[0] : kNobody;
  attach::PrintPersonId(out, listMode, 1, taxpayer, "______", "__________________");
  if (SpousePresent()) attach::PrintPersonId(out, listMode, 2, persons_[1], "______", "__________________");
  attach::PrintPersonNames(out, 3, taxpayer);
  if (SpousePresent()) attach::PrintPersonNames(out, 6, persons_[1]);
  std::string checks = "00000";
  checks[static_cast<std::size_t>(investmentKind + 1)] = '1';
  out.SetCheckField("9", checks);
  out.SetField("10", attach::PrintAmount(totalExpenses));
  out.SetField("11", attach::PrintAmount(invoicedExpenses));
  if (startYear) out.SetField("12", std::to_string(startYear));
  if (endYear) out.SetField("13", std::to_string(endYear));
  if (loanYear) out.SetField("14", std::to_string(loanYear));
  out.SetField("15", attach::PrintAmount(loanAmount));
  return true;
}

bool PIT2KPg::PrintByCommand(int command) const {
  if (variantIndex >= kPit2KTable.count) return false;
  return attach::Print(command, kPit2KTable, variantIndex, ownerId_, taxYear,
                       [this](CMakeSth& out, bool list) { return PrintInto(out, list); });
}
