#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docformats/importeddoc.h"

// What the import wizard gives an importer of JPK files.
struct JpkImportContext {
  std::int32_t firmId = 0;
  int registerKind = 0;           // the firm's register kind, for DocRecord::Init
  std::uint8_t initValue = 1;     // the second value for DocRecord::Init (lump-sum rate)
  std::string firmNip;
  int year = 0;                   // the month chosen in the wizard
  int month = 0;
  std::string account;            // the account of revenue documents
  bool moveDates = false;         // "Daty zdarzeń z innych miesięcy zmieniać na pierwszy dzień tego miesiąca"
  bool salesOnly = false;         // "Importować tylko dokumenty dostaw"
  bool lookUpAddresses = false;   // "Nazwy kontrahentów pobierać z GUS i VIES"
};

// The importers of JPK files of other programs. Each reads the file as a
// stream, asks its designed questions, and appends one ImportedDocument per
// document; it writes nothing. True when documents were produced; on any
// refusal (told) the list is left empty. A file over Kalder.ini [JPK]
// "ImportMaxMB" megabytes (default 100) is refused unread.
bool ImportJpkV7(const std::string& path, const JpkImportContext& context,
                 std::vector<ImportedDocument>& out);
bool ImportJpkFa(const std::string& path, const JpkImportContext& context,
                 std::vector<ImportedDocument>& out);
bool ImportJpkVat(const std::string& path, const JpkImportContext& context,
                  std::vector<ImportedDocument>& out);

// The children a register row may have in the JPK_V7 schemas the importer
// reads (variant 0: JPK_V7M(1)/JPK_V7K(1), 1: JPK_V7M(2)/JPK_V7K(2), 2:
// JPK_V7M(3)/JPK_V7K(3)), for a
// sales row or a purchase row; any other child refuses the file.
const std::vector<std::string>& JpkV7RowElements(int variant, bool sales);
