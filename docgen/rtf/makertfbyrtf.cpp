#include "docgen/rtf/makertfbyrtf.h"

#include <cstdint>
#include <vector>

#include "docgen/forms/formfiles.h"
#include "docgen/text/polish.h"

namespace {

// One character of the document's text and the bytes of the RTF source it comes from.
struct TextChar {
  char ch;
  std::size_t begin, end;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The text characters of an RTF source, leaving out control words, group braces
// and line breaks (which RTF ignores). Escaped characters count as text.
std::vector<TextChar> TextOf(const std::string& rtf) {
  std::vector<TextChar> text;
  for (std::size_t i = 0; i < rtf.size();) {
    char c = rtf[i];
    if (c == '{' || c == '}' || c == '\r' || c == '\n') {
      ++i;
    } else if (c != '\\') {
      text.push_back({c, i, i + 1});
      ++i;
    } else if (i + 1 < rtf.size() && IsLetter(rtf[i + 1])) {
      std::size_t j = i + 1;
      while (j < rtf.size() && IsLetter(rtf[j])) ++j;
      if (j < rtf.size() && rtf[j] == '-') ++j;
      while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9') ++j;
      if (j < rtf.size() && rtf[j] == ' ') ++j;
      i = j;
    } else if (i + 1 < rtf.size() && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
      text.push_back({rtf[i + 1], i, i + 2});
      i += 2;
    } else {
      i += rtf.compare(i, 2, "\\'") == 0 ? 4 : 2;  // a hex character or another control symbol
    }
  }
  return text;
}

// The value as RTF text: specials escaped, letters beyond ASCII as \uN?, line
// breaks as \line.
std::string RtfText(const std::string& utf8) {
  std::string out;
  for (char32_t ch : quorin::DecodeUtf8(utf8)) {
    if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch == '\n') {
      out += "\\line ";
    } else if (ch == '\t') {
      out += "\\tab ";
    } else if (ch == '\r') {
    } else if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      auto unit = [&out](char32_t u) { out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?"; };
      if (ch >= 0x10000) {
        unit(0xD800 + ((ch - 0x10000) >> 10));
        unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
      } else {
        unit(ch);
      }
    }
  }
  return out;
}

}  // namespace

CMakeRtfByRtf::CMakeRtfByRtf(const std::string& title) : CMakeSth(title) {}

CMakeRtfByRtf::~CMakeRtfByRtf() = default;

bool CMakeRtfByRtf::Open(const std::string& templatePath) {
  int error = 0;
  m_opened = quorin::ReadWholeFile(templatePath, m_template, error);
  if (!m_opened) m_template.clear();
  return m_opened;
}

bool CMakeRtfByRtf::SetField(const std::string& name, const std::string& value) {
  m_fields[name] = value;
  return true;
}

std::string CMakeRtfByRtf::Fill() const {
  std::vector<TextChar> text = TextOf(m_template);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i + 4 < text.size(); ++i) {
    if (text[i].ch != '<' || text[i + 1].ch != '<') continue;
    std::size_t j = i + 2;
    std::string name;
    while (j < text.size() && IsNameChar(text[j].ch)) name += text[j++].ch;
    if (name.empty() || j + 1 >= text.size() || text[j].ch != '>' || text[j + 1].ch != '>') continue;
    auto field = m_fields.find(name);
    if (field == m_fields.end()) continue;
    // The value takes the place of the first character; the marker's other
    // characters go, whatever formatting lies between them stays.
    out.append(m_template, copied, text[i].begin - copied);
    out += RtfText(field->second);
    copied = text[i].end;
    for (std::size_t k = i + 1; k <= j + 1; ++k) {
      out.append(m_template, copied, text[k].begin - copied);
      copied = text[k].end;
    }
    i = j + 1;
  }
  out.append(m_template, copied, std::string::npos);
  return out;
}

bool CMakeRtfByRtf::Make() {
  if (!m_opened) return false;
  return quorin::WriteAndOpenDocument(m_name, "rtf", Fill(), m_path);
}
