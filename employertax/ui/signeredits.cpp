/*
 * Builds rows of a caption and an edit on a form's grid and registers each edit by control id in
 * the caller's map. AddSignerEdits is a fixed two-row use of AddLabelledEdits.
 */
#include "employertax/ui/signeredits.h"

#include <QGridLayout>
#include <QLineEdit>

#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"

void AddLabelledEdits(QGridLayout* grid, int& line, QWidget* page, std::map<int, QLineEdit*>& texts,
                      const std::function<void(QWidget*)>& watch, std::initializer_list<LabelledEdit> edits,
                      int columnSpan) {
  for (const LabelledEdit& f : edits) {
    auto* edit = new QLineEdit(page);
    edit->setMaxLength(f.length);
    SetCtrlId(edit, f.id);
    texts[f.id] = edit;
    watch(edit);
    auto* label = new Label(QString::fromUtf8(f.caption), true, page);
    label->setBuddy(edit);
    grid->addWidget(label, line, 0);
    // The line advances only here, after the label has used it, so both share a row: starting at
    // 4, two edits take rows 4 and 5 and leave line at 6.
    grid->addWidget(edit, line++, 1, 1, columnSpan);
  }
}

void AddSignerEdits(QGridLayout* grid, int& line, QWidget* page, std::map<int, QLineEdit*>& texts,
                    const std::function<void(QWidget*)>& watch, int firstNameId, int surnameId) {
  AddLabelledEdits(grid, line, page, texts, watch, {{firstNameId, "&Imię", 15}, {surnameId, "Na&zwisko", 30}}, 3);
}
