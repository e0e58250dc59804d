#pragma once

#include <memory>
#include <string>

// A document of the register as a report carries it: the report window offers
// it for booking or opens it in the document editor. The document register's
// record type implements this; the report only copies, labels and checks it.
class ReportDocument {
 public:
  virtual ~ReportDocument() = default;

  // A whole copy of the record.
  virtual std::unique_ptr<ReportDocument> Clone() const = 0;
  // The id of the document in the firm's register (0 when not stored yet).
  virtual long GetId() const = 0;
  // The text that labels a book entry when its builder gives no label.
  virtual std::string GetLabelText() const = 0;
  // The year of the document.
  virtual int GetYear() const = 0;
  // Both marks of a purchase whose batch posting is refused before 2013.
  virtual bool HasPurchaseRestriction() const = 0;
};
