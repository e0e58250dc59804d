#include "vatregisters/oss/ossregister.h"

#include "bank/rates/ratedates.h"
#include "base/dates/calendar.h"
#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "platform/dao/dao.h"
#include "vatregisters/oss/osseuro.h"
#include "vatregisters/oss/ossrates.h"
#include "vatregisters/oss/ossrules.h"

namespace dao = platform::dao;

namespace oss {

namespace {

int YearOf(std::uint16_t monthIndex) { return monthIndex / 12; }
int MonthOf(std::uint16_t monthIndex) { return monthIndex % 12 + 1; }

std::string QuarterOf(int quarter, int year) {
  return std::to_string(quarter) + " kw. " + std::to_string(year);
}

}  // namespace

bool CheckOssQuarter(std::uint16_t quarterEnd) {
  if (quarterEnd > kLastMonthBeforeOss) return true;
  MsgBox(kTooEarlyText);
  return false;
}

std::string QuarterText(std::uint16_t quarterEnd) {
  return QuarterOf(MonthOf(quarterEnd) / 3, YearOf(quarterEnd));
}

int CorrectionQuarter(std::uint16_t korekta) { return (korekta % 12 + 1) / 3; }
int CorrectionYear(std::uint16_t korekta) { return korekta / 12; }

std::string CorrectionText(std::uint16_t korekta) {
  return QuarterOf(CorrectionQuarter(korekta), CorrectionYear(korekta));
}

CDate QuarterFirstDay(std::uint16_t quarterEnd) {
  const int first = quarterEnd - 2;
  return CDate(YearOf(static_cast<std::uint16_t>(first)), MonthOf(static_cast<std::uint16_t>(first)),
               1);
}

CDate QuarterLastDay(std::uint16_t quarterEnd) {
  const int year = YearOf(quarterEnd);
  const int month = MonthOf(quarterEnd);
  return CDate(year, month, DaysInMonth(year, month));
}

void ReadOssRow(dao::CdbRecordset& rs, OssEntry& e) {
  GetDateField(rs, "dt", e.dt);
  std::int16_t shortValue = 0;
  ReadFieldAsShort(rs, "korekta", &shortValue);
  e.korekta = static_cast<std::uint16_t>(shortValue);
  ReadFieldString(rs, "trg", &e.trg);
  GetAmountField(rs, "vat", e.vat);
  shortValue = 0;
  ReadFieldAsShort(rs, "rate", &shortValue);
  e.rate = CRatio(shortValue);
  std::uint8_t flag = 0;
  ReadFieldBool(rs, "reduced", &flag);
  e.reduced = flag != 0;
  GetAmountField(rs, "net", e.net);
  ReadFieldBool(rs, "goods", &flag);
  e.goods = flag != 0;
  ReadFieldString(rs, "src", &e.src);
  ReadFieldBool(rs, "nipf", &flag);
  e.nipf = flag != 0;
  ReadFieldString(rs, "nip", &e.nip);
  ReadFieldString(rs, "cy_code", &e.currency);
  e.description.clear();
  for (const char* field : {"descr1", "descr2", "descr3"}) {
    std::string piece;
    ReadFieldString(rs, field, &piece);
    e.description += piece;
    if (DescriptionLength(piece) < kDescriptionPiece) break;
  }
}

void WriteOssRow(dao::CdbRecordset& rs, const OssEntry& e) {
  WriteFieldDate(rs, "dt", &e.dt);
  SetFieldShort(rs, "korekta", e.korekta);
  SetFieldString(rs, "trg", e.trg);
  WriteFieldAmount(rs, "vat", &e.vat);
  SetFieldInt16(rs, "rate", e.rate.GetValue());
  WriteFieldBool(rs, "reduced", e.reduced);
  WriteFieldAmount(rs, "net", &e.net);
  WriteFieldBool(rs, "goods", e.goods);
  SetFieldString(rs, "src", e.src);
  WriteFieldBool(rs, "nipf", e.nipf);
  SetFieldString(rs, "nip", e.nip);
  SetFieldString(rs, "cy_code", e.currency);
  const std::u32string chars = ToCodePoints(e.description);
  const char* fields[] = {"descr1", "descr2", "descr3"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t from = std::min(chars.size(), i * kDescriptionPiece);
    // The last column takes the rest, so nothing is dropped without a word:
    // the dialog refuses descriptions longer than the three columns.
    const std::size_t count = i < 2 ? kDescriptionPiece : std::u32string::npos;
    SetFieldString(rs, fields[i], FromCodePoints(std::u32string_view(chars).substr(from, count)));
  }
}

void SaveOssEntry(dao::CdbRecordset& rs, bool isNew, const OssEntry& entry) {
  if (isNew)
    rs.AddNew();
  else
    rs.Edit();
  WriteOssRow(rs, entry);
  rs.Update();
  if (isNew) rs.SetBookmark(rs.GetLastModified());
}

std::string StoredDescription(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') continue;
    out += typed[i];
  }
  return out;
}

int DescriptionLength(std::string_view stored) {
  return static_cast<int>(ToCodePoints(stored).size());
}

std::string DescriptionTooLongText(int excess) {
  const char* ending = excess == 1 ? "" : excess <= 4 ? "i" : "ów";
  return "Opis jest za długi o " + std::to_string(excess) + " znak" + ending;
}

std::vector<CorrectionChoice> CorrectionChoices(std::uint16_t quarterEnd) {
  std::vector<CorrectionChoice> out{{"nie", 0}};
  for (int k = 1; k <= 12; ++k) {
    const int index = quarterEnd - 3 * k;
    if (index <= kLastMonthBeforeOss) break;
    const auto korekta = static_cast<std::uint16_t>(index);
    out.push_back({QuarterText(korekta), korekta});
  }
  return out;
}

std::string RateText(CRatio rate) { return rate.Format(true, true, true, true, true); }

const char* RateKindText(bool reduced) { return reduced ? "obniżona" : "podstawowa"; }

const char* SupplyKindText(bool goods) { return goods ? "dostawa towarów" : "świadczenie usług"; }

std::vector<RateChoice> RateChoices(std::string_view country, std::uint16_t monthIndex) {
  std::vector<RateChoice> out;
  const OssRateEntry* entry = FindOssRates(country, monthIndex);
  if (!entry) return out;
  std::uint32_t index = 0;
  for (CRatio rate : entry->Rates()) {
    const std::uint32_t data =
        static_cast<std::uint16_t>(rate.GetValue()) | (index > 0 ? 1u << 16 : 0u);
    out.push_back({RateText(rate), data});
    ++index;
  }
  return out;
}

int FindRateChoice(const std::vector<RateChoice>& choices, CRatio rate, bool reduced) {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].rate() == rate && choices[i].reduced() == reduced) return static_cast<int>(i);
  return -1;
}

std::string RateNotInForceText(std::string_view country, const CDate& date, CRatio rate) {
  return "Stawka " + RateText(rate) + " nie obowiązuje w kraju konsumpcji " + std::string(country) +
         " w dniu " + date.Format(true) +
         " według tabeli stawek państw członkowskich.\nTrzeba wybrać stawkę z listy.";
}

CAmount DeriveOssBase(CAmount vat, CRatio rate) {
  if (vat.IsZero()) return CAmount();
  if (rate.IsNull() || rate.GetValue() == 0) return CAmount::Null();
  CAmount base = MultiplyAmountByDouble(vat, 1.0 / (rate.GetValue() / 10000.0));
  return base.Round(2);
}

void ReportOssForViuDo(std::int32_t firmId, const std::string& firmName, int year, int month) {
  const int quarter = month / 3;
  const std::string period = QuarterOf(quarter, year) + " r.";
  ReportData c2, c3, c5;
  c2.title = "Dostawy z państwa identyfikacji uwzględnione w VIU-DO za " + period;
  c3.title = "Dostawy z innych państw uwzględnione w VIU-DO za " + period;
  c5.title = "Korekty uwzględnione w VIU-DO za " + period;
  for (ReportData* r : {&c2, &c3, &c5}) {
    r->subtitle = firmName;
    r->showCounter = true;
    r->AddColumn("Lp.", 5, 1, 0, 2);
    r->AddColumn("Data", 12, 0, 0, 2);
    r->AddColumn("Kraj konsumpcji", 12, 0, 0, 2);
  }
  c3.AddColumn("Kraj działalności", 12, 0, 0, 2);
  c3.AddColumn("Nr identyfikacyjny", 20, 0, 0, 2);
  c3.AddColumn("NIP?", 3, 0, 0, 2);
  for (ReportData* r : {&c2, &c3}) {
    r->AddColumn("Rodzaj dostaw", 18, 0, 0, 2);
    r->AddColumn("Rodzaj stawki VAT", 13, 0, 0, 2);
    r->AddColumn("Stawka", 6, 1, 0, 2);
    r->AddColumn("Netto", 13, 1, 0, 2);
    r->AddColumn("VAT", 13, 1, 0, 2);
  }
  c5.AddColumn("Rok", 5, 1, 0, 2);
  c5.AddColumn("Kw.", 3, 1, 0, 2);
  c5.AddColumn("VAT", 13, 1, 0, 2);
  // The amounts are in their own currency; the return converts them at the
  // rate and of the day shown.
  for (ReportData* r : {&c2, &c3, &c5}) {
    r->AddColumn("Waluta", 6, 0, 0, 2);
    r->AddColumn("Kurs EBC", 10, 1, 0, 2);
    r->AddColumn("Data kursu", 12, 0, 0, 2);
  }

  Dict ue;
  ue.Load("UE");
  const auto quarterEnd = static_cast<std::uint16_t>(year * 12 + month - 1);
  const CDate first = QuarterFirstDay(quarterEnd);
  const CDate last = QuarterLastDay(quarterEnd);
  std::vector<OssEntry> entries;
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  try {
    // The entries are chosen by date: none may lie past every day's range.
    CheckUndatedRows(*ref.GetDatabase(), {DatedRows::kOssEntries});
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset("oss", dao::dbOpenTable);
    rs.SetIndex("dt");
    rs.Seek(">=", {dao::Variant::Date(first.ToOleDateValue())});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      OssEntry e;
      ReadOssRow(rs, e);
      if (e.dt.IsNull() || last < e.dt) break;
      entries.push_back(std::move(e));
    }
  } catch (const dao::CdbException& ex) {
    ShowDaoError(ex);
    return;
  }
  ref.Release();
  EuroRateBook rates;
  int n2 = 0, n3 = 0, n5 = 0;
  for (const OssEntry& e : entries) {
    const std::string consumption = ue.Lookup(e.trg, false);
    // A currency that is none is shown as it is: the return refuses it.
    const EuroRate* rate = nullptr;
    if (IsCurrencyCode(e.currency) && !(rate = rates.Get(e.IsCorrection() ? e.korekta : quarterEnd,
                                                          e.currency)))
      return;
    const auto addCurrency = [&](ReportData& r) {
      r.AddText(e.currency);
      r.AddText(rate && !rate->IsEuro() ? rate->Text() : std::string());
      if (rate && !rate->IsEuro())
        r.AddDate(rate->date.ToPacked());
      else
        r.AddText({});
    };
    if (e.IsCorrection()) {
      c5.AddRow();
      c5.AddInt(++n5);
      c5.AddDate(e.dt.ToPacked());
      c5.AddText(consumption);
      c5.AddInt(CorrectionYear(e.korekta));
      c5.AddInt(CorrectionQuarter(e.korekta));
      c5.AddAmount(e.vat);
      addCurrency(c5);
      continue;
    }
    const bool fromAbroad = !e.src.empty() && e.src != "PL";
    ReportData& r = fromAbroad ? c3 : c2;
    r.AddRow();
    r.AddInt(fromAbroad ? ++n3 : ++n2);
    r.AddDate(e.dt.ToPacked());
    r.AddText(consumption);
    if (fromAbroad) {
      r.AddText(ue.Lookup(e.src, false));
      r.AddText(e.nip);
      r.AddCheck(e.nipf);
    }
    r.AddText(SupplyKindText(e.goods));
    r.AddText(RateKindText(e.reduced));
    r.AddDouble(e.rate.GetValue() / 100.0);
    r.AddAmount(e.net);
    r.AddAmount(e.vat);
    addCurrency(r);
  }
  c2.Show("VIU_C2", false, firmId, 0);
  c3.Show("VIU_C3", false, firmId, 0);
  c5.Show("VIU_C5", false, firmId, 0);
}

}  // namespace oss
