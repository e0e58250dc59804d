#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml/xmlstream.h"

class ZusDra;
struct ZusInsuredRec;

// The monthly settlement as a KEDU XML file for the ZUS program Płatnik:
// ZUSDRA and, where there are such records, ZUSRCA and ZUSRSA, under the
// namespace of the schema KEDU 5.6.
inline constexpr const char* kKeduNamespace = "http://www.zus.pl/2024/KEDU_5_6";

// The XML text of a computed settlement, every value checked against the
// schema's fields first. Empty after the message of the first value that
// does not fit (nothing to write).
std::string BuildKeduXml(const ZusDra& dra);

// Builds, checks and writes the file whole (a temporary file renamed into
// place: a failure leaves no file), then offers to show it. False after a
// message when nothing was written.
bool WriteKeduXml(const ZusDra& dra, const std::string& path);

// The yearly health settlement of the record (year: the settled year) as the
// element name, written where the writer stands; nothing without a yearly
// block.
void WriteAnnualHealthXml(XmlStreamWriter& w, std::string_view name, const ZusInsuredRec& record,
                          int year);
