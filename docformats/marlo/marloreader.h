#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// One Marlo-XML file of an export folder: the NIP of the firm it belongs to
// (digits only), its title (the name without ".xml") and the sending
// system's number (may be empty).
struct MarloFile {
  std::string nip;
  std::string title;
  std::string systemNumber;
};

// The options of the Marlo-XML page (moving dates is the context's).
struct MarloOptions {
  // "&Importuj dokumenty sprzedaży"
  bool importSales = true;
  // "Pomiń faktury do paragonów wystawione dla &osób fizycznych" (before
  // October 2020 only)
  bool skipPersonReceiptInvoices = false;
  // "Zobowiązania (nabycia) oznacz jako &uregulowane na czas"
  bool purchasesSettled = false;
  // "&Skasuj wybrane pliki po zaimportowaniu"
  bool deleteFiles = false;
};

// The Marlo-XML files of a folder, by name: only regular files directly in
// it, no symbolic link followed; files that are no Marlo-XML are passed over.
// False after telling that the folder is missing or holds none.
[[nodiscard]] bool ScanMarloFolder(const std::string& folder, std::vector<MarloFile>& files);

// The option "Pomiń faktury do paragonów…" can be switched on: sales are
// imported and the import month is before October 2020.
bool MarloSkipOptionAllowed(const MarloOptions& options, int year, int month);

// Reads the chosen files of the folder (titles as the scan gave them) into
// the list, one document per "dokument" of each file. A file that cannot be
// read is told and passed over, with nothing of it in the list. With the
// delete option, every file read is added to toDelete (the wizard deletes
// them at Finish). With the firm on the KSeF test environment the user is
// asked first whether to go on without the files' KSeF numbers. True when
// documents were read; else told and false.
[[nodiscard]] bool ReadMarloFiles(const std::string& folder, const std::vector<MarloFile>& chosen, const MarloOptions& options,
                    const DocImportContext& context, std::vector<ImportedDocument>& list,
                    std::vector<std::string>& toDelete);
