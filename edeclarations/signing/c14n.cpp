/*
 * Writes an element tree as canonical XML, the exact bytes a signature is computed over, and makes
 * detached copies of trees. CanonicalXml starts WriteCanonical with empty namespace maps, and the
 * recursion hands each child its own view of what is declared and what has been written. Any
 * change in order, escaping or encoding here changes the digest of the result.
 */
#include "edeclarations/signing/c14n.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/codepage.h"

namespace {

using NsMap = std::map<std::string, std::string>;  // prefix ("" default) -> URI

constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Text that is not valid UTF-8 is taken as Windows-1250. The view points into either argument, so
// it must be used up before the same buffer is passed again, as WriteCanonical does.
std::string_view AsUtf8(const std::string& text, std::string& converted) {
  if (platform::win::IsValidUtf8(text)) return text;
  converted = platform::win::ToUtf8(text, platform::win::CodePage::Windows1250);
  return converted;
}

// Works byte by byte, which suits UTF-8 because the bytes of multi-byte characters never equal an
// ASCII one. The same input differs by place: a"b>c becomes a&quot;b>c in an attribute and
// a"b&gt;c in text.
void AppendC14nEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        if (attribute)
          out += c;
        else
          out += "&gt;";
        break;
      case '"':
        if (attribute)
          out += "&quot;";
        else
          out += c;
        break;
      case '\t':
        if (attribute)
          out += "&#x9;";
        else
          out += c;
        break;
      case '\n':
        if (attribute)
          out += "&#xA;";
        else
          out += c;
        break;
      case '\r':
        out += "&#xD;";
        break;
      // The unsigned cast matters: where char is signed, bytes from 0x80 up are negative and would
      // be dropped with the control bytes.
      default:
        // Control bytes cannot stand in XML; the tree writer drops them too.
        if (attribute && static_cast<unsigned char>(c) < 0x20) break;
        out += c;
    }
  }
}

std::string PrefixOf(const std::string& qname) {
  const auto colon = qname.find(':');
  return colon == std::string::npos ? std::string() : qname.substr(0, colon);
}

std::string LocalOf(const std::string& qname) {
  const auto colon = qname.find(':');
  return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

// Two maps go down the tree: inScope holds what the source declares, for resolving attribute
// prefixes, and rendered what the output already carries, for leaving out repeats. Both are copied
// per element, so a declaration reaches descendants but not siblings.
void WriteCanonical(const XmlElem* e, const NsMap& rendered, const NsMap& inScope,
                    std::string& out) {
  NsMap scope = inScope;
  NsMap output = rendered;
  std::vector<std::pair<std::string, std::string>> nsOut;  // prefix, uri
  struct Attr {
    std::string uri, local, name, value;
  };
  std::vector<Attr> attrs;
  for (const XmlAttr& a : e->attrs) {
    if (!a.isNamespace) continue;
    // "xmlns" has 5 characters and gives the empty prefix; "xmlns:ds" gives "ds".
    const std::string prefix = a.name.size() > 5 ? a.name.substr(6) : std::string();
    scope[prefix] = a.value;
  }
  for (const XmlAttr& a : e->attrs) {
    if (!a.isNamespace) continue;
    const std::string prefix = a.name.size() > 5 ? a.name.substr(6) : std::string();
    const auto it = output.find(prefix);
    // A prefix not yet written counts as bound to the empty URI. So xmlns="" is skipped at the
    // apex but written under a parent with a default namespace, where it cancels that one.
    const std::string current = it == output.end() ? std::string() : it->second;
    if (current == a.value) continue;  // already in force in the output
    output[prefix] = a.value;
    nsOut.emplace_back(prefix, a.value);
  }
  // Needs the finished scope, since an attribute may stand before the declaration of its prefix.
  // An attribute without a prefix is in no namespace, even under a default one, so its URI stays
  // empty and it sorts first.
  for (const XmlAttr& a : e->attrs) {
    if (a.isNamespace) continue;
    const std::string prefix = PrefixOf(a.name);
    std::string uri;
    if (prefix == "xml")
      uri = kXmlNamespace;
    else if (!prefix.empty())
      uri = scope[prefix];
    attrs.push_back({uri, LocalOf(a.name), a.name, a.value});
  }
  std::sort(nsOut.begin(), nsOut.end());
  // Sorted by URI, not by prefix: b:x in "urn:a" comes before a:x in "urn:b".
  std::stable_sort(attrs.begin(), attrs.end(), [](const Attr& x, const Attr& y) {
    return x.uri != y.uri ? x.uri < y.uri : x.local < y.local;
  });
  out += '<';
  out += e->name;
  std::string converted;
  for (const auto& [prefix, uri] : nsOut) {
    out += prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
    AppendC14nEscaped(out, AsUtf8(uri, converted), true);
    out += '"';
  }
  for (const Attr& a : attrs) {
    out += ' ';
    out += a.name;
    out += "=\"";
    AppendC14nEscaped(out, AsUtf8(a.value, converted), true);
    out += '"';
  }
  out += '>';
  // An element's text is written ahead of all its children.
  AppendC14nEscaped(out, AsUtf8(e->text, converted), false);
  for (const XmlElem* child = e->firstChild; child; child = child->nextSibling)
    WriteCanonical(child, output, scope, out);
  out += "</";
  out += e->name;
  out += '>';
}

// Copies the declarations on the element itself, not those inherited from its ancestors, so a
// prefix declared higher up is undeclared in the copy.
XmlElemRef CloneElem(const XmlElem* e) {
  XmlElemRef copy = XmlElemRef::New(e->name);
  copy.Get()->text = e->text;
  copy.Get()->attrs = e->attrs;
  for (const XmlElem* child = e->firstChild; child; child = child->nextSibling)
    copy.AppendChild(CloneElem(child));
  return copy;
}

}  // namespace

std::string CanonicalXml(const XmlElemRef& elem) {
  std::string out;
  if (elem) WriteCanonical(elem.Get(), {}, {}, out);
  return out;
}

XmlElemRef CloneXml(const XmlElemRef& elem) { return elem ? CloneElem(elem.Get()) : XmlElemRef(); }
