#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/amount/amount.h"

class FirmListHost;
class FirmSet;

// Things the firm list prepares for the current firm and hands on: the
// payer's declarations, the DRA export, the VIU-DO report, transfers with the
// firm as payer, and the list of the firm's owners.

// "W <month> firma ma <n> właściciel<a|i>:" and one line per owner: the
// owner's names with ", NIP ..." or ", kod "..."", or "właściciel o
// identyfikatorze <id>" when the owner cannot be read, then " - udział " and
// the share. Empty when the firm has no owner in the month.
std::string FirmOwnersText(std::int32_t firmId, int year, int month);

// The steps of the commands before the registered operation.
void CreatePit4(FirmSet& set, FirmListHost& host);
void CreateYearlyPayerDeclaration(FirmSet& set, FirmListHost& host, int command);
void ExportFirmDra(FirmSet& set, FirmListHost& host);
void ReportViuDoDocuments(FirmSet& set, FirmListHost& host);
// The transfer dialogs with the firm as payer: kind 0 ordinary, 1 ZUS (the
// payee's account preset to the firm's ZUS account); the tax transfer with
// the firm's tax office, NIP and, unless the firm is a legal person, its sole
// owner's PESEL.
void CreateFirmTransfer(FirmSet& set, int kind);
void CreateFirmTaxTransfer(FirmSet& set);
void ShowFirmOwners(FirmSet& set);

// A list of sums kept in descending order of key text, second text and
// number (texts compared byte by byte); records of equal keys add their
// amounts (a null or an overflow makes the sum null).
struct SortedSumRecord {
  std::string key;
  std::string second;
  std::int32_t number = 0;
  CAmount first;
  CAmount other;
  std::unique_ptr<SortedSumRecord> next;
};

class SortedSumList {
 public:
  SortedSumList() = default;
  ~SortedSumList();
  SortedSumList(const SortedSumList&) = delete;
  SortedSumList& operator=(const SortedSumList&) = delete;

  const SortedSumRecord* First() const { return head_.get(); }
  friend void AddToSortedSumList(SortedSumList& list, const std::string& key,
                                 const std::string& second, std::int32_t number, CAmount first,
                                 CAmount other);

 private:
  std::unique_ptr<SortedSumRecord> head_;
};

void AddToSortedSumList(SortedSumList& list, const std::string& key, const std::string& second,
                        std::int32_t number, CAmount first, CAmount other);
