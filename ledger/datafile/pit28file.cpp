#include "ledger/datafile/pit28file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "base/files/fileerror.h"
#include "database/pool/dbhelpers.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace pw = platform::win;

namespace {

CAmount ReadAmountAt(const std::uint8_t* p) {
  std::uint64_t raw = 0;
  for (int i = 7; i >= 0; --i) raw = (raw << 8) | p[i];
  return CAmount::FromRaw(static_cast<std::int64_t>(raw));
}

void WriteAmountAt(std::uint8_t* p, CAmount value) {
  auto raw = static_cast<std::uint64_t>(value.GetRaw());
  for (int i = 0; i < 8; ++i) {
    p[i] = static_cast<std::uint8_t>(raw & 0xFF);
    raw >>= 8;
  }
}

// The amount fields the deductions sheet enters, month by month.
constexpr int kEntryAmounts[] = {
    pit28::kLosses,         pit28::kInternet,        pit28::kSocial,         pit28::kRefund,
    pit28::kRehabilitation, pit28::kDonations,       pit28::kDonationsOther, pit28::kHousingOld,
    pit28::kIkze,           pit28::kOtherReliefs1,   pit28::kHealthTax,      pit28::kApprentices,
    pit28::kHousingFund,    pit28::kArt27g,          pit28::kUnemployed,     pit28::kOtherReliefs2,
    pit28::kLoanInterest,   pit28::kDonationsWorship, pit28::kDonationsBlood, pit28::kHealthRevenue};

// The fields the computation writes: offset and size.
constexpr std::pair<int, int> kResultFields[] = {
    {pit28::kStatus, 1},          {pit28::kRevenueDeducted, 8}, {pit28::kTaxDeducted, 8},
    {pit28::kPaid, 8},            {pit28::kPaidComputed, 1},    {pit28::kNonCumulative, 1},
    {pit28::kDue, 8},             {pit28::kHealthDeducted, 8},  {pit28::kReliefs, 1},
    {pit28::kExempt, 8},          {pit28::kBasisMark, pit28::kBasisEnd - pit28::kBasisMark}};

// The yearly block's fields of an annual return: (offset, size).
constexpr std::pair<int, int> kReturnTotals[] = {{0, 8},   {8, 8},    {16, 2},   {18, 8},  {26, 1},  {27, 1},
                                                  {28, 11}, {120, 8}, {128, 8}, {152, 8}, {160, 1}, {161, 71},
                                                  {232, 61}};

void CopyBytes(const Pit28MonthData& from, Pit28MonthData& to, int offset, int size) {
  std::memcpy(to.bytes.data() + offset, from.bytes.data() + offset, static_cast<std::size_t>(size));
}

void InheritDecemberText(Pit28Data& data, int offset) {
  Pit28MonthData& december = data.month(12);
  if (december.bytes[static_cast<std::size_t>(offset)] != 0) return;
  for (int m = 11; m >= 1; --m) {
    const Pit28MonthData& earlier = data.month(m);
    if (earlier.bytes[static_cast<std::size_t>(offset)] != 0) {
      CopyBytes(earlier, december, offset, pit28::kTextSize);
      return;
    }
  }
}

}  // namespace

CAmount Pit28MonthData::GetAmount(int offset) const {
  return ReadAmountAt(bytes.data() + offset);
}

void Pit28MonthData::SetAmount(int offset, CAmount value) {
  WriteAmountAt(bytes.data() + offset, value);
}

std::string Pit28MonthData::GetText(int offset) const {
  const char* p = reinterpret_cast<const char*>(bytes.data() + offset);
  return pw::ToUtf8(std::string_view(p, strnlen(p, pit28::kTextSize - 1)), pw::CodePage::Windows1250);
}

void Pit28MonthData::SetText(int offset, std::string_view text) {
  std::string raw = pw::FromUtf8(text, pw::CodePage::Windows1250);
  if (raw.size() > pit28::kTextSize - 1) raw.resize(pit28::kTextSize - 1);
  std::memset(bytes.data() + offset, 0, pit28::kTextSize);
  std::memcpy(bytes.data() + offset, raw.data(), raw.size());
}

CAmount Pit28YearTotals::GetAmount(int offset) const {
  return ReadAmountAt(bytes.data() + offset);
}

void Pit28YearTotals::SetAmount(int offset, CAmount value) {
  WriteAmountAt(bytes.data() + offset, value);
}

std::string Pit28Data::ToBytes() const {
  std::string out;
  out.reserve(pit28::kFileSize);
  for (const auto& m : months) out.append(reinterpret_cast<const char*>(m.bytes.data()), m.bytes.size());
  out.append(reinterpret_cast<const char*>(totals.bytes.data()), totals.bytes.size());
  return out;
}

bool Pit28Data::FromBytes(std::string_view content) {
  if (content.size() < pit28::kFileSize) return false;
  for (std::size_t i = 0; i < 12; ++i) {
    std::memcpy(months[i].bytes.data(), content.data() + i * pit28::kMonthSize, pit28::kMonthSize);
  }
  std::memcpy(totals.bytes.data(), content.data() + pit28::kMonthsSize, pit28::kTotalsSize);
  return true;
}

std::string Pit28DataFilePath(std::int32_t ownerId, int year) {
  char name[16];
  std::snprintf(name, sizeof name, "PIT28_%02d", ((year % 100) + 100) % 100);
  return pw::JoinPath(GetOwnerFolder(ownerId), name);
}

bool ReadPit28DataFile(std::int32_t ownerId, int year, Pit28Data& data) {
  data = Pit28Data();
  const std::string path = Pit28DataFilePath(ownerId, year);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;
    ShowFileException(FileError::FromErrno(errno ? errno : EIO, path));
    return false;
  }
  std::string content(pit28::kFileSize, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad()) {
    ShowFileException(FileError::FromErrno(EIO, path));
    return false;
  }
  content.resize(static_cast<std::size_t>(in.gcount()));
  if (!data.FromBytes(content)) {
    data = Pit28Data();
    ShowFileDamagedMessage(path);
    return false;
  }
  NormalizeReadPit28Data(data);
  return true;
}

void NormalizeReadPit28Data(Pit28Data& data) {
  data.totals.SetAmount(pit28::kYearExemptTax, data.totals.GetAmount(pit28::kYearExemptTax).Round(0));
  InheritDecemberText(data, pit28::kText1);
  InheritDecemberText(data, pit28::kText2);
}

void MergePit28Fields(const Pit28Data& source, Pit28Data& target, Pit28Fields fields,
                      int firstMonth, int lastMonth) {
  switch (fields) {
    case Pit28Fields::Whole:
      target = source;
      return;
    case Pit28Fields::Entries:
      for (int m = 1; m <= 12; ++m) {
        for (int offset : kEntryAmounts) CopyBytes(source.month(m), target.month(m), offset, 8);
        CopyBytes(source.month(m), target.month(m), pit28::kText1, pit28::kTextSize);
        CopyBytes(source.month(m), target.month(m), pit28::kText2, pit28::kTextSize);
      }
      return;
    case Pit28Fields::ReturnTotals:
      for (auto [offset, size] : kReturnTotals)
        std::memcpy(target.totals.bytes.data() + offset, source.totals.bytes.data() + offset,
                    static_cast<std::size_t>(size));
      return;
    case Pit28Fields::PeriodResults:
      for (int m = std::max(firstMonth, 1); m <= std::min(lastMonth, 12); ++m) {
        for (auto [offset, size] : kResultFields) CopyBytes(source.month(m), target.month(m), offset, size);
      }
      return;
  }
}

bool WritePit28DataFile(std::int32_t ownerId, int year, const Pit28Data& data, Pit28Fields fields,
                        int firstMonth, int lastMonth) {
  const std::string path = Pit28DataFilePath(ownerId, year);
  pw::CreateDirectories(GetOwnerFolder(ownerId));
  const bool written = pw::UpdateFileLocked(path, [&](std::string& content) {
    Pit28Data current;
    // A missing or damaged file gives way to the writer's whole data.
    if (!current.FromBytes(content)) current = data;
    MergePit28Fields(data, current, fields, firstMonth, lastMonth);
    content = current.ToBytes();
    return true;
  });
  if (written) return true;
  const int err = pw::LastFileUpdateError();
  ShowFileException(FileError::FromErrno(err ? err : EIO, path));
  return false;
}
