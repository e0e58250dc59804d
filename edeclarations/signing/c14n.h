#pragma once

#include <string>

#include "base/xml/xmlelemref.h"

// The canonical XML 1.0 form (without comments) of the element, taken as the
// apex of a document subset whose ancestors declare no namespace the element
// does not declare itself: namespace declarations the output already carries
// are left out, declarations come first in prefix order, other attributes in
// the order of their namespace and local name, attribute values escape & < "
// TAB LF CR, texts & < > CR, and every element has an end tag.
std::string CanonicalXml(const XmlElemRef& elem);

// A detached copy of the element and everything below it.
XmlElemRef CloneXml(const XmlElemRef& elem);
