#pragma once

#include "vatdeclarations/ui/rowlist.h"
#include "vatdeclarations/vat7/vatzd.h"

// The VAT-ZD annex of a VAT-7: debtor's name, NIP, invoice number, issue and
// due dates to the left, net and tax to the right, under the seven captions.
class VATZD_ListBox : public CaptionedRowList {
  Q_OBJECT
 public:
  explicit VATZD_ListBox(QWidget* parent = nullptr);
  // The captions of the seven columns, left to right.
  void SetCaptions(const std::array<QWidget*, 7>& captions);
  // The entries shown (kept by the caller); the list is filled anew.
  void SetEntries(const VatZdList* entries);

 private:
  const VatZdList* entries_ = nullptr;
};
