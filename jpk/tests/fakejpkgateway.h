#pragma once

// The ministry's JPK services for tests: the e-document gateway with its own
// RSA key on one local server, the blob storage under its own authority on a
// second, each scripted. The gateway unwraps the package key, decrypts and
// unpacks every part it received, checks hashes and lengths and validates
// the package description, the authorisation data and the JPK against their
// schemas, as the ministry does: a description its schema refuses is
// refused (code 140). Every announced package gets a reference of its own
// (the first of packages kJpkRef), and a finished one is filed unless the
// scripted answer to the finishing refuses it (4xx), before that answer goes
// out or fails to.
#include <gtest/gtest.h>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/json/jsonnode.h"
#include "base/settings/machineini.h"
#include "base/xml/xmldom.h"
#include "docgen/zip/zipfile.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/tests/edektest.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/rsa.h"
#include "platform/crypto/stream.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"

using kalder::testing::LocalHttpsServer;

inline const std::string kJpkRef = "9b3476ca01569d3c000000b0739ca385";
inline const std::string kJpkUpo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie/>";

// Errors of validating a document against a schema of the repository ("" when
// valid). The catalog maps the official addresses to the local copies.
inline std::string SchemaErrors(const std::string& schemaFile, const std::string& document) {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitializeCatalog();
    xmlLoadCatalog(KALDER_SCHEMAS_DIR "/catalog.xml");
  });
  std::string errors;
  xmlSchemaParserCtxtPtr parser =
      xmlSchemaNewParserCtxt((std::string(KALDER_SCHEMAS_DIR "/") + schemaFile).c_str());
  xmlSchemaPtr schema = parser ? xmlSchemaParse(parser) : nullptr;
  if (!schema) return "schema " + schemaFile + " does not compile";
  xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(
      valid,
      [](void* out, xmlError* e) {
        *static_cast<std::string*>(out) += e->message ? e->message : "?";
      },
      &errors);
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                nullptr, XML_PARSE_NONET);
  if (!doc)
    errors = "not well-formed";
  else if (xmlSchemaValidateDoc(valid, doc) != 0 && errors.empty())
    errors = "invalid";
  if (doc) xmlFreeDoc(doc);
  xmlSchemaFreeValidCtxt(valid);
  xmlSchemaFree(schema);
  xmlSchemaFreeParserCtxt(parser);
  return errors;
}

inline platform::crypto::Bytes FromBase64(const std::string& text) {
  platform::crypto::Bytes out(text.size() * 3 / 4 + 3);
  const long n = Base64Decode(text.data(), text.size(), out.data());
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

inline std::string Base64Of(const platform::crypto::Bytes& bytes) {
  return Base64Encode(bytes.data(), bytes.size(), false);
}

// The answer of a scripted step; a fault breaks it off after the step was
// done.
struct ScriptedReply {
  int status = 200;
  std::string body;
  LocalHttpsServer::Response::Fault fault = LocalHttpsServer::Response::Fault::None;
};

inline LocalHttpsServer::Response Answer(const ScriptedReply& reply) {
  LocalHttpsServer::Response response;
  response.status = reply.status;
  response.body = reply.body;
  response.fault = reply.fault;
  return response;
}

class FakeJpkGatewayTest : public EdekTest {
 protected:
  FakeJpkGatewayTest()
      : gateway([this](const LocalHttpsServer::Request& r) { return Held(r, Gateway(r)); }),
        blob([this](const LocalHttpsServer::Request& r) { return Held(r, Blob(r)); }) {
    ministry = kalder::testing::MakeTestIdentity({{{"C", "PL"}, {"CN", "Ministerstwo Finansow"}}},
                                                 nullptr);
    kalder::testing::WritePem(ministry.certificate, files.file("mf.pem"));
  }

  void SetUp() override {
    SetMachineIniString("JPK", "GateHost", gateway.hostPort().c_str());
    SetMachineIniString("JPK", "GateCaFile", gateway.caFile().c_str());
    SetMachineIniString("JPK", "BlobCaFile", blob.caFile().c_str());
    SetMachineIniString("JPK", "KeyCert", files.file("mf.pem").c_str());
    SetMachineIniString("JPK", "MicroHost", gateway.hostPort().c_str());
    SetMachineIniString("JPK", "MicroCaFile", gateway.caFile().c_str());
    SetMachineIniString("JPK", "MicroOldHost", gateway.hostPort().c_str());
    SetMachineIniString("JPK", "MicroOldCaFile", gateway.caFile().c_str());
    oldPause_ = SetGatewayPause([this](int ms) { pauses.push_back(ms); });
  }
  void TearDown() override { SetGatewayPause(oldPause_); }

  // What the gateway found of the package it was given.
  struct Package {
    std::string initUpload;       // as received
    std::string schemaErrors;     // of the description (without its signature)
    std::string authData;         // decrypted DaneAutoryzujace, when given
    std::string authErrors;
    std::vector<std::string> problems;  // hashes, lengths, zips
    std::vector<std::string> jpk;       // the files unpacked
    std::string finishBody;
    platform::crypto::Bytes key, iv;
  };

  // Waits until the held request has come count times; false after 30 s.
  bool AwaitHeld(int count = 1) {
    std::unique_lock<std::mutex> lock(mutex);
    return heldSignal.wait_for(lock, std::chrono::seconds(30), [&] { return held >= count; });
  }

  // Scripted behaviour; every field is read under the mutex.
  std::mutex mutex;
  std::condition_variable heldSignal;
  // A request ("POST /api/Storage/FinishUpload", "PUT /jpk/blob-0": its
  // method and the start of its target) done as usual and then held
  // unanswered, the connection open, until the client goes (its process
  // killed) or a minute passes; held counts its arrivals.
  std::string holdAt;
  int held = 0;
  std::function<std::string(const std::string& fileName, int index)> urlOf;  // default: the blob server
  std::vector<std::pair<std::string, std::string>> extraHeaders;
  bool dropInstruction = false;
  std::deque<ScriptedReply> initReplies;    // replace the usual answer when given
  std::deque<ScriptedReply> finishReplies;  // after filing; default 200
  std::deque<ScriptedReply> blobReplies;    // default 201
  std::deque<ScriptedReply> statusReplies;  // default: code 200 with the receipt
  std::deque<ScriptedReply> microReplies;
  std::function<void()> onStatus;
  std::string jpkSchema;  // validates the unpacked JPK when set
  Package package;                 // the last one announced
  std::vector<Package> packages;   // every one announced, in order
  std::vector<std::string> filed;  // the references of the packages finished
  std::vector<std::string> paths;  // every request of both servers
  std::vector<int> pauses;

  static std::string StatusJson(int code, const std::string& description, const std::string& upo,
                                const std::string& details = "") {
    auto quote = [](const std::string& t) {
      std::string o = "\"";
      for (char c : t) o += c == '"' ? std::string("\\\"") : std::string(1, c);
      return o + "\"";
    };
    return "{\"Code\":" + std::to_string(code) + ",\"Description\":" + quote(description) +
           ",\"Details\":" + quote(details) + ",\"Upo\":" + quote(upo) + "}";
  }

  kalder::testing::TempDir files;
  kalder::testing::TestIdentity ministry;
  LocalHttpsServer gateway;
  LocalHttpsServer blob;

 private:
  LocalHttpsServer::Response Held(const LocalHttpsServer::Request& r,
                                  LocalHttpsServer::Response response) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!holdAt.empty() && (r.method + " " + r.target).rfind(holdAt, 0) == 0) {
      response.delayMs = 60000;
      ++held;
      heldSignal.notify_all();
    }
    return response;
  }

  LocalHttpsServer::Response Gateway(const LocalHttpsServer::Request& r) {
    std::lock_guard<std::mutex> lock(mutex);
    paths.push_back(r.method + " " + r.target);
    LocalHttpsServer::Response response;
    if (r.target == "/api/Storage/InitUploadSigned") return Init(r);
    if (r.target == "/api/Storage/FinishUpload") {
      package.finishBody = r.body;
      Verify();
      packages.back() = package;
      if (!finishReplies.empty()) {
        response = Answer(finishReplies.front());
        finishReplies.pop_front();
      }
      // A refusal files nothing; anything else was done before it was said.
      if (response.status < 400 || response.status > 499) {
        const std::string key = "\"ReferenceNumber\":\"";
        const std::size_t at = r.body.find(key) + key.size();
        filed.push_back(r.body.substr(at, r.body.find('"', at) - at));
      }
      return response;
    }
    if (r.target.rfind("/api/Storage/Status/", 0) == 0 ||
        r.target.rfind("/jpkmicro/Status/", 0) == 0 ||
        r.target.rfind("/?action=GetSendFileInfo", 0) == 0 ||
        r.target.rfind("/?action=GetUpo", 0) == 0) {
      if (onStatus) onStatus();
      if (statusReplies.empty()) {
        response.body = StatusJson(200, "Przetwarzanie dokumentu zakończone poprawnie", kJpkUpo);
      } else {
        response = Answer(statusReplies.front());
        statusReplies.pop_front();
      }
      return response;
    }
    if (r.target == "/jpkmicro/UploadJPK" || r.target == "/") {
      package.initUpload = r.body;
      if (!microReplies.empty()) {
        response.status = microReplies.front().status;
        response.body = microReplies.front().body;
        microReplies.pop_front();
      }
      return response;
    }
    response.status = 404;
    return response;
  }

  LocalHttpsServer::Response Init(const LocalHttpsServer::Request& r) {
    LocalHttpsServer::Response response;
    package = {};
    package.initUpload = r.body;
    packages.push_back(package);
    if (!initReplies.empty()) {
      response = Answer(initReplies.front());
      initReplies.pop_front();
      return response;
    }
    XmlElemRef root = ParseXml(r.body, "InitUpload", true);
    // The signature is checked elsewhere; the description itself must follow
    // its schema, except for the authorisation-data element the 2016 schema
    // lacks, checked by its own schema.
    XmlElemRef plain = ParseXml(r.body, "InitUpload", false);
    plain.RemoveChild("ds:Signature");
    const std::string authText = root.GetChild("AuthData").GetText();
    plain.RemoveChild("AuthData");
    package.schemaErrors = SchemaErrors("jpk/initupload.xsd", plain.ToXmlText(true));
    if (!package.schemaErrors.empty()) {
      packages.back() = package;
      response.status = 400;
      response.body =
          "{\"Message\":\"Dokument InitUpload jest niezgodny ze schematem\",\"Code\":140,"
          "\"RequestId\":\"r\",\"Errors\":[]}";
      return response;
    }
    platform::crypto::RsaDecryptPkcs1(
        ministry.key, FromBase64(root.GetChild("EncryptionKey").GetText()), package.key);
    package.iv = FromBase64(root.FindDescendant("IV").GetText());
    if (!authText.empty()) {
      platform::crypto::Bytes plainAuth;
      platform::crypto::Aes256CbcDecrypt(package.key, package.iv, FromBase64(authText), plainAuth);
      package.authData.assign(plainAuth.begin(), plainAuth.end());
      package.authErrors = SchemaErrors("edeklaracje/sig-2008_v2-0.xsd", package.authData);
    }
    std::string list;
    int index = 0;
    for (XmlElemRef doc = root.GetChild("DocumentList").FirstChild(); doc; doc = doc.NextSibling()) {
      const XmlElemRef signature = doc.FindDescendant("FileSignature");
      const std::string name = signature.GetChild("FileName").GetText();
      if (dropInstruction) continue;
      const std::string url =
          urlOf ? urlOf(name, index) : blob.baseUrl() + "/jpk/blob-" + std::to_string(index) + "?sv=1&sig=x";
      std::string headers = "{\"Key\":\"Content-MD5\",\"Value\":\"" +
                            signature.GetChild("HashValue").GetText() +
                            "\"},{\"Key\":\"x-ms-blob-type\",\"Value\":\"BlockBlob\"}";
      for (const auto& [k, v] : extraHeaders)
        headers += ",{\"Key\":\"" + k + "\",\"Value\":\"" + v + "\"}";
      list += std::string(index ? "," : "") + "{\"BlobName\":\"blob-" + std::to_string(index) +
              "\",\"FileName\":\"" + name + "\",\"Url\":\"" + url +
              "\",\"Method\":\"PUT\",\"HeaderList\":[" + headers + "]}";
      ++index;
    }
    char serial[8];
    std::snprintf(serial, sizeof serial, "%04x", static_cast<unsigned>(packages.size() - 1));
    const std::string ref = packages.size() == 1 ? kJpkRef : kJpkRef.substr(0, 28) + serial;
    packages.back() = package;
    response.body = "{\"ReferenceNumber\":\"" + ref +
                    "\",\"TimeoutInSec\":900,\"RequestToUploadFileList\":[" + list + "]}";
    return response;
  }

  LocalHttpsServer::Response Blob(const LocalHttpsServer::Request& r) {
    std::lock_guard<std::mutex> lock(mutex);
    paths.push_back(r.method + " " + r.target + " " + r.Header("Content-MD5") + " " +
                    r.Header("x-ms-blob-type"));
    blobs[r.target.substr(0, r.target.find('?'))] = r.body;
    LocalHttpsServer::Response response;
    response.status = 201;
    if (!blobReplies.empty()) {
      response.status = blobReplies.front().status;
      response.body = blobReplies.front().body;
      blobReplies.pop_front();
    }
    return response;
  }

  // Opens every part as the ministry would.
  void Verify() {
    XmlElemRef root = ParseXml(package.initUpload, "InitUpload", true);
    int index = 0;
    for (XmlElemRef doc = root.GetChild("DocumentList").FirstChild(); doc;
         doc = doc.NextSibling(), ++index) {
      const std::string stored = blobs["/jpk/blob-" + std::to_string(index)];
      const platform::crypto::Bytes part(stored.begin(), stored.end());
      const XmlElemRef signature = doc.FindDescendant("FileSignature");
      if (std::to_string(part.size()) != signature.GetChild("ContentLength").GetText())
        package.problems.push_back("part length");
      platform::crypto::Md5Stream md5;
      md5.Update(part.data(), part.size());
      if (Base64Of(md5.Final()) != signature.GetChild("HashValue").GetText())
        package.problems.push_back("part MD5");
      platform::crypto::Bytes zip;
      if (!platform::crypto::Aes256CbcDecrypt(package.key, package.iv, part, zip)) {
        package.problems.push_back("part does not decrypt");
        continue;
      }
      kalder::testing::WriteFile(files.file("part.zip"), std::string(zip.begin(), zip.end()));
      std::vector<ZipFileEntry> entries;
      if (!ReadZip(files.file("part.zip"), entries) || entries.size() != 1 ||
          entries[0].name != doc.GetChild("FileName").GetText()) {
        package.problems.push_back("zip");
        continue;
      }
      const std::string& xml = entries[0].data;
      unsigned char digest[32];
      Sha256Digest(xml.data(), xml.size(), digest);
      if (Base64Encode(digest, 32, false) != doc.GetChild("HashValue").GetText())
        package.problems.push_back("SHA-256");
      if (std::to_string(xml.size()) != doc.GetChild("ContentLength").GetText())
        package.problems.push_back("length");
      if (!jpkSchema.empty()) {
        const std::string errors = SchemaErrors(jpkSchema, xml);
        if (!errors.empty()) package.problems.push_back("JPK: " + errors);
      }
      package.jpk.push_back(xml);
    }
  }

  std::map<std::string, std::string> blobs;
  GatewayPause oldPause_;
};
