#include "formeditor/ui/dialogs/formatcontrols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "formeditor/document/fieldedit.h"
#include "formeditor/ui/dialogs/editordlg.h"

namespace dravel {

namespace {

constexpr int kPitches[3] = {10, 12, 17};

}  // namespace

FormatControls::FormatControls(QWidget* parent, QWidget* faceParent) {
  widthBox = new QGroupBox(QStringLiteral("Szerokość znaków"), parent);
  auto* widthGrid = new QGridLayout(widthBox);
  width = UnsignedNumEdit(3, 0, 1021, widthBox);
  widthGrid->addWidget(width, 0, 0);
  widthGrid->addWidget(new QLabel(QStringLiteral("%"), widthBox), 0, 1);
  const char* pitches[] = {"10 znaków na cal", "12 znaków na cal", "17 znaków na cal"};
  for (int i = 0; i < 3; ++i) {
    pitch[i] = new QRadioButton(QString::fromUtf8(pitches[i]), widthBox);
    // The presets follow the typed width, which may match none of them.
    pitch[i]->setAutoExclusive(false);
    SetCtrlId(pitch[i], 1022 + i);
    widthGrid->addWidget(pitch[i], i + 1, 0, 1, 2);
    CNumEdit* edit = width;
    QObject::connect(pitch[i], &QRadioButton::clicked, edit,
                     [edit, i] { edit->SetText(QString::number(WidthPercentOfPitch(kPitches[i]))); });
  }

  alignBox = new QGroupBox(QStringLiteral("Wyrównanie"), parent);
  auto* alignLayout = new QVBoxLayout(alignBox);
  const char* aligns[] = {"Do &lewej", "&Centralnie", "Do &prawej"};
  for (int i = 0; i < 3; ++i) {
    align[i] = new QRadioButton(QString::fromUtf8(aligns[i]), alignBox);
    // A format's alignment outside 0..2 shows with none checked.
    align[i]->setAutoExclusive(false);
    SetCtrlId(align[i], 106 + i);
    alignLayout->addWidget(align[i]);
  }
  for (int i = 0; i < 3; ++i) {
    QObject::connect(align[i], &QRadioButton::clicked, alignBox, [this, i] {
      for (int k = 0; k < 3; ++k) align[k]->setChecked(k == i);
    });
  }

  bold = new QCheckBox(QStringLiteral("&Gruba"), faceParent);
  italic = new QCheckBox(QStringLiteral("P&ochyła"), faceParent);
  underline = new QCheckBox(QStringLiteral("Po&dkreślona"), faceParent);
  int id = 109;
  for (QCheckBox* c : {bold, italic, underline}) SetCtrlId(c, id++);
}

void FormatControls::Show(const CFieldFormat& format) {
  width->SetText(QString::number(format.widthPercent));
  ShowPitchOfWidth();
  for (int i = 0; i < 3; ++i) align[i]->setChecked(format.alignment == i);
  bold->setChecked(format.bold);
  italic->setChecked(format.italic);
  underline->setChecked(format.underline);
}

void FormatControls::ShowPitchOfWidth() {
  const int shown = PitchOfWidthPercent(WidthPercent());
  for (int i = 0; i < 3; ++i) pitch[i]->setChecked(shown == kPitches[i]);
}

int FormatControls::WidthPercent() const { return static_cast<int>(width->GetDouble()); }

int FormatControls::Alignment() const {
  for (int i = 0; i < 3; ++i) {
    if (align[i]->isChecked()) return i;
  }
  return -1;
}

void FormatControls::TakeFace(CFieldFormat& format) const {
  format.bold = bold->isChecked();
  format.italic = italic->isChecked();
  format.underline = underline->isChecked();
}

}  // namespace dravel
