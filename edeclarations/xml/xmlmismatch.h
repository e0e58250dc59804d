#pragma once

#include <string>
#include <string_view>

#include "base/xml/xmlelemref.h"

// Where two documents part: the path of the first element that differs, each
// step an element name with "(n)" for the n-th sibling of that name (n > 1).
// Element names, order and texts count; attributes do not. Empty when equal.

// "" for n below 2, else "(n)".
std::string OrdinalSuffix(int n);
// The path of the first difference of stored against fresh, empty when equal.
std::string CompareXmlTrees(int ordinal, const XmlElemRef& stored, const XmlElemRef& fresh);
// "Plik <name>.xml jest niezgodny z aktualnym od elementu:\n<path>", or "".
std::string DescribeXmlMismatch(std::string_view fileName, const XmlElemRef& stored,
                                const XmlElemRef& fresh);
