#pragma once

#include <QKeySequence>
#include <utility>
#include <vector>

#include "baseui/ui/dialogs/base0dlg.h"

// Accelerator tables by their designed ids: keys and the commands they send.
using AcceleratorTable = std::vector<std::pair<QKeySequence, int>>;
void RegisterAcceleratorTable(unsigned id, AcceleratorTable table);
const AcceleratorTable* FindAcceleratorTable(unsigned id);

// A Base0Dlg with an accelerator table of its own: its keys reach the dialog's
// commands before any control sees them. Fitting is off unless the dialog turns
// it on.
class CAccelDialog : public Base0Dlg {
  Q_OBJECT
 public:
  CAccelDialog(unsigned templateId, QWidget* parent, unsigned accelTableId);

  unsigned AccelTableId() const { return accelTableId_; }

 private:
  unsigned accelTableId_;
};
