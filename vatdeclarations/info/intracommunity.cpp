#include "vatdeclarations/info/intracommunity.h"

#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/docrecord.h"
#include "vatregisters/print/registerdata.h"

namespace {

constexpr std::int32_t kSecondTaxpayerSupply = 256;  // procedure mark TT_D
constexpr std::uint8_t kIntraCommunityAcquisition = 1;
constexpr std::uint8_t kIntraCommunitySupply = 2;

std::string SourceOf(const DocRecord& doc) {
  return "dokument " + doc.GetNumber() + " z " + CDate(doc.DocDate).Format(true) +
         ", kontrahent " + doc.contractorName;
}

// The contractor's number as its row's key: one form however the document
// keeps it (the country apart or in the number, separators, small letters).
// A number without a country beginning with a digit stays as it is, to be
// told as a number without a member state's code.
std::string EuKeyOf(const DocRecord& doc) {
  const std::string number = doc.GetContractorVatId();
  if (doc.GetTaxIdCountry().empty() && !number.empty() && number[0] >= '0' && number[0] <= '9')
    return number;
  return doc.GetVatIdKey();
}

}  // namespace

bool ReadIntraCommunity(std::int32_t firmId, PackedDate first, PackedDate last,
                        bool secondTaxpayerSupplies, const IntraCommunitySink& add) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    platform::dao::CdbDatabase& db = *ref.GetDatabase();
    {
      vatreg::LedgerRange documents(db, vatreg::LedgerRange::By::EventDate, first, last);
      DocRecord doc;
      while (documents.Next(doc)) {
        if (!doc.inVat || doc.group == 1 || doc.vatDueKind != kIntraCommunityAcquisition)
          continue;
        doc.ConvertToPln();
        add(kPartAcquisitions, EuKeyOf(doc), doc.NetTotal(),
            (doc.vatFlags & vatflag::kTriangular) ? 1 : 0, SourceOf(doc));
      }
    }
    vatreg::SalesLines lines(db, first, last);
    vatreg::DocumentReader reader(db, "SR", "DocID");
    vatreg::SalesLine line;
    bool more = lines.Next(line);
    while (more) {
      const vatreg::SalesLine group = line;
      CAmount sum = line.amount;
      while ((more = lines.Next(line)) && line.date == group.date && line.order == group.order &&
             line.docId == group.docId)
        sum += line.amount;
      DocRecord doc;
      reader.Read(group.docId, doc);
      doc.ScaleAmounts(sum);
      doc.ConvertToPln();
      const std::uint8_t triangular = (doc.vatFlags & vatflag::kTriangular) ? 1 : 0;
      if (doc.zeroRateKind == kIntraCommunitySupply && !doc.netZero.IsZero())
        add(kPartSupplies, EuKeyOf(doc), doc.netZero, triangular, SourceOf(doc));
      if (doc.netNotSubject.IsZero() || (doc.vatFlags & vatflag::kNotSubjectNoDeduction)) continue;
      if (doc.vatFlags & vatflag::kArt100)
        add(kPartServices, EuKeyOf(doc), doc.netNotSubject, 0, SourceOf(doc));
      else if (secondTaxpayerSupplies && (doc.proc & kSecondTaxpayerSupply))
        add(kPartSupplies, EuKeyOf(doc), doc.netNotSubject, 1, SourceOf(doc));
    }
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const vatreg::PrintoutStopped&) {
    return false;
  }
  return true;
}
