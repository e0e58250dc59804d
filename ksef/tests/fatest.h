#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "base/xml/xmldom.h"
#include "firms/firmrecord.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/vatrates.h"
#include "ksef/fa/fawriter.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"

namespace fa_test {

// The selling firm of the examples.
inline FirmRecord Seller() {
  FirmRecord firm;
  firm.SetNip("526-025-02-74");
  firm.fullName = "Biuro Rachunkowe \"Bilans\" Sp. z o.o.";
  firm.SetShortName("Bilans");
  firm.SetStreet("ul. Prosta");
  firm.SetHouseNumber("1");
  firm.SetFlatNumber("2");
  firm.postalCode = "00-001";
  firm.SetTown("Warszawa");
  return firm;
}

inline InvLine Line(const char* name, double quantity, int whole, int fraction, std::uint8_t rate,
                    const char* unit = "szt.", const char* classification = "") {
  InvLine line;
  line.SetDescription(name);
  line.SetUnit(unit);
  line.SetClassification(classification);
  line.quantity = quantity;
  line.price = CAmount::FromParts(whole, fraction);
  line.rateCode = rate;
  return line;
}

// An ordinary invoice of 2024 to a Polish buyer, its total from its lines.
inline ClipInvoice Invoice(std::vector<InvLine> lines) {
  ClipInvoice doc;
  doc.type = 0;
  doc.number = 12;
  doc.suffix = "/2024";
  doc.issueDate = CDate(2024, 3, 5);
  doc.shipDate = CDate(2024, 3, 4);
  doc.dueDate = CDate(2024, 3, 19);
  doc.nip = "7740001454";
  doc.name = "Odbiorca S.A.";
  doc.address = "ul. Długa 5, 09-400 Płock";
  doc.payment = 1;
  doc.rateSet = 2;
  doc.lines = std::move(lines);
  CAmount gross, net, art100;
  RateSummary rows;
  doc.VatTotals(VatRatesOfSet(2), gross, net, rows, art100);
  doc.total = gross;
  return doc;
}

inline void Retotal(ClipInvoice& doc) {
  CAmount gross, net, art100;
  RateSummary rows;
  doc.VatTotals(VatRatesOfSet(doc.rateSet), gross, net, rows, art100);
  doc.total = gross;
}

// The text of the first element of that name, "<none>" when there is none.
inline std::string Text(const std::string& xml, const char* name) {
  const XmlElemRef root = ParseXml(xml, "Faktura", true);
  const XmlElemRef e = root.FindDescendant(name);
  return e ? e.GetText() : "<none>";
}

// xmllint's verdict on a document of FA (3) against the ministry's schema
// through the offline catalog: "" when valid, else its errors. The file is
// written into dir.
inline std::string XmllintFa3(const std::string& xml, const kalder::testing::TempDir& dir) {
  const std::string file = dir.file("fa3.xml");
  std::ofstream(file, std::ios::binary) << xml;
  const std::string schemas = KALDER_SCHEMAS_DIR;
  int status = 0;
  const std::string out = kalder::testing::RunCommand(
      "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --nonet --noout --schema '" +
          schemas + "/ksef/schemat_FA(3)_v1-0E.xsd' '" + file + "' 2>&1",
      &status);
  return status == 0 ? std::string() : out + xml;
}

inline int Count(const std::string& xml, const std::string& name) {
  int n = 0;
  for (std::size_t at = xml.find("<" + name + ">"); at != std::string::npos;
       at = xml.find("<" + name + ">", at + 1))
    ++n;
  return n;
}

}  // namespace fa_test
