#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "jpk/send/jpkpackage.h"

// Where a stored JPK file parts from a freshly built one, read with two pull
// readers side by side, so neither is held whole: the same path and texts as
// CompareXmlTrees and DescribeXmlMismatch of the e-declarations give for the
// two trees (element names, order and leaf texts count, attributes do not;
// DataWytworzeniaJPK and CelZlozenia are not compared; CR LF equals LF).
// Nothing when a file cannot be read to the point of the difference.
std::optional<std::string> CompareXmlFiles(const JpkFile& stored, const JpkFile& fresh);

// "Plik <name>.xml jest niezgodny z aktualnym od elementu:\n<path>", "" when
// the files agree, or "Nie udało się odczytać pliku <name>.xml, więc nie można
// stwierdzić czy jest aktualny" when one of them cannot be read.
std::string DescribeXmlFileMismatch(std::string_view fileName, const JpkFile& stored,
                                    const JpkFile& fresh);
