/*
 * Does the arithmetic and the texts of a monthly PIT-4 held in memory, without touching the
 * database. Totals 43, 51 and 53 are worked out anew on each call, ToPay from Collected and
 * Collected from Total, so a changed group or position reaches them at once. TakeComputed copies
 * the computed figures over the kept ones, and Pit4Differs compares the same ten values one at a
 * time. WritePit4Positions sends the form to a printout and joins the explanation lines when the
 * print mode wants them in one field.
 */
#include "employertax/pit4/pit4form.h"

#include <algorithm>
#include <cstdio>

#include "base/text/utf8.h"
#include "docgen/forms/makesth.h"

CAmount Pit4Form::Total() const {
  CAmount total;
  for (const Pit4Group& g : groups) total += g.advances;
  return total;
}

// The sum is limited once, at its end, so a large deduction can still use up an amount added after
// it: a total of 100 with 150 in position 47 and 20 in position 50 gives -30, returned as 0.
CAmount Pit4Form::Collected() const {
  return NotBelowZero(Total() - At(Pit4Pos::k44) + At(Pit4Pos::k45) + At(Pit4Pos::k46) - At(Pit4Pos::k47) -
                      At(Pit4Pos::k48) - At(Pit4Pos::k49) + At(Pit4Pos::k50));
}

CAmount Pit4Form::ToPay() const { return NotBelowZero(Collected() - At(Pit4Pos::k52)); }

// Groups 2 to 7 and positions 44, 45, 49 and 52 have no computed counterpart and keep what they
// hold.
void Pit4Form::TakeComputed() {
  Group(1) = computed.group1;
  Group(8) = computed.group8;
  At(Pit4Pos::k46) = computed.p46;
  At(Pit4Pos::k47) = computed.p47;
  At(Pit4Pos::k48) = computed.p48;
  At(Pit4Pos::k50) = computed.p50;
}

bool Pit4Differs(const Pit4Form& f, Pit4Computable which) {
  const Pit4Computed& c = f.computed;
  switch (which) {
    case Pit4Computable::kCount1:
      return f.Group(1).count != c.group1.count;
    case Pit4Computable::kPay1:
      return f.Group(1).payments != c.group1.payments;
    case Pit4Computable::kAdv1:
      return f.Group(1).advances != c.group1.advances;
    case Pit4Computable::kCount8:
      return f.Group(8).count != c.group8.count;
    case Pit4Computable::kPay8:
      return f.Group(8).payments != c.group8.payments;
    case Pit4Computable::kAdv8:
      return f.Group(8).advances != c.group8.advances;
    case Pit4Computable::k46:
      return f.At(Pit4Pos::k46) != c.p46;
    case Pit4Computable::k47:
      return f.At(Pit4Pos::k47) != c.p47;
    case Pit4Computable::k48:
      return f.At(Pit4Pos::k48) != c.p48;
    case Pit4Computable::k50:
      return f.At(Pit4Pos::k50) != c.p50;
  }
  return false;
}

bool Pit4Form::DiffersFromComputed() const {
  // The loop turns each number up to k50 into an enumerator, so k50 has to stay the last one; a
  // value added after it would not be compared.
  for (int i = 0; i <= static_cast<int>(Pit4Computable::k50); ++i)
    if (Pit4Differs(*this, static_cast<Pit4Computable>(i))) return true;
  return false;
}

std::vector<std::string> SplitExplanationLines(const std::string& text, std::size_t count, std::size_t chars) {
  std::vector<std::string> lines(count);
  std::size_t start = 0;
  // The bound start <= size lets a text ending in a line feed give one more, empty line. After the
  // last line start becomes size + 1 and the loop ends: in "a\nb", of size 3, the second line ends
  // at 3 and start becomes 4.
  for (std::size_t i = 0; i < count && start <= text.size(); ++i) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines[i] = CutToChars(line, chars);
    start = end + 1;
  }
  return lines;
}

std::array<std::string, kPit4ExplanationLines> SplitPit4Explanation(const std::string& text) {
  const std::vector<std::string> split = SplitExplanationLines(text, kPit4ExplanationLines, kPit4ExplanationChars);
  std::array<std::string, kPit4ExplanationLines> lines;
  std::copy(split.begin(), split.end(), lines.begin());
  return lines;
}

std::string JoinExplanationLines(const std::string* lines, std::size_t count, const std::string& separator) {
  while (count > 0 && lines[count - 1].empty()) --count;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += lines[i];
  }
  return text;
}

std::string JoinPit4Explanation(const std::array<std::string, kPit4ExplanationLines>& lines,
                                const std::string& separator) {
  return JoinExplanationLines(lines.data(), lines.size(), separator);
}

bool WritePit4Positions(const Pit4Form& f, CMakeSth& out, int mode) {
  bool ok = true;
  // The call stands on the right of &=, so it runs even after an earlier field was refused: one
  // refusal makes the result false, but the remaining fields are still written.
  const auto text = [&](const std::string& name, const std::string& value) { ok &= out.SetField(name, value); };
  const auto amount = [&](int position, CAmount a, int decimals, bool showZero) {
    text(std::to_string(position), FormatAmountVariant(a, mode, decimals, showZero));
  };
  char buffer[8];
  text("1", f.payer.nip);
  std::snprintf(buffer, sizeof buffer, "%02d", f.month);
  text("4", buffer);
  std::snprintf(buffer, sizeof buffer, "%4d", f.year);
  text("5", buffer);
  text("6", f.payer.taxOffice);
  ok &= out.SetCheckField("7", f.payer.person ? "001" : "010");
  text("8", f.payer.nameLine);
  for (std::size_t i = 0; i < f.payer.address.size(); ++i) text(std::to_string(9 + i), f.payer.address[i]);
  for (int g = 1; g <= kPit4Groups; ++g) {
    const Pit4Group& group = f.Group(g);
    // Three positions a group, counted from 19: group 1 takes 19 to 21 and group 8 takes 40 to 42,
    // right before the total in 43.
    const int first = 19 + 3 * (g - 1);
    text(std::to_string(first), group.count != 0 ? std::to_string(group.count) : std::string());
    amount(first + 1, group.payments, 2, false);
    amount(first + 2, group.advances, 0, false);
  }
  amount(43, f.Total(), 0, true);
  const struct {
    int position;
    Pit4Pos pos;
    int decimals;
  } kept[] = {{44, Pit4Pos::k44, 0}, {45, Pit4Pos::k45, 0}, {46, Pit4Pos::k46, 2}, {47, Pit4Pos::k47, 2},
              {48, Pit4Pos::k48, 2}, {49, Pit4Pos::k49, 0}, {50, Pit4Pos::k50, 0}, {52, Pit4Pos::k52, 0}};
  for (const auto& k : kept) amount(k.position, f.At(k.pos), k.decimals, false);
  amount(51, f.Collected(), 2, true);
  amount(53, f.ToPay(), 2, true);
  if (mode == kPit4PrintProgram) {
    text("54", JoinPit4Explanation(f.explanation, "\xFF\xFE"));
  } else {
    for (int i = 0; i < kPit4ExplanationLines; ++i)
      text("54." + std::to_string(i + 1), f.explanation[static_cast<std::size_t>(i)]);
  }
  text("55", f.firstName);
  text("56", f.lastName);
  return ok;
}

std::string Pit4TransferPeriod(int year, int month) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02dM%02d", year % 100, month);
  return buffer;
}
