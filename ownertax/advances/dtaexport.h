#pragma once

#include <string>
#include <utility>
#include <vector>

#include "docgen/forms/makesth.h"

class PIT5Base;

// The year's advances for the outside forms program: an ini-style ".dta"
// file (Windows-1250, CR LF) with the taxpayer, the twelve advances and
// interest, and the filled forms as numbered sections.

// The file's sections in the order they were made; a key set again in its
// section replaces its value.
class DtaFile {
 public:
  void Set(const std::string& section, const std::string& key, const std::string& value);
  std::string Bytes() const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<Section> sections_;
};

// The output of one form of the export: collects the positions (at most 256
// pairs; a name starting with a digit gets "p" before it, an empty value is
// not kept) and writes each made document as the section "form_<n>" of the
// file, n counted by the outputs of one export together. The pairs set
// before Open are repeated in every document made.
class CMakeDta : public CMakeSth {
 public:
  static constexpr std::size_t kMaxPairs = 256;
  CMakeDta(DtaFile& file, int& counter) : file_(file), counter_(counter) {}

  bool Open(const std::string& text) override;
  bool SetField(const std::string& name, const std::string& value) override;
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    return SetField(name, checks);
  }
  void Clear() override { pairs_.resize(mark_); }
  bool Make() override;

 private:
  DtaFile& file_;
  int& counter_;
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::size_t mark_ = 0;
};

// The data folder of the outside forms program: Kalder.ini [Formularze]
// "kat_danych", else "katalog", when it names an absolute existing folder;
// empty otherwise.
std::string FormsProgramFolder();
// Its sub-folder "KALDER", made when missing; empty when there is none.
std::string FormsProgramDataFolder();
// "1%04ld.dta" (PIT-5) or "1%04ldL.dta" (PIT-5L) with the owner ID.
std::string DefaultExportName(const PIT5Base& sheet);

// The export of a sheet prepared for December of the whole year; false when
// a question about the form was answered No (nothing is to be written).
bool BuildAdvanceExport(const PIT5Base& sheet, DtaFile& file);
// Builds the export and puts it in place of the file at path: written beside
// it and renamed when complete, so a failure (told) keeps the old file. False
// when nothing was written.
bool WriteAdvanceExport(const PIT5Base& sheet, const std::string& path);
