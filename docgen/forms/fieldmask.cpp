#include "docgen/forms/fieldmask.h"

#include <algorithm>

#include "docgen/text/polish.h"

std::string ApplyFieldMask(const std::string& text, const std::string& macro, bool fromRight) {
  if (macro.empty()) return text;
  std::u32string t = quorin::DecodeUtf8(text);
  std::u32string m = quorin::DecodeUtf8(macro);
  if (fromRight) {
    std::reverse(t.begin(), t.end());
    std::reverse(m.begin(), m.end());
  }
  std::u32string out;
  std::size_t ti = 0;
  for (std::size_t mi = 0; mi < m.size() && ti < t.size(); ++mi) {
    switch (m[mi]) {
      case U'a':
        out += t[ti++];
        break;
      case U'v':
        out += U' ';
        break;
      case U'x':
        ++ti;
        break;
      default:
        break;
    }
  }
  out.append(t, ti, std::u32string::npos);
  if (fromRight) std::reverse(out.begin(), out.end());
  return quorin::EncodeUtf8(out);
}
