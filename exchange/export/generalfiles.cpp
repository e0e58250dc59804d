#include "exchange/export/generalfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bank/banks/bankrecord.h"
#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/codec.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace fs = std::filesystem;

using K = ColumnKind;

const FileColumns& AccountSetColumns() {
  static const FileColumns columns = {{"ID", K::Number}, {"nazwa", K::Text, 40}};
  return columns;
}

const FileColumns& AccountColumns() {
  static const FileColumns columns = {{"hdr_ID", K::Number},  {"numer", K::Text, 10},
                                      ShortColumn("rodzaj"),   {"nazwa", K::Text, 35},
                                      {"komentarz", K::Text, 15}, ByteColumn("TaxID")};
  return columns;
}

const FileColumns& AuthIncomeColumns() {
  // The income authorises e-declarations: it travels sealed.
  static const FileColumns columns = {{"id", K::Text, 11}, {"yr", K::Number, 0, 16}, {"", K::Sealed}};
  return columns;
}

const FileColumns& MileageRateColumns() {
  static const FileColumns columns = {{"DATA", K::Date},
                                      {"STAWKA_1", K::AmountUnits},
                                      {"STAWKA_2", K::AmountUnits},
                                      {"STAWKA_3", K::AmountUnits},
                                      {"STAWKA_4", K::AmountUnits}};
  return columns;
}

const FileColumns& BankColumns() {
  // The bank block's fields, then the country ("PL" empty).
  static const FileColumns columns = {{"", K::Text, 16}, {"", K::Text, 11}, {"", K::Text, 40},
                                      {"", K::Text, 6},  {"", K::Text, 30}, {"", K::Text, 30},
                                      {"", K::Text, 7},  {"", K::Text, 12}, {"", K::Text, 60},
                                      {"", K::Text, 2}};
  return columns;
}

const FileColumns& EcbRateColumns() {
  static const FileColumns columns = {
      {"dt", K::Date},
      {"", K::Text, 3},     // symbol
      {"", K::Number},      // the rate's mantissa
      {"", K::Stored},      // its decimals, empty for six
      {"", K::Integer}};  // the rate against the euro as published (none: empty)
  return columns;
}

void ExportAccountSets(dao::CdbDatabase& db, const std::string& folder, std::int32_t setId) {
  ExportTableLayout hdr{"kont_hdr.tsv", "KontHdr", "PrimaryKey", AccountSetColumns(), {}, {}, {}};
  ExportTableLayout lin{"kont_lin.tsv", "KontLin", "PrimaryKey", AccountColumns(), {}, {}, {}};
  if (setId != 0) {
    hdr.from = lin.from = {dao::Variant(setId)};
    hdr.within = [setId](dao::CdbRecordset& rs) {
      return LongFromVariant(rs.FieldValue("ID")) == setId;
    };
    lin.within = [setId](dao::CdbRecordset& rs) {
      return LongFromVariant(rs.FieldValue("hdr_ID")) == setId;
    };
  }
  ExportTable(db, folder, hdr);
  ExportTable(db, folder, lin);
}

void ExportAuthIncomes(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"auth.tsv", "auth", "id_yr", AuthIncomeColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Text(FieldText(rs, "id"), false)
        .Number(ShortFromVariant(rs.FieldValue("yr")))
        .Sealed(EncodeAmount(AmountFromVariant(rs.FieldValue("income"))));
  };
  ExportTable(db, folder, layout);
}

void ExportMileageRates(dao::CdbDatabase& db, const std::string& folder) {
  ExportTable(db, folder, {"b2.tsv", "B2", "DATA", MileageRateColumns(), {}, {}, {}});
}

void ExportBankDictionary(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"banki.tsv", "Banki", "PrimaryKey", BankColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    BankRecord bank;
    ReadBankRecord(bank, rs);
    for (const BankRecord::Field f :
         {BankRecord::kCode, BankRecord::kBic, BankRecord::kName, BankRecord::kPostalCode,
          BankRecord::kTown, BankRecord::kStreet, BankRecord::kHouseNo, BankRecord::kPhone,
          BankRecord::kNotes})
      line.Text(bank.Get(f));
    const std::string country = bank.Country();
    line.Text(country == "PL" ? std::string() : country);
  };
  ExportTable(db, folder, layout);
}

void ExportEcbRates(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"ecb.tsv", "ECB", "dt", EcbRateColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    const std::int32_t rate = LongFromVariant(rs.FieldValue("rate"));
    const int decimals = rate % 10;
    line.Date(FieldDate(rs, "dt"))
        .Text(FieldText(rs, "symbol"), false)
        .Number(rate / 10)
        .Stored(decimals == 6 ? std::string() : std::to_string(decimals))
        .Integer(rs.FieldValue("eur").IsNull() ? 0 : LongFromVariant(rs.FieldValue("eur")));
  };
  ExportTable(db, folder, layout);
}

namespace {

void DaysOffProblem(const std::string& text) {
  JobLogProblem("%s", text.c_str());
  if (GetExportShowErrors() && !IsJobLogQuiet()) MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void ExportDaysOff(const std::string& folder, std::int32_t firmId) {
  const std::string source = firmId ? GetFirmFolder(firmId) : GetDataFolder();
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(source, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() != 8 || e.is_directory(ec)) continue;
    std::string lower = name.substr(0, 6);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "calend") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  // Every year found is written (the designed table held 100).
  std::string records;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    const int two = std::atoi(name.substr(6).c_str());
    if (two <= 0) continue;
    const int year = two >= 90 ? 1900 + two : 2000 + two;
    std::ifstream in(path, std::ios::binary);
    char bytes[48];
    if (!in || (!in.read(bytes, sizeof bytes) && !in.eof())) {
      char text[96];
      std::snprintf(text, sizeof text, "Nie wyeksportowano dni wolnych w roku %d (błąd odczytu)",
                    year);
      DaysOffProblem(text);
      continue;
    }
    if (in.gcount() != 48) continue;
    records += static_cast<char>(year & 0xFF);
    records += static_cast<char>(year >> 8);
    records.append(bytes, sizeof bytes);
  }
  if (records.empty()) return;
  try {
    WriteFileBytes(platform::win::JoinPath(folder, "calendar"), records);
  } catch (const FileError&) {
    DaysOffProblem("Nie wyeksportowano dni wolnych");
  }
}

const FileColumns& PaletteColumns() {
  // The name whole as its 31 bytes hold it; the reader keeps the 30 its
  // entry holds before the end.
  static const FileColumns columns = {{"", ColumnKind::Number},
                                      {"", ColumnKind::Text},
                                      {"", ColumnKind::Flag},
                                      {"", ColumnKind::Hex},
                                      {"", ColumnKind::Hex}};
  return columns;
}

void ExportPalettes(const std::string& databaseFolder, const std::string& folder) {
  constexpr std::size_t kEntry = 48;
  constexpr std::size_t kMaxEntries = 30;
  const std::string path = platform::win::JoinPath(folder, "pal.tsv");
  LazyTsvFile file(path);
  try {
    const char* const names[] = {"frm.pal", "wsl.pal", "ee.pal", "doc.pal"};
    for (int palette = 1; palette <= 4; ++palette) {
      const std::string from = platform::win::JoinPath(databaseFolder, names[palette - 1]);
      std::error_code ec;
      if (!fs::is_regular_file(from, ec)) continue;
      std::ifstream in(from, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      if (!in && !in.eof()) throw FileError::FromErrno(errno ? errno : EIO, from);
      if (bytes.size() % kEntry != 0) continue;
      const std::size_t count = std::min(bytes.size() / kEntry, kMaxEntries);
      for (std::size_t i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const unsigned char*>(bytes.data() + i * kEntry);
        const auto le = [e](int at) {
          return static_cast<std::uint32_t>(e[at] | e[at + 1] << 8 | e[at + 2] << 16) |
                 static_cast<std::uint32_t>(e[at + 3]) << 24;
        };
        std::size_t length = 0;
        while (length < 31 && e[length] != 0) ++length;
        const std::string name(reinterpret_cast<const char*>(e), length);
        file.Write(TsvLine(&PaletteColumns())
                       .Number(palette)
                       .Text(platform::win::ToUtf8(name, platform::win::CodePage::Windows1250))
                       .Flag(e[31] != 0)
                       .Hex(le(32))
                       .Hex(le(36)));
      }
    }
    file.Close();
  } catch (const FileError& e) {
    JobLogProblem("Nie wyeksportowano palet");
    if (GetExportShowErrors() && !IsJobLogQuiet()) ShowFileException(e);
    try {
      file.Close();
    } catch (const FileError&) {
    }
  }
}

void ExportTemplates(const std::string& templateFolder, const std::string& folder) {
  const std::string tpl = platform::win::JoinPath(folder, "tpl");
  std::error_code ec;
  if (!fs::create_directory(tpl, ec)) {
    JobLogProblem("Nie utworzono katalogu szablonów");
    if (GetExportShowErrors() && !IsJobLogQuiet())
      MsgBox("Nie udało się utworzyć katalogu szablonów", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  for (const auto& e : fs::directory_iterator(templateFolder, ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code copyError;
    if (ext == ".rtf" && e.is_regular_file(copyError))
      fs::copy_file(e.path(), fs::path(tpl) / e.path().filename(),
                    fs::copy_options::overwrite_existing, copyError);
  }
}

}  // namespace kdx
