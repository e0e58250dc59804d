/*
 * Keeps accelerator tables by id in one map and turns a dialog's table into shortcuts that call
 * OnCommand. The table is read once, in the constructor, so it must be registered before that.
 */
#include "baseui/ui/dialogs/acceldialog.h"

#include <QShortcut>
#include <map>

namespace {
std::map<unsigned, AcceleratorTable>& AccelTables() {
  // Built on the first call, so a table can be registered even during static initialisation.
  static std::map<unsigned, AcceleratorTable> tables;
  return tables;
}
}  // namespace

void RegisterAcceleratorTable(unsigned id, AcceleratorTable table) {
  AccelTables()[id] = std::move(table);
}

const AcceleratorTable* FindAcceleratorTable(unsigned id) {
  auto it = AccelTables().find(id);
  return it == AccelTables().end() ? nullptr : &it->second;
}

CAccelDialog::CAccelDialog(unsigned templateId, QWidget* parent, unsigned accelTableId)
    : Base0Dlg(templateId, parent), accelTableId_(accelTableId) {
  fitToScreen_ = false;
  if (const AcceleratorTable* table = FindAcceleratorTable(accelTableId)) {
    for (const auto& [keys, command] : *table) {
      auto* shortcut = new QShortcut(keys, this);
      shortcut->setContext(Qt::WindowShortcut);
      connect(shortcut, &QShortcut::activated, this,
              [this, command = command] { OnCommand(command); });
    }
  }
}
