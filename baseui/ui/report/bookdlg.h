#pragma once

#include "base/report/reportcontent.h"
#include "baseui/ui/dialogs/basedlg.h"

namespace report {

// "Dokumenty do zarejestrowania": one button per book entry (the first
// seven), each posting its document; stays open until closed.
class BookDlg : public BaseDlg {
  Q_OBJECT
 public:
  BookDlg(const ReportContent& content, QWidget* parent = nullptr);

  static constexpr int kMaxButtons = 7;
  static constexpr int kFirstButtonId = 1693;

 protected:
  void CreateControls() override;

 private:
  void Post(int entry);

  const ReportContent& content_;
};

}  // namespace report
