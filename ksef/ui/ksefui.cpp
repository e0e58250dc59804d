#include "ksef/ui/ksefui.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "documents/ui/entry/entryservices.h"
#include "firms/firmrecord.h"
#include "firms/ui/firmpages.h"
#include "ksef/fa/fareader.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/offline/ksefcert.h"
#include "ksef/query/ksefquery.h"
#include "ksef/tokens/kseftokens.h"
#include "ksef/ui/ksefclient.h"

namespace {

constexpr int kHousekeepingMs = 15 * 60 * 1000;

// The NIP digits of a stored firm; empty (told) when it has none of ten.
std::string FirmNipDigits(std::int32_t firmId) {
  FirmRecord firm;
  const std::string nip = firmId != 0 && firm.Load(firmId) ? DigitsOnly(firm.Nip()) : std::string();
  if (nip.size() != 10) {
    MsgBox("Niepoprawny NIP firmy");
    return {};
  }
  return nip;
}

// The firm sheet's "Wygeneruj token" and "Unieważnij token": the accounting
// module (1) asks for reading, the invoicing module (2) for reading and issuing.
KsefTokenService TokenService() {
  KsefTokenService service;
  service.generate = [](QWidget*, std::int32_t firmId, int module, bool demo, std::string& token) {
    const std::string nip = FirmNipDigits(firmId);
    if (nip.empty()) return false;
    const bool invoicing = module == 2;
    token = GenerateKsefToken(demo ? 1 : 0, nip,
                              invoicing ? "fakturowanie w Kalderach" : "księgowanie w Kalderach",
                              invoicing ? kKsefRoleRead | kKsefRoleWrite : kKsefRoleRead);
    return !token.empty();
  };
  service.revoke = [](QWidget*, std::int32_t firmId, int, bool demo, const std::string& token) {
    const std::string nip = FirmNipDigits(firmId);
    return !nip.empty() && RevokeSelectedKsefToken(demo ? 1 : 0, nip, token);
  };
  service.enrollOffline = [](QWidget*, std::int32_t firmId, bool demo) {
    const std::string nip = FirmNipDigits(firmId);
    return !nip.empty() && EnrollKsefOfflineCertificate(demo ? 1 : 0, nip);
  };
  service.describeOffline = [](std::int32_t firmId, bool demo) {
    FirmRecord firm;
    const std::string nip = firm.Load(firmId) ? DigitsOnly(firm.Nip()) : std::string();
    return nip.size() == 10 ? DescribeKsefOfflineCertificate(nip, demo ? 1 : 0) : std::string();
  };
  return service;
}

// Document entry's KSeF number: the firm's reading token, the invoice
// fetched in the firm's session, its page, and the invoice read into a
// document as a single interactive import (the reader decides between sale
// and purchase; the posting choice 1 books a purchase as goods for resale).
KsefDocumentService DocumentService() {
  KsefDocumentService service;
  service.readReadingToken = ReadFirmReadingToken;
  service.fetchInvoice = [](const std::string& nip, int environment, const std::string& token,
                            const std::string& ksefNumber) {
    KsefSessionHolder session;
    if (!AcquireKsefSession(session, nip, environment, token)) return std::string();
    std::string xml = session->GetInvoice(ksefNumber);
    ReleaseKsefSession(session);
    return xml;
  };
  service.showHtml = ShowKsefInvoiceAsHtml;
  service.readInvoice = [](const KsefImportRequest& request, DocRecord& record,
                           std::vector<DocPayment>& payments) {
    KsefReadOptions options =
        KsefReadOptionsForFirm(request.ksefNumber, request.registerKind, request.firmNip, request.numberFormat,
                               request.lumpSumRate, request.year, request.month);
    options.direction = 1;
    options.goodsForResale = request.postingChoice == 1;
    return ReadKsefInvoiceXml(request.xml, options, record, payments);
  };
  return service;
}

}  // namespace

void InstallKsefUi() {
  SetKsefCtrlSource(
      [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; });
  SetKsefTokenService(TokenService());
  SetKsefDocumentService(DocumentService());
  InstallKsefClientPort();
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The timer fires only from the program's loop (inside dialogs too); the
  // housekeeping there ends idle sessions without a message.
  auto* timer = new QTimer(app);
  timer->setInterval(kHousekeepingMs);
  QObject::connect(timer, &QTimer::timeout, [] { KsefConnectionManager::Instance().Housekeep(); });
  timer->start();
  QObject::connect(app, &QCoreApplication::aboutToQuit,
                   [] { KsefConnectionManager::Instance().Close(); });
}
