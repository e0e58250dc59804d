#pragma once

class QWidget;

// Puts an own control in the place of a standard one of a dialog (as the
// designed dialogs subclass their template's controls): the control id, name,
// tooltip, state, size policy, place in the layout (or geometry) and tab order
// pass to the replacement, and the old widget is deleted. False when there is
// nothing to replace.
bool TakeOverWidget(QWidget* existing, QWidget* replacement);
