#pragma once

#include <string>
#include <string_view>
#include <vector>

// One attribute of an element: its qualified name and its value. Namespace
// declarations ("xmlns", "xmlns:...") are flagged, since they are written first.
struct XmlAttr {
  std::string name;
  std::string value;
  bool isNamespace = false;

  void Init(std::string_view attrName, std::string_view attrValue);
};

// One element of the program's own XML tree: a name (possibly with a namespace
// prefix), an optional text (empty means none), ordered attributes and child
// elements. Mixed content, comments and processing instructions do not exist in
// the model. Elements are owned by their parent, or, while detached, by the
// handles (XmlElemRef) that point to them.
struct XmlElem {
  std::string name;
  std::string text;
  // Namespace declarations first, then the others; each group in byte order of
  // the name, a new attribute before an equal name.
  std::vector<XmlAttr> attrs;
  XmlElem* firstChild = nullptr;
  XmlElem* lastChild = nullptr;
  XmlElem* nextSibling = nullptr;
  bool detached = true;
  // Made by XmlElemRef::AddChildAmount of a null amount (past the range):
  // the tree holds no figure there and is not to be written out.
  bool nullAmount = false;
  unsigned refCount = 0;

  void Init(std::string_view elemName, std::string_view elemText);
  void AddAttribute(std::string_view attrName, std::string_view attrValue);
  // Appends the element as XML text (no white space added) to out.
  void Serialize(std::string& out) const;
};

// The pieces of the serialiser, shared with the streaming writer
// (xmlstream.h) so that both write the same bytes. A text that is not valid
// UTF-8 is taken as Windows-1250.
std::string_view XmlTextAsUtf8(std::string_view text, std::string& converted);
// Element texts escape '&', '<', '>' and CR; attribute values also '"', TAB
// and LF; other control bytes are left out.
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute);
// "<name attr=\"value\" ...>" with the attributes in the order given.
void AppendXmlStartTag(std::string& out, std::string_view name, const std::vector<XmlAttr>& attrs);
// The escaped element text; nothing for an empty text.
void AppendXmlText(std::string& out, std::string_view text);

// Whether an attribute's name declares a namespace ("xmlns", "xmlns:...").
inline bool IsXmlNamespaceName(std::string_view name) { return name.substr(0, 5) == "xmlns"; }
// Where a new attribute goes among [begin, end) kept in the order of
// XmlElem::attrs; nameOf and isNamespaceOf read one of them.
template <class It, class NameOf, class IsNamespaceOf>
It XmlAttributePlace(It begin, It end, std::string_view name, bool isNamespace, NameOf nameOf,
                     IsNamespaceOf isNamespaceOf) {
  for (; begin != end; ++begin) {
    if (isNamespaceOf(*begin) != isNamespace) {
      if (isNamespace) break;  // the new one belongs to the first group
      continue;
    }
    if (nameOf(*begin) >= name) break;
  }
  return begin;
}

// Frees the element and its subtree; children that still have handles are cut
// loose instead (detached, without their next-sibling link) and live on.
void FreeXmlElem(XmlElem* elem);

// The text without the control bytes below 0x20 other than TAB, LF and CR.
std::string FilterXmlText(std::string_view text);

// Tree walks over an element and everything below it, pre-order.
void StripXmlNamePrefix(XmlElem* elem, std::string_view prefix);
int RenameXmlElements(XmlElem* elem, std::string_view from, std::string_view to, bool all);
// The first element named name strictly below elem, depth first; null when none.
XmlElem* FindXmlDescendant(XmlElem* elem, std::string_view name);
// The first element at or below elem, depth first, that holds a null amount
// (XmlElem::nullAmount); null when none.
const XmlElem* FindXmlNullAmount(const XmlElem* elem);
