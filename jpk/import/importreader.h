#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jpk/import/pullreader.h"

// The reading frame of the JPK importers: the size limit, the pull reader,
// the root element and the namespaces that count (the root's own and the
// type definitions'); elements of any other namespace are passed over.
class JpkImportReader {
 public:
  // Opens the file; false after telling why (too large, unreadable).
  bool Open(const std::string& path);
  // The next start or end of an element of the file's namespaces; kError
  // after "Nie udało się odczytać pliku XML" was told.
  JpkPullReader::Event Next();
  JpkPullReader& reader() { return in_; }
  const std::string& rootNamespace() const { return rootNs_; }

 private:
  JpkPullReader in_;
  std::string rootNs_;
  bool rootSeen_ = false;
};

// The children of one row as they came: names and texts (CR removed, LF made
// a blank).
using JpkRowFields = std::vector<std::pair<std::string, std::string>>;

// The MonthIndex of a date's month.
std::uint16_t JpkMonthIndex(unsigned packedDate);

// "K_<n>" as n, -1 for any other name; numbers above 63 give -1 too.
int JpkKNumber(std::string_view name);
