#include "baseui/ui/controls/basectrls.h"

#include <QLabel>
#include <QWidget>

#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/staticctrls.h"

namespace {

bool HasMnemonic(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != QLatin1Char('&')) continue;
    if (text.at(i + 1) != QLatin1Char('&')) return true;
    ++i;
  }
  return false;
}

// The control a static's accelerator leads to: the next one that takes the
// focus, in the dialog's order.
QWidget* NextTabStop(QLabel* label) {
  for (QWidget* w = label->nextInFocusChain(); w && w != label; w = w->nextInFocusChain()) {
    if (w->window() != label->window() || qobject_cast<QLabel*>(w)) continue;
    if (w->focusPolicy() & Qt::TabFocus) return w;
  }
  return nullptr;
}

}  // namespace

int BaseCtrls::Replace(QWidget* dialog) {
  if (!dialog) return 0;
  int changed = 0;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->buddy() && label->textFormat() != Qt::RichText && HasMnemonic(label->text()))
      if (QWidget* next = NextTabStop(label)) label->setBuddy(next);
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
