#pragma once

// A local e-declaration gateway for tests: answers from a queue (or fails to
// answer, kDropped, kCutShort), records the operations called and the pauses
// of the sending.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "base/settings/machineini.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/callbacks.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/upo/upolist.h"
#include "platform/net/testing/localhttpsserver.h"
#include "shell/app/appstate.h"

using kalder::testing::LocalHttpsServer;

inline const std::string kRef = "0123456789abcdef0123456789abcdef";

// Scripted statuses of a gateway that did the request (filed what it was
// sent) and then failed to answer: the connection dropped without a word, or
// the body (sent with 200) cut short.
inline constexpr int kDropped = -1;
inline constexpr int kCutShort = -2;

inline std::string Envelope(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
         "xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\"><soapenv:Body>" +
         inner + "</soapenv:Body></soapenv:Envelope>";
}

inline std::string SendReply(const std::string& ref, int status, const std::string& text) {
  return Envelope(
      "<ns:sendDocumentResponse xmlns:ns=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">" +
      (ref.empty() ? "" : "<ns:refId>" + ref + "</ns:refId>") + "<ns:status>" +
      std::to_string(status) + "</ns:status><ns:statusOpis>" + text +
      "</ns:statusOpis></ns:sendDocumentResponse>");
}

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
  return out;
}

inline std::string UpoReply(int status, const std::string& text, const std::string& upo) {
  return Envelope("<ns:requestUPOResponse xmlns:ns=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">" +
                  (upo.empty() ? "" : "<ns:upo>" + Escaped(upo) + "</ns:upo>") + "<ns:status>" +
                  std::to_string(status) + "</ns:status><ns:statusOpis>" + text +
                  "</ns:statusOpis></ns:requestUPOResponse>");
}

inline const std::string kUpo =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie "
    "xmlns=\"http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Potwierdzenie/\">"
    "<NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów</NazwaPodmiotuPrzyjmujacego>"
    "<NumerReferencyjny>" +
    kRef +
    "</NumerReferencyjny>"
    "<SkrotDokumentu>c2tyb3Q=</SkrotDokumentu><SkrotZlozonejStruktury>c3RydWt0dXJh"
    "</SkrotZlozonejStruktury><NazwaStrukturyLogicznej>VAT-7(20)_v1-0E.xsd</"
    "NazwaStrukturyLogicznej>"
    "<DataWplyniecia>2024-04-20T10:00:00</DataWplyniecia><KodUrzedu>1471</KodUrzedu>"
    "<PESEL1>80010112345</PESEL1><StempelCzasu>2024-04-20T10:00:01</StempelCzasu>"
    "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:Object>"
    "<xades:SigningTime xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\">2024-04-20T10:00:05Z"
    "</xades:SigningTime></ds:Object></ds:Signature></Potwierdzenie>";

// The operation element of a request body.
inline std::string OperationOf(const std::string& body) {
  const std::size_t body_ = body.find("Body>");
  const std::size_t colon = body.find(':', body.find('<', body_));
  const std::size_t end = body.find_first_of(" >", colon);
  if (body_ == std::string::npos || colon == std::string::npos || end == std::string::npos)
    return "INVALID";
  return body.substr(colon + 1, end - colon - 1);
}

class FakeGatewayTest : public EdekTest {
 protected:
  FakeGatewayTest()
      : server([this](const LocalHttpsServer::Request& r) {
          std::lock_guard<std::mutex> lock(mutex);
          const std::string op = opOf ? opOf(r.body) : OperationOf(r.body);
          ops.push_back(op.empty() ? "INVALID" : op);
          LocalHttpsServer::Response response;
          if (!replies.empty()) {
            response.status = replies.front().first;
            response.body = replies.front().second;
            replies.pop_front();
          }
          if (!holdOp.empty() && op == holdOp) {
            // Done, and its answer held while the client waits.
            response.delayMs = 60000;
            ++held;
            heldSignal.notify_all();
          }
          if (response.status == kDropped) response.fault = LocalHttpsServer::Response::Fault::Drop;
          if (response.status == kCutShort) {
            response.status = 200;
            response.fault = LocalHttpsServer::Response::Fault::CutBody;
          }
          response.headers = {{"Content-Type", "application/soap+xml"}};
          return response;
        }) {}

  void SetUp() override {
    SetMachineIniString("eDeklaracje", "GateHost", server.hostPort().c_str());
    SetMachineIniString("eDeklaracje", "GateCaFile", server.caFile().c_str());
    oldPause_ = SetGatewayPause([this](int ms) { pauses.push_back(ms); });
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    oldChooser_ = SetCertificateChooser(
        [](const std::vector<SigningCertificate>&, bool, int& index, std::string& pin) {
          index = 0;
          pin = "1234";
          return true;
        });
    pki.Store("jan.p12", "1234");
    GetProgramSettings().cryptoki = 0;
    PendingUpos().RemoveAllEntries();
  }
  void TearDown() override {
    SetGatewayPause(oldPause_);
    quorin::SetOpenFileHandler(oldOpen_);
    SetCertificateChooser(oldChooser_);
    PendingUpos().RemoveAllEntries();
  }

  // Waits until the held operation has come count times; false after 30 s.
  bool AwaitHeld(int count = 1) {
    std::unique_lock<std::mutex> lock(mutex);
    return heldSignal.wait_for(lock, std::chrono::seconds(30), [&] { return held >= count; });
  }
  // How often the operation was called (under the mutex).
  long Calls(const std::string& op) {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count(ops.begin(), ops.end(), op);
  }

  // A row of firm 7's register as the sendings wrote it.
  struct RegisterRow {
    int status = -1;
    std::string ref, info, upo;
    std::int64_t sent = 0;
  };
  // Firm 7's register, oldest row first.
  std::vector<RegisterRow> RegisterRows() {
    std::vector<RegisterRow> out;
    DbRef db;
    OpenFirmDatabase(db, 7);
    auto rs = db.GetDatabase()->OpenRecordset("edeklar", platform::dao::dbOpenTable);
    rs.SetIndex("ID");
    for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
      RegisterRow r;
      std::int16_t s = 0;
      ReadFieldAsShort(rs, "status", &s);
      r.status = s;
      ReadFieldString(rs, "ref", &r.ref);
      ReadFieldString(rs, "info", &r.info);
      ReadFieldString(rs, "UPO", &r.upo);
      ReadFieldTime(rs, "time_sent", &r.sent);
      out.push_back(r);
    }
    return out;
  }

  // An operation the gateway does (records it; a sending is filed) and then
  // holds unanswered, the connection open, until the client goes (its
  // process killed) or a minute passes; held counts its arrivals.
  std::string holdOp;
  int held = 0;
  // The operation a request calls, "INVALID" when it breaks the gateway's
  // schema (the core tests check it; empty: the body's operation element).
  std::function<std::string(const std::string& body)> opOf;
  // The receipts name their tax office from the dictionaries beside the program.
  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin"};
  TestQualifiedPki pki;
  std::mutex mutex;
  std::condition_variable heldSignal;
  std::deque<std::pair<int, std::string>> replies;
  std::vector<std::string> ops;
  std::vector<int> pauses;
  LocalHttpsServer server;

 private:
  GatewayPause oldPause_;
  quorin::OpenFileHandler oldOpen_;
  CertificateChooser oldChooser_;
};
