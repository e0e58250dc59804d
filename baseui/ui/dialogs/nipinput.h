#pragma once

#include <QString>
#include <functional>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class QLineEdit;
class PushBtn;

// The contractor lookup of the firms subsystem, installed by it: the parent
// window, the firm and the typed text to start from; true with the chosen
// contractor's NIP. Without one the "..." button does nothing.
using ContractorNipLookup =
    std::function<bool(QWidget* parent, long firmId, const std::string& start, std::string& nip)>;
ContractorNipLookup SetContractorNipLookup(ContractorNipLookup lookup);

// "Wybierz kontrahenta": the NIP of a contractor, typed or taken from the
// contractor list. A wrong number is shown and may be kept or corrected.
class CNipInput : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 750;

  explicit CNipInput(long firmId, QWidget* parent = nullptr);

  QString nip;
  QLineEdit* NipEdit() const { return edit_; }
  PushBtn* LookupButton() const { return lookup_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnLookup();

  long firmId_;
  QLineEdit* edit_;
  PushBtn* lookup_;
};
