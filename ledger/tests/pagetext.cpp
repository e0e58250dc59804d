#include "ledger/tests/pagetext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/win/codepage.h"

namespace {

bool Near(double a, double b) { return std::fabs(a - b) < 0.01; }

}  // namespace

std::string ParsedPage::All() const {
  std::string out;
  for (const PageText& t : texts) {
    if (!out.empty()) out += '|';
    out += t.text;
  }
  return out;
}

const PageText* ParsedPage::Find(std::string_view s) const {
  for (const PageText& t : texts)
    if (t.text == s) return &t;
  return nullptr;
}

std::string ParsedPage::Row(double y) const {
  std::vector<const PageText*> row;
  for (const PageText& t : texts)
    if (Near(t.y, y)) row.push_back(&t);
  std::stable_sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x < b->x; });
  std::string out;
  for (const PageText* t : row) {
    if (!out.empty()) out += '|';
    out += t->text;
  }
  return out;
}

bool ParsedPage::HasVertical(double x, double y1, double y2, bool dashed) const {
  const double lo = std::min(y1, y2), hi = std::max(y1, y2);
  for (const PageLine& l : lines) {
    if (l.dashed != dashed || !Near(l.x1, x) || !Near(l.x2, x)) continue;
    if (std::min(l.y1, l.y2) <= lo + 0.01 && std::max(l.y1, l.y2) >= hi - 0.01) return true;
  }
  return false;
}

bool ParsedPage::HasHorizontal(double y, double x1, double x2) const {
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  for (const PageLine& l : lines) {
    if (!Near(l.y1, y) || !Near(l.y2, y)) continue;
    if (std::min(l.x1, l.x2) <= lo + 0.01 && std::max(l.x1, l.x2) >= hi - 0.01) return true;
  }
  return false;
}

ParsedPage ParsePage(const printout::CapturedPage& page) {
  ParsedPage out;
  out.title = page.title;
  const std::string& s = page.content;
  std::vector<std::string> operands;
  int font = -1, scale = 100;
  double size = 0, mx = 0, my = 0, tx = 0, ty = 0;
  bool dashed = false;
  std::size_t i = 0;
  auto num = [&](std::size_t k) { return std::atof(operands[operands.size() - k].c_str()); };
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '(') {
      std::string bytes;
      ++i;
      int depth = 0;
      while (i < s.size() && !(s[i] == ')' && depth == 0)) {
        if (s[i] == '\\' && i + 1 < s.size()) {
          const char e = s[++i];
          bytes += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
          if (s[i] == '(') ++depth;
          if (s[i] == ')') --depth;
          bytes += s[i];
        }
        ++i;
      }
      ++i;
      std::string literal(1, '(');
      literal += platform::win::ToUtf8(bytes, platform::win::CodePage::Windows1250);
      operands.push_back(std::move(literal));
    } else if (c == '[') {
      const std::size_t end = s.find(']', i);
      operands.push_back(s.substr(i, end - i + 1));
      i = end + 1;
    } else {
      std::size_t j = i;
      while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '(' &&
             s[j] != '[')
        ++j;
      const std::string tok = s.substr(i, j - i);
      i = j;
      const char f = tok[0];
      if (f == '/' || f == '-' || f == '.' || std::isdigit(static_cast<unsigned char>(f))) {
        operands.push_back(tok);
        continue;
      }
      if (tok == "Tf") {
        font = operands[operands.size() - 2][2] - '0';
        size = num(1);
      } else if (tok == "Tz") {
        scale = static_cast<int>(num(1));
      } else if (tok == "Tm") {
        tx = num(2);
        ty = num(1);
      } else if (tok == "Tj") {
        out.texts.push_back({tx, ty, operands.back().substr(1), font, size, scale});
      } else if (tok == "m") {
        mx = num(2);
        my = num(1);
      } else if (tok == "l") {
        out.lines.push_back({mx, my, num(2), num(1), dashed});
        mx = num(2);
        my = num(1);
      } else if (tok == "re") {
        out.rects.push_back({num(4), num(3), num(2), num(1)});
      } else if (tok == "d") {
        dashed = operands[operands.size() - 2] != "[]";
      }
      operands.clear();
    }
  }
  return out;
}

std::vector<ParsedPage> ParsePages(const std::vector<printout::CapturedPage>& pages) {
  std::vector<ParsedPage> out;
  for (const auto& p : pages) out.push_back(ParsePage(p));
  return out;
}
