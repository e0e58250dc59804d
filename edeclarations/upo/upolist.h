#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"

class PdfPage;

// One official receipt to print.
struct UpoEntry {
  std::uint8_t owner = 0;
  std::int32_t id = 0;
  std::string symbol;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  std::string displayName;
  std::string receiver;         // NazwaPodmiotuPrzyjmujacego
  std::string referenceNumber;  // NumerReferencyjny
  std::string received;         // DataWplyniecia
  std::string documentDigest;   // SkrotDokumentu
  std::string structureDigest;  // SkrotZlozonejStruktury
  std::string structureName;    // NazwaStrukturyLogicznej
  std::string nip1, pesel1, nip2, pesel2;
  std::string taxOffice;
  std::string timeStamp;  // StempelCzasu
  std::string signingTime;
};

// Receipts collected for printing on the program's one-page receipt form.
class UPOList {
 public:
  // Parses the receipt and appends an entry; a text that is no Potwierdzenie
  // document adds nothing.
  void Add(std::string_view displayName, std::uint8_t owner, std::int32_t id,
           std::string_view symbol, const PackedDate* firstDay, const PackedDate* lastDay,
           std::string_view receipt);
  // One PDF of every entry (one page each), recorded as a produced file when
  // all entries are of one firm or owner; the list is emptied. Returns the
  // file's path, empty when nothing was written.
  std::string PrintAll();
  void RemoveAllEntries() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }
  const std::vector<UpoEntry>& Entries() const { return entries_; }

 private:
  std::vector<UpoEntry> entries_;
};

// The process-wide list of receipts received in this run.
void AddUpoToPrintList(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                       std::string_view symbol, PackedDate firstDay, PackedDate lastDay,
                       std::string_view receipt);
bool HasPendingUpos();
std::string PrintPendingUpos();
UPOList& PendingUpos();
// Prints one receipt (the register's command).
std::string PrintUpoOfRow(std::string_view displayName, std::uint8_t owner, std::int32_t id,
                          std::string_view symbol, PackedDate firstDay, PackedDate lastDay,
                          std::string_view receipt);

// The static receipt form, drawn as page content.
void DrawUpoForm(PdfPage& page);
