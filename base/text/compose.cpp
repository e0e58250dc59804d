/*
 * Builds short texts from string views; the functions share no state, and each returns a new
 * string. Blanks and control characters are matched byte by byte, which leaves multi-byte UTF-8
 * characters whole, since all their bytes are 0x80 or above.
 */
#include "base/text/compose.h"

#include <cstdio>

#include "base/text/utf8.h"

std::string AppendSlashPart(std::string_view base, std::string_view part) {
  std::string out(base);
  if (!part.empty()) {
    out += '/';
    out += part;
  }
  return out;
}

std::string FormatLetteredItem(std::string_view letter, std::string_view text) {
  const std::string_view first = Utf8FirstChar(letter);
  if (first.empty()) return std::string(text);
  std::string out(first);
  out += ". ";
  out += text;
  return out;
}

std::string NormalizeSpaces(std::string_view text) {
  std::string out;
  bool pendingBlank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A blank is only noted here and written before the next other character, so a run gives one
      // blank and a trailing run none. While out is empty nothing is noted, which drops leading
      // blanks.
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out += ' ';
    pendingBlank = false;
    out += c;
  }
  return out;
}

std::string NamedOutsideValue(std::string_view name, std::string_view value) {
  constexpr std::size_t kShown = 40;
  std::string shown = CutToChars(value, kShown);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
  // The length is taken from the whole value in characters, not bytes: 40 Polish letters get no
  // dots, 41 do.
  if (ToCodePoints(value).size() > kShown) shown += "...";
  std::string out(name);
  out += " \"";
  out += shown;
  out += '"';
  return out;
}

std::string UrlEncode(std::string_view text, bool spaceAsPercent) {
  std::string out;
  for (char ch : text) {
    // Unsigned, so that bytes from 0x80 up print as two hex digits; a negative char would be
    // widened to int and print as eight.
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.') {
      out += ch;
    } else if (c == ' ' && !spaceAsPercent) {
      out += '+';
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}
