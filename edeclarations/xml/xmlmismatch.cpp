#include "edeclarations/xml/xmlmismatch.h"

#include <cstdio>

namespace {

// Line ends as LF: a file read back has CR LF where the program wrote LF.
std::string PlainLineEnds(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// Texts that change with every build of the same document.
bool IgnoresText(const std::string& name) {
  return name == "DataWytworzeniaJPK" || name == "CelZlozenia";
}

}  // namespace

std::string OrdinalSuffix(int n) {
  if (n < 2) return {};
  char text[16];
  std::snprintf(text, sizeof text, "(%d)", n);
  return text;
}

std::string CompareXmlTrees(int ordinal, const XmlElemRef& stored, const XmlElemRef& fresh) {
  const std::string suffix = OrdinalSuffix(ordinal);
  if (!stored) return fresh.GetName() + suffix + ",\nktórego nie ma";
  if (!fresh) return stored.GetName() + suffix + ",\nktórego nie powinno być";
  const std::string name = stored.GetName();
  if (name != fresh.GetName())
    return name + suffix + ",\nzamiast którego powinien być \"" + fresh.GetName() + "\"";
  XmlElemRef s = stored.FirstChild();
  XmlElemRef f = fresh.FirstChild();
  std::string previous;
  int childOrdinal = 0;
  while (s || f) {
    const std::string childName = s ? s.GetName() : f.GetName();
    childOrdinal = childName == previous ? childOrdinal + 1 : 1;
    previous = childName;
    const std::string inner = CompareXmlTrees(childOrdinal, s, f);
    if (!inner.empty()) return name + suffix + " \\ " + inner;
    if (s) s = s.NextSibling();
    if (f) f = f.NextSibling();
  }
  if (IgnoresText(name)) return {};
  const std::string text = PlainLineEnds(stored.GetText());
  if (text != PlainLineEnds(fresh.GetText())) return name + suffix + " = \"" + text + "\"";
  return {};
}

std::string DescribeXmlMismatch(std::string_view fileName, const XmlElemRef& stored,
                                const XmlElemRef& fresh) {
  const std::string path = CompareXmlTrees(1, stored, fresh);
  if (path.empty()) return {};
  return "Plik " + std::string(fileName) + ".xml jest niezgodny z aktualnym od elementu:\n" + path;
}
