#pragma once

#include <string>

#include "base/amount/amount.h"
#include "ownertax/advances/pit5base.h"

class QGridLayout;
class QLabel;
class QWidget;
class CNumStatic;

// What the owner's tax windows share: texts between the core and Qt, the
// amount displays, the tax transfer of an advance.
namespace ownertaxui {

// An amount display of two decimals (zero empty unless showZero), with the id.
CNumStatic* AmountStatic(QWidget* parent, int id, bool showZero = false, int decimals = 2);
// A label of the text in the grid's cell.
QLabel* AddLabel(QGridLayout* grid, int row, int column, const QString& text);

// Cancel in a window whose entries may have changed: IDNO (close) when
// nothing changed, else the answer to "Czy zapisać zmiany?" (IDYES save and
// close, IDNO close, IDCANCEL stay).
int AskToSaveOnCancel(bool changed);

// The tax-transfer dialog prepared with the advance's transfer; on OK the
// owner's transfer joins the pending transfers. True when one was added.
bool RunAdvanceTransfer(const AdvanceTransfer& transfer, std::int32_t ownerId, QWidget* parent);

}  // namespace ownertaxui
