#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edeclarations/bulk/bulkentry.h"
#include "platform/dao/database.h"

class EdekGatewaySession;
class Gate;
struct XadesSigner;

// The runs of the bulk dialog over its checked entries, grouped by register:
// each ends with a summary and, on request, a detailed report. Cancel (the
// progress window's) is honoured between groups.

// Signs every checked declaration ready for signing (status 16) with the one
// signer, writing it back with status 24 ("Podpisy").
void SignCheckedEntries(std::vector<BulkEntry>& entries, const SubjectNames& names,
                        const XadesSigner& signer);

// Sends every checked signed declaration (status 24): e-declarations through
// the session, JPK packages through the e-document gateway; then asks for
// the receipts of the accepted ones ("Wysylka2"). Gateways that are null
// (the JPK subsystem missing or not needed) fail their rows.
void SendCheckedEntries(std::vector<BulkEntry>& entries, const SubjectNames& names,
                        EdekGatewaySession& session, Gate* eDocuments, Gate* microJpk);

// The run command of the bulk dialog, signing: the certificate and its PIN
// (or the card and its PIN) once for the whole run, then starting() (the
// dialog hides) and the run. False when the run did not start (cancelled
// choice, key or card not opened), the dialog staying as it was.
bool RunBulkSigning(std::vector<BulkEntry>& entries, const SubjectNames& names,
                    const std::function<void()>& starting);
// Sending: the gateway's authority, the sessions the checked rows need and
// the confirmation, then starting() and the run. False when abandoned before
// it started.
bool RunBulkSending(std::vector<BulkEntry>& entries, const SubjectNames& names,
                    const std::function<void()>& starting);

// The summaries of the runs (C checked entries), before the question about
// the detailed report; unregistered: the sendings that went out but whose
// answers the register could not take; stillMarked: those that filed
// nothing whose rows the register could not sign again.
std::string SignSummaryText(int checked, int processed, int signedCount);
std::string SendSummaryText(int checked, int processed, int sent, int rejected, int receipts,
                            int unregistered = 0, int stillMarked = 0);

// The reasons of a failed sending (bits 0-3 of the entry's flags).
std::string SendFailureText(int code);

// What the JPK gateway answered with errors in one run: the rows and the
// different texts, told once after the run.
struct GatewayFailures {
  int rows = 0;
  std::vector<std::string> texts;
  void Add(const std::string& text);
  // The summary shown after the run; empty when nothing failed.
  std::string Summary() const;
};

// Brings the waiting rows of one register's sub key up to date (at most 1024
// per call) and lists them in the report; returns the rows listed. The
// counters gather what the rights left out; failures, when given, gather the
// JPK gateway's errors instead of a message per row.
class ReportData;
int FetchMissingUposOfRegister(platform::dao::CdbRecordset& rs, EdekGatewaySession& session,
                               Gate* eDocuments, Gate* microJpk, ReportData& report,
                               std::int32_t subject, const std::string& sub,
                               const std::string& subjectName, const std::string& employeeName,
                               bool skipPayroll, int& payroll, bool skipVat, int& vat,
                               GatewayFailures* failures = nullptr);

// The command "pobierz brakujące UPO": every register of every firm, its
// employees and every owner ("UPO2").
void FetchMissingUposForAllFirms();

// At most this many waiting rows are handled per register and sub key.
inline constexpr int kMaxWaitingRowsPerRegister = 1024;
