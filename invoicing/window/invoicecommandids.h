#pragma once

// Commands of the invoice window (menu 720) and of its toolbar buttons.
namespace invcmd {

inline constexpr unsigned kMenuId = 720;

// New documents.
inline constexpr int kNewVatInvoice = 32778;
inline constexpr int kNewMarginInvoice = 42233;
inline constexpr int kNewReverseCharge = 42315;
inline constexpr int kNewBill = 32978;
inline constexpr int kNewProForma = 32865;
inline constexpr int kNewMarginProForma = 32866;

// The current document.
inline constexpr int kEdit = 40981;
inline constexpr int kDelete = 40982;
inline constexpr int kCorrect = 32784;
inline constexpr int kCorrectionsInfo = 42170;
inline constexpr int kPayments = 42019;
inline constexpr int kFromProForma = 32804;
inline constexpr int kAdvanceInvoice = 32990;
inline constexpr int kSettlementInvoice = 32991;
inline constexpr int kPrintCurrent = 57607;
inline constexpr int kPrintMany = 32858;

// The clipboard.
inline constexpr int kPurposeIssuing = 32856;
inline constexpr int kPurposeSending = 32857;
inline constexpr int kCopyCurrent = 32862;
inline constexpr int kCopyCurrentAlt = 57634;
inline constexpr int kCopyMany = 32861;
inline constexpr int kShowClipboard = 32863;

inline constexpr int kFilter = 32769;
inline constexpr int kExport = 32977;
inline constexpr int kFind = 40960;
inline constexpr int kFindNext = 40961;

// KSeF.
inline constexpr int kKsefSend = 32868;
inline constexpr int kKsefFetchNumber = 32869;
inline constexpr int kKsefDetails = 32870;
inline constexpr int kKsefRecord = 32871;
inline constexpr int kKsefShowXml = 32872;
inline constexpr int kKsefShowHtml = 32873;
inline constexpr int kKsefSaveXml = 32874;
inline constexpr int kUpoShowXml = 32876;
inline constexpr int kUpoShowHtml = 32877;
inline constexpr int kUpoSave = 32878;

// Operations.
inline constexpr int kGoods = 32771;
inline constexpr int kContractors = 32775;
inline constexpr int kBankAccounts = 32828;
inline constexpr int kContractorPayment = 42020;
inline constexpr int kTransfer = 32836;

// Reports.
inline constexpr int kStock = 32790;
inline constexpr int kShortages = 32793;
inline constexpr int kReservations = 32802;
inline constexpr int kReceivables = 42021;
inline constexpr int kPaymentsRegister = 42022;
inline constexpr int kJpkFa = 32979;

// Pictures of two toolbar buttons are those of these commands.
inline constexpr int kImageFetchNumber = 42273;
inline constexpr int kImageDetails = 42274;

}  // namespace invcmd
