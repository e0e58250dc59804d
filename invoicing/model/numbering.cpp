#include "invoicing/model/numbering.h"

#include "base/app/desktop.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ledger/suffix/suffixdate.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

struct NumberRow {
  std::string series;
  std::int16_t type = 0;
  std::int16_t per = 0;
  std::int32_t no = 0;
  std::int32_t id = 0;
};

NumberRow ReadNumberRow(dao::CdbRecordset& rs) {
  NumberRow r;
  ReadFieldString(rs, "series", &r.series);
  ReadFieldAsShort(rs, "Type", &r.type);
  ReadFieldAsShort(rs, "per", &r.per);
  ReadFieldAsLong(rs, "No", &r.no);
  ReadFieldAsLong(rs, "ID", &r.id);
  return r;
}

bool SameSeries(std::string_view a, std::string_view b) { return platform::win::EqualsNoCasePl(a, b); }

bool Monthly(std::int16_t per) { return per % 13 != 0; }

dao::CdbRecordset OpenInvoices(dao::CdbDatabase& db, const char* index) {
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex(index);
  return rs;
}

}  // namespace

std::int16_t InvoicePeriod(const CDate& issueDate, bool monthly) {
  if (issueDate.IsNull()) return 0;
  MonthIndex mi;
  mi.Set(issueDate.year(), issueDate.month());
  return static_cast<std::int16_t>(MonthIndexTo13(monthly, mi.value));
}

namespace numbering_detail {

void NextNumber(dao::CdbDatabase& db, std::string_view series, bool monthly, bool jointNumbering,
                std::int16_t type, const CDate& issueDate, std::int32_t& number,
                std::string& suffix) {
  const std::int16_t per = InvoicePeriod(issueDate, monthly);
  const bool joint = JointNumberingApplies(jointNumbering, type);
  number = 0;
  suffix.clear();
  {
    dao::CdbRecordset rs = OpenInvoices(db, "TypedNr");
    rs.Seek("<", {dao::Variant(series), dao::Variant(type), dao::Variant(static_cast<std::int16_t>(per + 1))});
    if (!rs.GetNoMatch()) {
      const NumberRow r = ReadNumberRow(rs);
      if (SameSeries(r.series, series) && r.type == type) {
        if (r.per == per && !joint) number = r.no;
        if (Monthly(r.per) == Monthly(per)) {
          std::string stored;
          ReadFieldString(rs, "NoSuffix", &stored);
          CDate from;
          GetDateField(rs, "DocDate", from);
          suffix = UpdateSuffixDate(stored, from.ToPacked(), issueDate.ToPacked());
        }
      }
    }
  }
  if (joint) {
    dao::CdbRecordset rs = OpenInvoices(db, "Nr");
    rs.Seek("<", {dao::Variant(series), dao::Variant(static_cast<std::int16_t>(per + 1))});
    for (; !rs.GetNoMatch() && !rs.GetBOF(); rs.MovePrevious()) {
      const NumberRow r = ReadNumberRow(rs);
      if (!SameSeries(r.series, series) || r.per != per) break;
      if (r.type != -1 && r.type != 4) {
        number = r.no;
        break;
      }
    }
  }
  ++number;
}

std::int32_t CheckNumber(dao::CdbDatabase& db, std::string_view series, const CDate& issueDate,
                         std::int32_t number, std::int32_t id, bool monthly, bool jointNumbering,
                         std::int16_t type) {
  const std::int16_t per = InvoicePeriod(issueDate, monthly);
  const auto next = static_cast<std::int16_t>(per + 1);
  bool conflict = false;
  std::int32_t last = 0;
  if (JointNumberingApplies(jointNumbering, type)) {
    dao::CdbRecordset rs = OpenInvoices(db, "Nr");
    rs.Seek(">=", {dao::Variant(series), dao::Variant(per), dao::Variant(number)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      const NumberRow r = ReadNumberRow(rs);
      if (!SameSeries(r.series, series) || r.per != per || r.no != number) break;
      if (r.type >= 0 && r.id != id) conflict = true;
    }
    rs.Seek("<", {dao::Variant(series), dao::Variant(next)});
    for (; !rs.GetNoMatch() && !rs.GetBOF(); rs.MovePrevious()) {
      const NumberRow r = ReadNumberRow(rs);
      if (!SameSeries(r.series, series) || r.per != per) break;
      if (r.type < 0 || r.id == id) continue;
      last = r.no;
      break;
    }
  } else {
    dao::CdbRecordset rs = OpenInvoices(db, "TypedNr");
    rs.Seek("=", {dao::Variant(series), dao::Variant(type), dao::Variant(per), dao::Variant(number)});
    if (!rs.GetNoMatch() && ReadNumberRow(rs).id != id) conflict = true;
    rs.Seek("<", {dao::Variant(series), dao::Variant(type), dao::Variant(next)});
    if (!rs.GetNoMatch()) {
      const NumberRow r = ReadNumberRow(rs);
      if (SameSeries(r.series, series) && r.type == type && r.per == per) last = r.no;
    }
  }
  return conflict ? last + 1 : number;
}

}  // namespace numbering_detail

bool NextInvoiceNumber(dao::CdbDatabase& db, std::string_view series, bool monthly,
                       bool jointNumbering, std::int16_t type, const CDate& issueDate,
                       std::int32_t& number, std::string& suffix) {
  try {
    numbering_detail::NextNumber(db, series, monthly, jointNumbering, type, issueDate, number, suffix);
    return true;
  } catch (const dao::CdbException& e) {
    number = 0;
    ShowDaoError(e);
    return false;
  }
}

std::int32_t CheckInvoiceNumber(dao::CdbDatabase& db, std::string_view series,
                                const CDate& issueDate, std::int32_t number, std::int32_t id,
                                bool monthly, bool jointNumbering, std::int16_t type) {
  try {
    return numbering_detail::CheckNumber(db, series, issueDate, number, id, monthly, jointNumbering,
                                         type);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return number;
  }
}

bool AskSeriesNumberingMode(dao::CdbDatabase& db, std::string_view series, int year,
                            std::uint8_t& monthly, bool quiet) {
  try {
    WaitCursorScope wait;
    dao::CdbRecordset rs = OpenInvoices(db, "Nr");
    const auto first = static_cast<std::int16_t>(year * 13);
    rs.Seek(">=", {dao::Variant(series), dao::Variant(first)});
    if (!rs.GetNoMatch()) {
      const NumberRow r = ReadNumberRow(rs);
      if (SameSeries(r.series, series) && r.per <= first + 12) {
        monthly = Monthly(r.per) ? 1 : 0;
        return true;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (quiet) return false;
  const std::string text = "Nie wystawiono jeszcze dokumentów tej serii w roku " + std::to_string(year) +
                           ".\nCzy zastosować numerację " + (monthly ? "miesięczną" : "roczną") +
                           "?\n[Nie] oznacza wybór numeracji " + (monthly ? "rocznej" : "miesięcznej") +
                           ",\n[Anuluj] - rezygnację z wystawienia.";
  switch (MsgBox(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return true;
    case IDNO:
      monthly = monthly ? 0 : 1;
      return true;
    default:
      return false;
  }
}

bool AskSeriesNumberingMode(std::int32_t firmId, std::string_view series, int year,
                            std::uint8_t& monthly, bool quiet) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return false;
  return AskSeriesNumberingMode(*ref.GetDatabase(), series, year, monthly, quiet);
}
