#pragma once

#include <string>

#include "exchange/kdx/filecolumns.h"
#include "platform/dao/dao.h"

// Table files of a firm's folder read from its database (and, for the
// tokens, from the main database by the firm's NIP). Database and file
// errors pass to the caller.

namespace kdx {

// The columns of BankAcct.tsv, item.tsv, sesh.tsv, tokens.tsv and
// ksefcert.tsv, for their writers and readers.
const FileColumns& BankAccountColumns();
const FileColumns& GoodsColumns();
const FileColumns& KsefSessionColumns();
const FileColumns& FirmTokenColumns();
const FileColumns& KsefCertificateColumns();

void ExportBankAccounts(platform::dao::CdbDatabase& firmDb, const std::string& folder);
void ExportGoods(platform::dao::CdbDatabase& firmDb, const std::string& folder);
void ExportKsefSessions(platform::dao::CdbDatabase& firmDb, const std::string& folder);
// tokens.tsv: the tokens kept for the NIP's digits, as stored (sealed);
// nothing for an empty NIP.
void ExportFirmTokens(platform::dao::CdbDatabase& mainDb, const std::string& nipDigits,
                      const std::string& folder);
// ksefcert.tsv: the NIP's KSeF certificates of type Offline with their keys,
// as stored (sealed under the workstation's key, as the tokens). A row with
// a certificate or key not in the sealed form never leaves: it is left out,
// with a counted line. Nothing for an empty NIP.
void ExportFirmCertificates(platform::dao::CdbDatabase& mainDb, const std::string& nipDigits,
                            const std::string& folder);

}  // namespace kdx
