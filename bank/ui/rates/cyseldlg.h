#pragma once

#include "baseui/ui/dialogs/basedlg.h"

class QListWidget;

// The dialog of the currencies in use (table waluty, the active flags), run
// with no parent window; how it ends does not matter.
class CySelDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1042;
  static constexpr int kListId = 10421;

  explicit CySelDlg(QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QListWidget* list_;
};

void ShowCurrencySelection();
