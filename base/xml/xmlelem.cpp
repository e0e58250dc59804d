#include "base/xml/xmlelem.h"

#include "platform/win/codepage.h"

void XmlAttr::Init(std::string_view attrName, std::string_view attrValue) {
  name = attrName;
  value = attrValue;
  isNamespace = IsXmlNamespaceName(attrName);
}

void XmlElem::Init(std::string_view elemName, std::string_view elemText) {
  name = elemName;
  text = elemText;
}

void XmlElem::AddAttribute(std::string_view attrName, std::string_view attrValue) {
  XmlAttr attr;
  attr.Init(attrName, attrValue);
  const auto pos = XmlAttributePlace(
      attrs.begin(), attrs.end(), attr.name, attr.isNamespace,
      [](const XmlAttr& a) -> const std::string& { return a.name; },
      [](const XmlAttr& a) { return a.isNamespace; });
  attrs.insert(pos, std::move(attr));
}

// Texts are UTF-8 inside; a text that is not (read from an old Windows-1250
// file and never converted) is written as Windows-1250, so the output stays
// well-formed UTF-8.
std::string_view XmlTextAsUtf8(std::string_view text, std::string& converted) {
  if (platform::win::IsValidUtf8(text)) return text;
  converted = platform::win::ToUtf8(text, platform::win::CodePage::Windows1250);
  return converted;
}

// Element texts escape CR (the one line-end character a parser would not give
// back), '&', '<' and '>'. Attribute values are escaped in full: a quote or
// ampersand in a value must not break the document, and TAB, LF and CR are
// written as references so that a parser's value normalisation gives them back.
// Other control bytes cannot be written in XML 1.0 at all and are left out of
// both, so every tree writes a well-formed document.
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    const char* ref = nullptr;
    switch (c) {
      case '&':
        ref = "&amp;";
        break;
      case '<':
        ref = "&lt;";
        break;
      case '>':
        ref = "&gt;";
        break;
      case '\r':
        ref = "&#xD;";
        break;
      case '"':
        ref = attribute ? "&quot;" : nullptr;
        break;
      case '\t':
        ref = attribute ? "&#x9;" : nullptr;
        break;
      case '\n':
        ref = attribute ? "&#xA;" : nullptr;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) continue;
        break;
    }
    if (ref)
      out += ref;
    else
      out += c;
  }
}

void AppendXmlStartTag(std::string& out, std::string_view name, const std::vector<XmlAttr>& attrs) {
  std::string converted;
  out += '<';
  out += name;
  for (const XmlAttr& a : attrs) {
    out += ' ';
    out += a.name;
    out += "=\"";
    AppendXmlEscaped(out, XmlTextAsUtf8(a.value, converted), true);
    out += '"';
  }
  out += '>';
}

void AppendXmlText(std::string& out, std::string_view text) {
  std::string converted;
  if (!text.empty()) AppendXmlEscaped(out, XmlTextAsUtf8(text, converted), false);
}

void XmlElem::Serialize(std::string& out) const {
  AppendXmlStartTag(out, name, attrs);
  AppendXmlText(out, text);
  for (const XmlElem* c = firstChild; c; c = c->nextSibling) c->Serialize(out);
  out += "</";
  out += name;
  out += '>';
}

void FreeXmlElem(XmlElem* elem) {
  XmlElem* child = elem->firstChild;
  while (child) {
    XmlElem* next = child->nextSibling;
    if (child->refCount != 0) {
      child->nextSibling = nullptr;
      child->detached = true;
    } else {
      FreeXmlElem(child);
    }
    child = next;
  }
  delete elem;
}

std::string FilterXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') out += c;
  }
  return out;
}

void StripXmlNamePrefix(XmlElem* elem, std::string_view prefix) {
  if (!elem) return;
  if (elem->name.compare(0, prefix.size(), prefix) == 0) elem->name.erase(0, prefix.size());
  for (XmlElem* c = elem->firstChild; c; c = c->nextSibling) StripXmlNamePrefix(c, prefix);
}

namespace {

// Returns true when the walk must stop (a first match was renamed and all is off).
bool RenameWalk(XmlElem* elem, std::string_view from, std::string_view to, bool all, int& count) {
  if (elem->name == from) {
    elem->name = to;
    ++count;
    if (!all) return true;
  }
  for (XmlElem* c = elem->firstChild; c; c = c->nextSibling)
    if (RenameWalk(c, from, to, all, count)) return true;
  return false;
}

}  // namespace

int RenameXmlElements(XmlElem* elem, std::string_view from, std::string_view to, bool all) {
  int count = 0;
  if (elem) RenameWalk(elem, from, to, all, count);
  return count;
}

const XmlElem* FindXmlNullAmount(const XmlElem* elem) {
  if (!elem || elem->nullAmount) return elem;
  for (const XmlElem* c = elem->firstChild; c; c = c->nextSibling)
    if (const XmlElem* found = FindXmlNullAmount(c)) return found;
  return nullptr;
}

XmlElem* FindXmlDescendant(XmlElem* elem, std::string_view name) {
  if (!elem) return nullptr;
  for (XmlElem* c = elem->firstChild; c; c = c->nextSibling) {
    if (c->name == name) return c;
    if (XmlElem* found = FindXmlDescendant(c, name)) return found;
  }
  return nullptr;
}
