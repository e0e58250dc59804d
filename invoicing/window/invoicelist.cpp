#include "invoicing/window/invoicelist.h"

#include "bank/currency/currencyrate.h"
#include "base/dates/monthnames.h"
#include "database/fields/fieldhelpers.h"
#include "invoicing/model/invoicerow.h"
#include "invoicing/window/invoicecommandids.h"

namespace dao = platform::dao;

void ReadInvoiceRowState(dao::CdbRecordset& row, dao::CdbRecordset* sesh, InvoiceRowState& out) {
  out = InvoiceRowState();
  ReadFieldAsLong(row, "ID", &out.id);
  ReadFieldString(row, "series", &out.series);
  GetDateField(row, "DocDate", out.issueDate);
  GetDateField(row, "ShipDate", out.shipDate);
  ReadFieldAsShort(row, "Type", &out.type);
  ReadFieldByte(row, "typex", &out.typex);
  ReadFieldAsLong(row, "No", &out.number);
  ReadFieldString(row, "NoSuffix", &out.suffix);
  GetAmountField(row, "DocAmt", out.total);
  ReadFieldString(row, "NIP", &out.nip);
  ReadFieldString(row, "Name", &out.name);
  ReadFieldString(row, "Address", &out.address);
  ReadFieldAsLong(row, "ApplyToID", &out.applyToId);
  ReadFieldAsLong(row, "ApplyNo", &out.applyNumber);
  ReadFieldString(row, "ApplyNoSuffix", &out.applySuffix);
  std::uint8_t corr = 0;
  ReadFieldByte(row, "CorrCnt", &corr);
  out.corrCount = corr;
  ReadFieldString(row, "ref", &out.ksefRef);
  ReadFieldTime(row, "time_sent", &out.timeSent);
  ReadFieldTime(row, "time_done", &out.timeDone);
  ReadFieldString(row, "sesh_no", &out.seshNo);
  ReadFieldString(row, "full_no", &out.fullNo);
  ReadFieldString(row, "digest", &out.digest);
  ReadFieldString(row, "failure", &out.failure);
  out.currency = ReadStoredCurrency(row).Code();
  std::int16_t spare2 = 0;
  ReadFieldAsShort(row, "spare2", &spare2);
  out.marginKind = MarginKindOfOption(static_cast<std::uint8_t>(spare2 & 0xFF));
  out.reverseCharge = (spare2 & 0x10) != 0;
  std::uint8_t docType = 0;
  ReadFieldByte(row, "doc_type", &docType);
  out.reserves = docType == 1;
  if (!sesh || out.seshNo.empty()) return;
  sesh->Seek("=", {dao::Variant(out.seshNo)});
  if (sesh->GetNoMatch()) return;
  std::uint8_t batch = 0;
  ReadFieldBool(*sesh, "batch", &batch);
  out.batch = batch != 0;
  std::string upo;
  ReadFieldString(*sesh, "UPO", &upo);
  out.hasUpo = !upo.empty();
  if (out.batch && out.failure.empty()) ReadFieldString(*sesh, "failure", &out.failure);
}

std::string InvoiceKindCode(const InvoiceRowState& row) {
  switch (row.type) {
    case 0:
    case 2:
      if (row.marginKind != 0) return "FVm";
      if (row.reverseCharge) return "FVoo";
      if (row.typex == 1) return "ZAL";
      if (row.typex == 2) return "ROZ";
      return "FV";
    case 1:
    case 3:
      return row.typex == 1 ? "rachunek" : "RU";
    case -1:
      return row.typex != 0 ? "zamówienie" : "proforma";
    default:
      return {};
  }
}

std::string CorrectionCountText(int count) {
  if (count == 1) return "1 korekta";
  const int last = count % 10;
  const int tens = count / 10 % 10;
  // By the tens digit, so that 112 reads "korekt" as 12 does.
  if (last >= 2 && last <= 4 && tens != 1) return std::to_string(count) + " korekty";
  return std::to_string(count) + " korekt";
}

std::string InvoiceApplyToText(const InvoiceRowState& row) {
  if (row.IsCorrection()) return std::to_string(row.applyNumber) + row.applySuffix;
  if (row.corrCount != 0) return CorrectionCountText(row.corrCount);
  if ((row.type == 0 || row.type == 1) && row.applyNumber != 0)
    return std::to_string(row.applyNumber) + row.applySuffix;
  return {};
}

std::string InvoiceKsefStatus(const InvoiceRowState& row) {
  if (!row.failure.empty()) return "odrzucona";
  if (row.hasUpo) return "UPO";
  if (row.timeDone != 0) return "przyjęta";
  return {};
}

int InvoiceRowMarking(const InvoiceRowState& row) {
  if (row.IsCorrection()) return 5;
  switch (row.type) {
    case -1:
      return row.reserves ? 2 : 1;
    case 0:
      return 3;
    case 1:
      return 4;
    default:
      return 0;
  }
}

std::string InvoiceTotalText(const InvoiceRowState& row) {
  return row.total.FormatEx(true, 2, true, false, true) + " " + row.currency;
}

bool IsInvoiceCommandEnabled(int id, const InvoiceRowState* row) {
  using namespace invcmd;
  switch (id) {
    case kNewVatInvoice:
    case kNewMarginInvoice:
    case kNewReverseCharge:
    case kNewBill:
    case kNewProForma:
    case kNewMarginProForma:
    case kPurposeIssuing:
    case kPurposeSending:
    case kShowClipboard:
    case kFilter:
    case kGoods:
    case kContractors:
    case kBankAccounts:
    case kContractorPayment:
    case kTransfer:
    case kStock:
    case kShortages:
    case kReservations:
    case kReceivables:
    case kPaymentsRegister:
      return true;
    default:
      break;
  }
  if (!row) return false;
  const InvoiceRowState& r = *row;
  switch (id) {
    case kEdit:
    case kPrintCurrent:
    case kPrintMany:
    case kCopyMany:
    case kExport:
    case kFind:
    case kFindNext:
    case kJpkFa:
      return true;
    case kDelete:
      return r.seshNo.empty() || !r.failure.empty();
    case kCorrect:
      return r.type == 0 || r.type == 1 || (r.type == -1 && r.typex == 1);
    case kCorrectionsInfo:
      return r.corrCount != 0;
    case kPayments:
      return r.type == 0 || r.type == 1;
    case kFromProForma:
      return r.type == -1 && r.typex == 0;
    case kAdvanceInvoice:
    case kSettlementInvoice:
      return (r.type == -1 || r.type == 0) && r.typex == 1;
    case kCopyCurrent:
    case kCopyCurrentAlt:
      return (r.type == -1 && r.typex != 2) || (r.type == 0 && r.typex == 0) || (r.type == 1 && r.typex == 1);
    case kKsefSend:
    case kKsefRecord:
      return r.type >= 0 && r.type <= 3 &&
             (r.seshNo.empty() || !r.failure.empty() || r.MayBeInKsef());
    case kKsefFetchNumber:
      return r.AwaitingNumber();
    case kKsefDetails:
      return !r.seshNo.empty();
    case kKsefShowXml:
    case kKsefShowHtml:
    case kKsefSaveXml:
      return r.type >= 0;
    case kUpoShowXml:
    case kUpoShowHtml:
    case kUpoSave:
      // An accepted invoice has a receipt of its own before its session's.
      return r.hasUpo || (r.timeDone != 0 && !r.ksefRef.empty());
    default:
      return false;
  }
}

namespace {
std::string PeriodText(int year, int filterMonth) {
  return filterMonth ? FormatMonthYear(year, filterMonth) : std::to_string(year);
}
}  // namespace

std::string InvoiceWindowCaption(const std::string& shortName, const std::string& series, int year,
                                 int filterMonth, bool monthly) {
  return shortName + ", faktury serii " + (series.empty() ? std::string("bez nazwy") : series) + ", " +
         PeriodText(year, filterMonth) + ", numeracja " + (monthly ? "miesięczna" : "roczna");
}

std::string InvoiceWindowTab(bool kindWord, bool useCode, const std::string& shortName, const std::string& code,
                             const std::string& series, int year, int filterMonth) {
  std::string tab;
  if (kindWord) tab = "faktury ";
  if (!series.empty()) tab += (kindWord ? "serii " : "seria ") + series + ", ";
  tab += PeriodText(year, filterMonth) + ", ";
  tab += useCode && !code.empty() ? code : shortName;
  return tab;
}

bool InvoiceRowInRange(const std::string& rowSeries, const CDate& date, const std::string& series,
                       const CDate& from, const CDate& to) {
  return rowSeries == series && !(date < from) && !(to < date);
}
