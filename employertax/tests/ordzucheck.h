#pragma once

// The justification of a correction is the ministry's ORD-ZU(3) attachment;
// its v10-0E schema is at hand (through the schemas' catalog), and so are the
// schemas of PIT-11 (29) 4-0E and PIT-4R (13).
#include <filesystem>
#include <fstream>
#include <string>

#include "base/xml/xmldom.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"

struct OrdZuCheck {
  bool atHand = false;  // the schema is there and compiles
  std::string output;   // xmllint's, or why nothing was checked
};

// xmllint's verdict (--nonet, through the schemas' catalog) on a text against
// a schema of schemas/ (a path below it): empty when the text validates.
inline std::string SchemaVerdict(const std::string& text, const std::string& schema) {
  kalder::testing::TempDir dir;
  const std::string file = dir.file("doc.xml");
  std::ofstream(file, std::ios::binary) << text;
  int status = 0;
  const std::string output = kalder::testing::RunCommand(
      "XML_CATALOG_FILES='" KALDER_SCHEMAS_DIR "/catalog.xml' xmllint --nonet --noout --schema '" KALDER_SCHEMAS_DIR
      "/" + schema + "' '" + file + "' 2>&1",
      &status);
  return status == 0 ? std::string() : output;
}

// Validates the Zalacznik_ORD-ZU element of a declaration's document.
inline OrdZuCheck ValidateOrdZuAttachment(const std::string& document) {
  OrdZuCheck c;
  const XmlElemRef root = ParseXml(document, "Deklaracja", false);
  const XmlElemRef attachment = root.GetChild("Zalaczniki").GetChild("Zalacznik_ORD-ZU");
  if (!attachment) {
    c.atHand = true;
    c.output = "no Zalacznik_ORD-ZU";
    return c;
  }
  const std::string schema = KALDER_SCHEMAS_DIR
      "/common/crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/ORDZU/ORD-ZU(3)_v10-0E.xsd";
  if (!std::filesystem::exists(schema)) {
    c.output = "Waiting for the schema " + schema;
    return c;
  }
  kalder::testing::TempDir dir;
  const std::string file = dir.file("ordzu.xml");
  std::ofstream(file, std::ios::binary) << attachment.ToXmlText(true);
  c.output = kalder::testing::RunCommand("XML_CATALOG_FILES='" KALDER_SCHEMAS_DIR
                                         "/catalog.xml' xmllint --nonet --noout --schema '" +
                                         schema + "' '" + file + "' 2>&1");
  c.atHand = c.output.find("failed to compile") == std::string::npos;
  return c;
}
