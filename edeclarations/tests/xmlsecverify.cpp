/*
 * Checks XML text with libxml2 and libxmlsec1: signature verification, canonicalisation and schema
 * validation. Each public function parses its own document from memory without network access,
 * frees it before returning, and reports text that does not parse as false or an empty string.
 * Both schema checks end in ValidateNode; the SOAP one first copies the payload into a document of
 * its own.
 */
#include "edeclarations/tests/xmlsecverify.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace {

bool InitXmlsec() {
  // The local static runs the three steps once, in this order, stopping at the first that does not
  // return 0. The outcome is remembered, so after a failure later calls return false without
  // trying again.
  static const bool ok = xmlSecInit() == 0 && xmlSecCryptoAppInit(nullptr) == 0 &&
                         xmlSecCryptoInit() == 0;
  return ok;
}

}  // namespace

bool VerifyWithXmlsec(const std::string& xml, const std::string& certPemFile) {
  if (!InitXmlsec()) return false;
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "signed.xml", nullptr,
                                XML_PARSE_NONET);
  if (!doc) return false;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  const xmlChar* ids[] = {BAD_CAST "Id", nullptr};
  // Without a DTD libxml2 does not know that Id is an ID attribute, and a signature reference such
  // as "#x" would not resolve. This must come before the verification.
  xmlSecAddIDs(doc, root, ids);
  xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
  ctx->signKey = xmlSecCryptoAppKeyLoad(certPemFile.c_str(), xmlSecKeyDataFormatCertPem, nullptr,
                                        nullptr, nullptr);
  // A return of 0 means just that the processing finished; whether the signature matched is in the
  // status, so both are tested.
  const bool ok = ctx->signKey && xmlSecDSigCtxVerify(ctx, root) == 0 &&
                  ctx->status == xmlSecDSigStatusSucceeded;
  // Destroying the context also frees signKey.
  xmlSecDSigCtxDestroy(ctx);
  xmlFreeDoc(doc);
  return ok;
}

std::string Libxml2Canonical(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "in.xml", nullptr,
                                XML_PARSE_NONET);
  if (!doc) return {};
  xmlChar* out = nullptr;
  const int length = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &out);
  // A negative length means failure and gives an empty string. The text is copied before xmlFree
  // releases the buffer.
  std::string text = length >= 0 ? std::string(reinterpret_cast<char*>(out), length) : "";
  xmlFree(out);
  xmlFreeDoc(doc);
  return text;
}

#include <libxml/xmlschemas.h>

namespace {

bool ValidateNode(xmlDocPtr doc, const std::string& schemaFile) {
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(schemaFile.c_str());
  xmlSchemaPtr schema = pctx ? xmlSchemaParse(pctx) : nullptr;
  bool ok = false;
  if (schema) {
    xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
    // Zero means valid; a positive error code and -1 for an internal failure both give false, as
    // does a schema that cannot be parsed.
    ok = xmlSchemaValidateDoc(vctx, doc) == 0;
    xmlSchemaFreeValidCtxt(vctx);
    xmlSchemaFree(schema);
  }
  if (pctx) xmlSchemaFreeParserCtxt(pctx);
  return ok;
}

}  // namespace

std::string ValidateSoapBody(const std::string& envelope, const std::string& schemaFile) {
  xmlDocPtr doc = xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), "soap.xml",
                                nullptr, XML_PARSE_NONET);
  if (!doc) return {};
  xmlNodePtr root = xmlDocGetRootElement(doc);
  xmlNodePtr body = nullptr;
  for (xmlNodePtr n = root->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST "Body") == 0) body = n;
  xmlNodePtr payload = nullptr;
  for (xmlNodePtr n = body ? body->children : nullptr; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) payload = n;
  std::string name;
  if (payload) {
    xmlDocPtr single = xmlNewDoc(BAD_CAST "1.0");
    // The deep copy (last argument 1) leaves the payload in its envelope, so the two documents can
    // be freed separately.
    xmlDocSetRootElement(single, xmlDocCopyNode(payload, single, 1));
    if (ValidateNode(single, schemaFile)) name = reinterpret_cast<const char*>(payload->name);
    xmlFreeDoc(single);
  }
  xmlFreeDoc(doc);
  return name;
}

bool ValidateDocument(const std::string& xml, const std::string& schemaFile) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "doc.xml", nullptr,
                                XML_PARSE_NONET);
  if (!doc) return false;
  const bool ok = ValidateNode(doc, schemaFile);
  xmlFreeDoc(doc);
  return ok;
}
