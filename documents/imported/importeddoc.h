#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"

// The verdict on one document read from an outside file: the first error
// or note (a code and at most 64 characters of detail) and the mark that a
// similar document is already in the register (set by the import wizard).
struct ImportResult {
  std::int32_t code = 0;
  std::uint8_t similar = 0;
  std::string text;

  // The first non-zero code wins; later calls change nothing.
  void SetError(std::int32_t errorCode, std::string_view detail);
  // The code's description with the detail in place of "%s"; codes 12 and
  // above give the detail alone.
  std::string Describe() const;
};

// One document read by an importer: the document, its payments and its
// import result. Importers append these to the wizard's list and write
// nothing; the wizard books the chosen ones (one transaction).
struct ImportedDocument {
  DocRecord document;
  std::vector<DocPayment> payments;  // sorted by date, earliest first
  ImportResult result;

  ImportedDocument() = default;
  ImportedDocument(const DocRecord& doc, std::vector<DocPayment> pays, const ImportResult& res);
};
using ImportedDoc = ImportedDocument;
