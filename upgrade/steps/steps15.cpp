// The upgrade step of generation 15: the firms' VAT settlement periods made
// from their legacy quarter lists, their VAT-UE list, and the contractors'
// address joined from its two lines (the schema changes are declared in
// database/upgrade/schema11to15.cpp).
#include <cstring>
#include <map>

#include "base/app/appfiles.h"
#include "base/dates/date.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "base/text/outsidevalue.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/recordlayout.h"
#include "firms/address.h"
#include "upgrade/steps/quarterlist.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

// Bounds both the read buffer and the decoding: at four bytes an entry, at most 256 entries are
// taken.
constexpr std::size_t kQuarterListSize = 1024;

// A default value means no VAT payer and no EU sales, which makes ConvertQuarterList remove both
// period files.
struct FirmVat {
  bool euSales = false;  // spare2 bit 1
  bool payer = false;
  PackedDate since = 0;
};

// Bit 0 of the flag tells quarterly from monthly, bit 1 the cash variant. ConvertQuarterList
// refuses flags above 3 beforehand, so the default case matters only for bytes passed to
// PeriodsFromQuarterList unchecked.
std::uint8_t KindOfQuarterFlag(std::uint8_t flag) {
  switch (flag) {
    case 0: return vatkind::kMonthly;
    case 1: return vatkind::kQuarterly;
    case 2: return vatkind::kMonthlyCash;
    case 3: return vatkind::kQuarterlyCash;
    default: return vatkind::kMonthly;
  }
}

// Months are counted with January as 0, so May 2004 is 2004 * 12 + 4 = 24052. Dividing by 12 gives
// the year back, and the remainder plus 1 the month.
std::uint16_t IndexOf(int year, int month) { return static_cast<std::uint16_t>(year * 12 + month - 1); }

// Every contractor's address is its two lines joined.
void ConvertContractorAddress(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Kontrahent", dao::dbOpenTable);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string first;
    std::string second;
    ReadFieldString(rs, "ADRES_1", &first);
    ReadFieldString(rs, "ADRES_2", &second);
    rs.Edit();
    SetFieldString(rs, "Address", JoinCommaSeparated(first, second));
    rs.Update();
  }
}

// Four bytes an entry, the start with its low byte first: 24052 (0x5DF4) is written as F4 5D, then
// kind and day.
std::string EncodePeriods(const std::vector<VatPeriodEntry>& entries) {
  std::string bytes;
  for (const VatPeriodEntry& e : entries) {
    bytes += static_cast<char>(e.start & 0xFF);
    bytes += static_cast<char>(e.start >> 8);
    bytes += static_cast<char>(e.kind);
    bytes += static_cast<char>(e.day);
  }
  return bytes;
}

// Prds_VAT from QUARTERS (a missing list counts as empty) and Prds_UE by the
// firm's mark; a file error fails the firm's database file.
void ConvertQuarterList(const std::string& firmFolder, const FirmVat& vat) {
  const std::string quarters = FindFileNoCase(firmFolder, "QUARTERS");
  std::string bytes;
  if (PathExists(quarters)) {
    unsigned char head[kQuarterListSize] = {};
    const std::size_t read = ReadLegacyHead(quarters, head, kQuarterListSize);
    // Only the bytes really read are kept. The buffer's zero tail would otherwise decode as
    // monthly entries of the first quarter of 2003.
    bytes.assign(reinterpret_cast<const char*>(head), read);
    // A flag the list does not know is a damaged file, not a monthly
    // period: told with the entry and the flag, and the firm's file fails.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
      if (const auto flag = static_cast<unsigned char>(bytes[i + 2]); flag > 3) {
        // The check comes before either period file is touched, and runs for firms that are not
        // VAT payers too. Entries are numbered from 1, so byte offset 8 is reported as entry 3.
        ShowFileDamagedMessage(quarters + " (" +
                               DescribeUnreadValue("wpis " + std::to_string(i / 4 + 1) + ", flaga",
                                                   std::to_string(flag), ReadAnswer::NotRead("nieznany rodzaj okresu")) +
                               ")");
        throw ToldStepFailure{};
      }
  }
  const std::vector<VatPeriodEntry> periods = PeriodsFromQuarterList(bytes, vat.payer, vat.since);
  const std::string vatFile = FindFileNoCase(firmFolder, "Prds_VAT");
  // Empty only for a firm that is not a VAT payer; a payer gets at least one entry.
  if (periods.empty()) {
    RemoveStepFile(vatFile);
  } else {
    WriteStepFile(vatFile, EncodePeriods(periods));
  }
  const std::string euFile = FindFileNoCase(firmFolder, "Prds_UE");
  if (vat.euSales) {
    // The length must be given, as the literal starts with a zero byte and would otherwise make an
    // empty string.
    WriteStepFile(euFile, std::string("\0\0\xFF\xFF", 4));
  } else {
    RemoveStepFile(euFile);
  }
}

}  // namespace

// Entries keep the list's order, and the registration date can alter only the first. A trailing
// piece shorter than four bytes is ignored.
std::vector<VatPeriodEntry> PeriodsFromQuarterList(std::string_view quarters, bool vatPayer,
                                                   PackedDate payerSince) {
  std::vector<VatPeriodEntry> out;
  if (!vatPayer) return out;
  const int sinceYear = PackedYear(payerSince);
  const int sinceMonth = payerSince != 0 ? static_cast<int>((payerSince >> 8) & 0xFF) : 0;
  const auto sinceDay = static_cast<std::uint8_t>(payerSince & 0xFF);
  const std::uint16_t since = payerSince != 0 ? IndexOf(sinceYear, sinceMonth) : 0;
  const std::size_t count = std::min<std::size_t>(quarters.size() / 4, kQuarterListSize / 4);
  if (count == 0) {
    // A payer without a list settles monthly from the registration month, or from index 0 with day
    // 0 when no date is known.
    out.push_back({since, vatkind::kMonthly, payerSince != 0 ? sinceDay : std::uint8_t{0}});
    return out;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::uint16_t code = 0;
    std::memcpy(&code, quarters.data() + 4 * i, sizeof code);
    const auto flag = static_cast<std::uint8_t>(quarters[4 * i + 2]);
    const int year = (code >> 2) + 2003;
    const int quarter = code & 3;
    // The low two bits are the quarter from 0, the rest the years since 2003. Code 6 gives July
    // 2004; code 5 gives May 2004 instead of April.
    const int firstMonth = year == 2004 && quarter == 1 ? 5 : 3 * quarter + 1;
    VatPeriodEntry entry{IndexOf(year, firstMonth), KindOfQuarterFlag(flag), 0};
    if (i == 0 && payerSince != 0) {
      if (since < entry.start) {
        // Registered 15 February 2005 with a list starting in April: a monthly kind is stretched
        // back to February with day 15, while a quarterly one stays in April behind an added
        // monthly entry for February.
        if ((flag & 1) == 0) {
          entry.start = since;
          entry.day = sinceDay;
        } else {
          out.push_back({since, vatkind::kMonthly, sinceDay});
        }
      } else if (since <= IndexOf(year, 3 * quarter + 3)) {
        // Only plain monthly settlement moves to the registration month; the other kinds keep the
        // quarter's start.
        if (flag == 0 && since > entry.start) entry.start = since;
        const CDate first(MakePackedDate(entry.start / 12, entry.start % 12 + 1, 1));
        const CDate date(payerSince);
        // The day counts from the first of the entry's starting month, so it can pass 31: a
        // quarterly entry from April with registration on 20 May gets 30 + 20 = 50.
        entry.day = static_cast<std::uint8_t>(date.ToSerial() - first.ToSerial() + 1);
      }
    }
    out.push_back(entry);
  }
  return out;
}

bool UpgradeGen15(const std::string& folder) {
  // Must be filled from the main database before any firm file is converted, because firms[id]
  // silently creates a default entry for an unknown firm.
  std::map<long, FirmVat> firms;
  StepPlan plan{15,
                nullptr,
                [&](UpgradeStepFrame&, dao::CdbDatabase& main) {
                  dao::CdbRecordset rs = main.OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
                  for (; !rs.GetEOF(); rs.MoveNext()) {
                    std::int32_t id = 0;
                    std::int16_t spare2 = 0;
                    std::uint8_t payer = 0;
                    CDate since;
                    ReadFieldAsLong(rs, "ID", &id);
                    ReadFieldAsShort(rs, "spare2", &spare2);
                    ReadFieldBool(rs, "PODATNIK_VAT", &payer);
                    GetDateField(rs, "DATA_VAT", since);
                    firms[id] = {(spare2 & 2) != 0, payer != 0, since.ToPacked()};
                  }
                  ConvertContractorAddress(main);
                },
                {{schema::DbKind::Firm, kAtOrAboveTarget,
                  [&](dao::CdbDatabase& db, bool isTemplate, long id) {
                    if (!isTemplate) ConvertQuarterList(FirmFolderOf(folder, id), firms[id]);
                    ConvertContractorAddress(db);
                  }}},
                true};
  plan.wrongVersion = UpgradeStepFrame::WrongVersion::Report;
  // The conversions hold firms and folder by reference, so the plan has to run before this
  // function returns.
  return RunStep(folder, plan);
}
