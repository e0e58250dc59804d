#include "base/ui/controls/basectrls.h"

#include <QLabel>
#include <QWidget>

#include "base/ui/controls/basecombo.h"
#include "base/ui/controls/staticctrls.h"

int BaseCtrls::Replace(QWidget* dialog) {
  if (!dialog) return 0;
  int changed = 0;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    const QVariant known = label->property("kalderStaticKind");
    if (known.isValid()) {
      // Made earlier (or an own Label): follow the dialog's current font.
      ApplyStaticLook(label, static_cast<StaticKind>(known.toInt()));
      continue;
    }
    const StaticKind kind = StaticKindOf(label->text());
    if (kind == StaticKind::None) continue;
    label->setText(label->text().mid(2));
    ApplyStaticLook(label, kind);
    ++changed;
  }
  for (BaseCombo* combo : dialog->findChildren<BaseCombo*>()) {
    if (combo->property("kalderInitDone").toBool()) continue;
    combo->setProperty("kalderInitDone", true);
    combo->Init();
    ++changed;
  }
  count_ += changed;
  return changed;
}
