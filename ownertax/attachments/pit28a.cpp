#include "ownertax/attachments/pit28a.h"

#include <iterator>
#include <vector>

#include "base/text/identifiers.h"
#include "base/text/lines.h"
#include "base/text/utf8.h"
#include "docgen/forms/makesth.h"

namespace {

// The first two variants have no XML form: their rows only print.
constexpr attach::Edition k28ARows[] = {
    {"12", "", "", "", "PIT28A12"},
    {"13", "", "", "", "PIT28A13"},
    {"14", "PIT28A (14)", "1-0E", "2013/11/26", "PIT28A14"},
    {"15", "PIT28A (15)", "1-0E", "2014/11/28", "PIT28A15"},
    {"16", "PIT28A (16)", "1-0E", "2015/12/31", "PIT28A16"},
    {"16", "PIT28A (16)", "2-0E", "2016/06/13", "PIT28A16"},
    {"17", "PIT28A (17)", "1-0E", "2017/12/06", "PIT28A17"},
    {"18", "PIT28A (18)", "1-0E", "2018/12/17", "PIT28A18"},
};
// Each row's symbol in the outside forms program.
constexpr const char* k28AZqlSymbols[] = {"PIT28A12", "P28A_13", "P28A_14", "P28A_15",
                                          "P28A_16",  "P28A_16", "P28A_17", "P28A_18"};
static_assert(std::size(k28AZqlSymbols) == std::size(k28ARows));
constexpr int k28AFirstXml = 2;
constexpr attach::EditionTable k28ATable{"PIT-28/A", "PIT28A", "Zalacznik_PIT-28_A", "PIT-28/A", "PIT28A",
                                       k28ARows, static_cast<int>(std::size(k28ARows))};
// The editions a stored attachment can be in.
constexpr attach::EditionTable k28AXmlTable{"PIT-28/A", "PIT28A", "Zalacznik_PIT-28_A", "PIT-28/A", "PIT28A",
                                          k28ARows + k28AFirstXml, static_cast<int>(std::size(k28ARows)) - k28AFirstXml};

constexpr PIT28APg::Box k28ABoxes[] = {
    {6683, 4, false, "3,0%"}, {6684, 3, false, "5,5%"}, {6685, 2, false, "8,5%"},  {6686, 5, false, "10%"},
    {6687, 1, false, "17%"},  {6688, 0, false, "20%"},  {6689, 2, true, "8,5%"},   {6690, 6, true, "12,5%"},
};

// CR LF as LF, at most the page's characters.
std::string TextForXml(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return CutToChars(out, PIT28APg::kTextSize);
}

// Every line break as CR LF, as the page's edits hold them.
std::string TextFromXml(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return out;
}

// A text of several lines into the fields "<g>.<line>" (one field in the
// forms program's mode); the lines the filled form has no room for are left
// out after the warning.
void PrintTextLines(CMakeSth& out, int mode, int g, const std::string& text, const char* warning) {
  if (mode == 2) {
    std::string flat;
    for (char c : text) {
      if (c == '\r') continue;
      flat += c == '\n' ? ' ' : c;
    }
    out.SetField(std::to_string(g), flat);
    return;
  }
  const std::vector<std::string> lines = SplitTextToStringList(CutToChars(text, PIT28APg::kTextSize), 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (mode == 0 && i >= PIT28APg::kFormLines) {
      attach::Tell(warning);
      break;
    }
    out.SetField(std::to_string(g) + "." + std::to_string(i + 1), lines[i]);
  }
}

}  // namespace

const attach::EditionTable& PIT28APg::Editions() { return k28ATable; }

const PIT28APg::Box& PIT28APg::BoxAt(int i) { return k28ABoxes[i]; }

CAmount PIT28APg::BoxAmount(int i) const {
  const Box& b = k28ABoxes[i];
  return b.rental ? Rental(b.slot) : Business(b.slot);
}

int PIT28APg::Validate() const {
  if (activityKind.empty()) return attach::Refuse("Brak rodzaju działalności", 6681);
  if (activityPlace.empty())
    for (int slot = 0; slot < 9; ++slot)
      if (!Business(slot).IsZero()) return attach::Refuse("Brak miejsca działalności", 6682);
  return 0;
}

bool PIT28APg::WriteXml(XmlElemRef& parent) const {
  if (variantIndex < k28AFirstXml || variantIndex >= k28ATable.count) {
    attach::Tell(std::string("Ta wersja programu nie obsługuje PIT-28/A(") +
                 k28ARows[variantIndex < k28ATable.count ? variantIndex : 0].variant + ")");
    return false;
  }
  XmlElemRef element = attach::NewAttachment(k28ATable, variantIndex, false);
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  const int n = FirstPosition();
  positions.AddChildText(attach::FieldName(n), TextForXml(activityKind));
  positions.AddChildText(attach::FieldName(n + 1), TextForXml(activityPlace));
  for (int i = 0; i < BoxCount(); ++i) positions.AddChildAmount(attach::FieldName(n + 2 + i), BoxAmount(i), 2, false);
  element.AppendChild(positions);
  parent.AppendChild(element);
  return true;
}

int PIT28APg::ReadXml(const XmlElemRef& parent, bool showMessages) {
  const XmlElemRef element = parent.GetChild(k28ATable.element);
  if (!element) return 0;
  const int index = attach::MatchEdition(k28AXmlTable, element, showMessages);
  if (index < 0) return -1;
  variantIndex = static_cast<std::uint8_t>(index + k28AFirstXml);
  const auto t = attach::ReadPositionTexts(element, 30);
  const std::size_t n = static_cast<std::size_t>(FirstPosition());
  activityKind = TextFromXml(t[n]);
  activityPlace = TextFromXml(t[n + 1]);
  isNeeded = 1;
  return 1;
}

bool PIT28APg::PrintInto(CMakeSth& out, int mode) const {
  static const TaxpayerIdFields kNobody;
  const TaxpayerIdFields& p = persons_ ? persons_[0] : kNobody;
  if (variantIndex == 0)
    out.SetField("1", FormatNipDashed(p.nip, mode != 0));
  else
    attach::PrintPersonId(out, mode == 1, 1, p, "______", "__________________");
  out.SetField("2", std::to_string(taxYear));
  attach::PrintPersonNames(out, 3, p);
  if (variantIndex == 0) out.SetField("6", p.pesel);
  int g = FirstPosition();
  PrintTextLines(out, mode, g++, activityKind, "Nie wszystkie linie rodzaju działalności mieszczą się na wydruku");
  if (variantIndex <= 1) out.SetField(std::to_string(g++), activityExtra);
  PrintTextLines(out, mode, g++, activityPlace, "Nie wszystkie linie miejsca działalności mieszczą się na wydruku");
  for (int i = 0; i < BoxCount(); ++i) out.SetField(std::to_string(g++), FormatAmountVariant(BoxAmount(i), mode, 2, false));
  return true;
}

bool PIT28APg::PrintByCommand(int command) const {
  if (variantIndex >= k28ATable.count) return false;
  if (displayed_ && Validate() != 0) return false;
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  const attach::FormsProgramForm zql{k28AZqlSymbols[variantIndex], "PIT-28/A"};
  return attach::Print(
      command, k28ATable, variantIndex, ownerId_, taxYear,
      [this, mode](CMakeSth& out, bool) { return PrintInto(out, mode); }, &zql);
}
