// Writes the sample transfer archive shipped beside the program (demo.kdx),
// which the install wizard imports as the sample database and from which a
// database folder's payroll parameters are refreshed. Made from a fixture
// folder kept in UTF-8 (an archive's table files of fictitious firms and one
// owner, firms.tsv and owners.tsv describing their records: what the firm
// and owner sheets hold and the tax files need, the firms' VAT periods among
// it) and the table of
// the payroll parameters by period with their sources.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/ownerexport.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/firmline.h"
#include "exchange/kdx/label.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "platform/win/codepage.h"

namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The lines of a UTF-8 table, comments (#) and empty lines aside, split at TAB.
std::vector<std::vector<std::string>> Rows(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
      fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string Field(const std::vector<std::string>& row, std::size_t i) {
  return i < row.size() ? row[i] : std::string();
}

// "12.34" as 1234 (two decimals at most, as the table writes them); false for
// anything else.
bool Hundredths(const std::string& text, std::int64_t& out) {
  const std::size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  if (whole.empty() || fraction.size() > 2) return false;
  fraction.resize(2, '0');
  out = 0;
  for (const char c : whole + fraction) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

std::string LineBytes(const kdx::TsvLine& line) { return std::string(kdx::TrimTrailingTabs(line.bytes())) + "\r\n"; }

void SetAddress(auto& record, const std::vector<std::string>& row, std::size_t from) {
  record.SetTown(Field(row, from));
  record.SetStreet(Field(row, from + 1));
  record.SetHouseNumber(Field(row, from + 2));
  record.SetPostOffice(Field(row, from + 4));
}

// The parts of the address the tax files name besides it: the country code,
// voivodeship, district and commune.
void SetRegion(auto& record, const std::vector<std::string>& row, std::size_t from) {
  record.SetCountryCode(Field(row, from));
  record.SetVoivodeship(Field(row, from + 1));
  record.SetDistrict(Field(row, from + 2));
  record.SetCommune(Field(row, from + 3));
}

// "2024-01-31" as a date; 0 for anything else.
PackedDate IsoDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return 0;
  return MakePackedDate(y, m, d);
}

// The table of the payroll parameters into parms.tsv through the file's
// declared columns (the table's columns must be theirs, by name and order):
// amounts in hundredths, rates in ten-thousandths; obniz_zdrow and zal_round
// are numbers; the sources column dropped. The periods must rise.
bool WriteParms(const fs::path& table, const fs::path& out) {
  using K = kdx::ColumnKind;
  const kdx::FileColumns& columns = kdx::PayrollParmsColumns().columns();
  const auto rows = Rows(table);
  if (rows.size() < 2) return false;
  const std::vector<std::string>& names = rows.front();
  if (names.size() != columns.size() + 1) return false;
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (names[c] != columns[c].field) {
      std::fprintf(stderr, "makedemo: column %s of the parameters is not %s\n", names[c].c_str(),
                   columns[c].field.c_str());
      return false;
    }
  std::string file, previous;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.size() != names.size() || row[0] <= previous || IsoDate(row[0]) == 0) {
      std::fprintf(stderr, "makedemo: parameters of %s out of order or incomplete\n", row[0].c_str());
      return false;
    }
    previous = row[0];
    kdx::TsvLine line(&columns);
    line.Date(IsoDate(row[0]));
    for (std::size_t c = 1; c < columns.size(); ++c) {
      std::int64_t value = 0;
      if (!Hundredths(row[c], value)) {
        std::fprintf(stderr, "makedemo: %s of %s is no number\n", names[c].c_str(), row[0].c_str());
        return false;
      }
      const bool number = names[c] == "obniz_zdrow" || names[c] == "zal_round";
      if (columns[c].kind == K::Amount)
        line.Amount(CAmount::FromRaw(value * 100));
      else if (columns[c].kind == K::Flag)
        line.Flag(value != 0);
      else
        line.Integer(static_cast<std::int32_t>(number ? value / 100 : value));
    }
    file += LineBytes(line);
  }
  return WriteBytes(out, file);
}

// The firm's Prds_VAT beside its tables: monthly VAT from the month
// ("2024-01"), its entry as the firm sheet writes it (the MonthIndex, the
// kind, the day the firm became a payer). Nothing for an empty column.
bool WriteVatPeriod(const fs::path& work, const std::string& key, const std::string& month) {
  if (month.empty()) return true;
  int y = 0, m = 0;
  if (month.size() != 7 || std::sscanf(month.c_str(), "%4d-%2d", &y, &m) != 2 || m < 1 || m > 12) {
    std::fprintf(stderr, "makedemo: the VAT month %s of firm %s is no month\n", month.c_str(), key.c_str());
    return false;
  }
  const auto start = static_cast<std::uint16_t>(y * 12 + m - 1);
  std::string entry(4, '\0');
  entry[0] = static_cast<char>(start & 0xFF);
  entry[1] = static_cast<char>(start >> 8);
  entry[2] = 1;  // monthly
  entry[3] = 1;
  fs::create_directories(work / "b" / key);
  return WriteBytes(work / "b" / key / "Prds_VAT", entry);
}

// Copies the fixture's table files in the archive's code page.
bool CopyTables(const fs::path& fixture, const fs::path& work) {
  for (const auto& e : fs::recursive_directory_iterator(fixture)) {
    const fs::path rel = fs::relative(e.path(), fixture);
    if (e.is_directory()) {
      fs::create_directories(work / rel);
      continue;
    }
    const std::string name = rel.string();
    if (name == "firms.tsv" || name == "owners.tsv") continue;
    std::string text = ReadText(e.path());
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines += line + "\r\n";
    if (!WriteBytes(work / rel, pw::FromUtf8(lines, pw::CodePage::Windows1250))) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: makedemo <output archive> <fixture folder> <payroll parameters>\n");
    return 2;
  }
  const fs::path out = argv[1], fixture = argv[2], parms = argv[3];
  const fs::path work = out.string() + ".work";
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  int status = 1;
  if (CopyTables(fixture, work) && WriteParms(parms, work / "parms.tsv")) {
    std::string firms, owners;
    int firmCount = 0, ownerCount = 0;
    for (const auto& row : Rows(fixture / "firms.tsv")) {
      kdx::FirmLine line;
      line.key = Field(row, 0);
      line.record.SetShortName(Field(row, 1));
      line.record.SetNip(Field(row, 2));
      line.record.fullName = Field(row, 3);
      SetAddress(line.record, row, 4);
      line.record.postalCode = Field(row, 7);
      line.record.SetRegon(Field(row, 9));
      SetRegion(line.record, row, 10);
      line.record.SetLongEmail(Field(row, 14));
      line.record.SetTaxOffice(Field(row, 15));
      line.record.SetFlag(firmflag::kLegalPerson, Field(row, 16) == "1");
      if (!WriteVatPeriod(work, line.key, Field(row, 17))) {
        fs::remove_all(work, ec);
        return 1;
      }
      firms += LineBytes(kdx::WriteFirmLine(line, 0));
      ++firmCount;
    }
    for (const auto& row : Rows(fixture / "owners.tsv")) {
      OwnerRecord o;
      o.Init();
      o.SetFirstName(Field(row, 1));
      o.SetSurname(Field(row, 2));
      o.SetNip(Field(row, 3));
      o.SetPesel(Field(row, 4));
      SetAddress(o, row, 5);
      o.SetPostalCode(Field(row, 8));
      o.SetBirthDate(IsoDate(Field(row, 10)));
      SetRegion(o, row, 11);
      o.SetTaxOffice(Field(row, 15));
      owners += LineBytes(kdx::OwnerLine(std::stoi(Field(row, 0)), o));
      ++ownerCount;
    }
    // A fixed time: the same fixture gives the same archive.
    const std::string label = kdx::FormatLabel(kdx::kWholeDatabase, "", firmCount, ownerCount,
                                               "2026-01-01 00:00:00", "Kalder", "");
    if (WriteBytes(work / "frm.tsv", firms) && WriteBytes(work / "wsl25.tsv", owners) &&
        WriteBytes(work / "label.txt", label) &&
        kdx::ZipFolderToArchive(out.string(), work.string(), "KDX" + label))
      status = 0;
  }
  fs::remove_all(work, ec);
  if (status != 0) std::fprintf(stderr, "makedemo: %s not made\n", out.string().c_str());
  return status;
}
