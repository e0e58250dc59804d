#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"

class FirmRecord;
class QWidget;

// What document entry asks of other subsystems, behind seams their UI
// libraries fill at the program's start. Until one is filled, the commands
// that need it show disabled.

// An invoice of KSeF turned into a document of the register.
struct KsefImportRequest {
  std::string ksefNumber;
  std::string xml;
  int registerKind = 0;
  std::string firmNip;
  std::string numberFormat;
  std::uint8_t lumpSumRate = 1;
  int year = 0;
  int month = 0;
  int postingChoice = 0;  // settings.ini [Import] Dekret
};

// The KSeF client's part: the firm's reading token re-read (true: stop, the
// reason was told; the firm record then takes the stored environment and
// token), one invoice's XML fetched in a session (empty when none, told),
// the XML shown as a page, and an invoice read into a document and its
// payments (false: refused or cancelled, told; the document is then unusable).
struct KsefDocumentService {
  std::function<bool(std::int32_t firmId, FirmRecord& firm)> readReadingToken;
  std::function<std::string(const std::string& nip, int environment, const std::string& token,
                            const std::string& ksefNumber)>
      fetchInvoice;
  std::function<void(const std::string& xml)> showHtml;
  std::function<bool(const KsefImportRequest& request, DocRecord& record,
                     std::vector<DocPayment>& payments)>
      readInvoice;
};
void SetKsefDocumentService(KsefDocumentService service);
bool HasKsefDocumentService();
const KsefDocumentService& GetKsefDocumentService();

// The new-fixed-asset wizard of the firm, preset from a fixed-asset purchase.
using FixedAssetWizard =
    std::function<void(std::int32_t firmId, const DocRecord& document, QWidget* parent)>;
void SetFixedAssetWizard(FixedAssetWizard wizard);
bool HasFixedAssetWizard();
void RunFixedAssetWizard(std::int32_t firmId, const DocRecord& document, QWidget* parent);

// The distinct B+R cost descriptions of the firm's documents from the first
// day of the month two months before the month to its last day (empty after
// a database failure, which is shown).
std::vector<std::string> LoadRdDescriptions(std::int32_t firmId, int year, int month);
