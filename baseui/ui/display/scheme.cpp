/*
 * Turns the numeric colour scheme into Qt palettes and brushes, and lays the mark of a differing
 * field over them. SchemePalette is the base; ApplySchemePalette gives it to a widget and then
 * repeats SetMarked for the marked descendants, whose colours depend on the scheme too. The mark
 * is remembered in a dynamic property of the widget, so no separate list of marked fields is kept.
 */
#include "baseui/ui/display/scheme.h"

#include <QApplication>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include "baseui/display/displaysettings.h"

QColor ToQColor(COLORREF c) {
  return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                static_cast<int>(GetBValue(c)));
}

COLORREF ToColorRef(const QColor& c) {
  return RGB(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
             static_cast<unsigned>(c.blue()));
}

QColor Lighten(const QColor& c, int n) {
  // Raising 230 by 40 stops at 255; alpha passes through unchanged.
  auto up = [n](int v) { return v + n > 255 ? 255 : v + n; };
  return QColor(up(c.red()), up(c.green()), up(c.blue()), c.alpha());
}

// (200, 0, 0) counts as a mark; black and (200, 1, 0) do not.
bool IsMarkColor(const QColor& c) { return c.red() != 0 && c.green() == 0 && c.blue() == 0; }

QPalette SchemePalette(int scheme) {
  // Starting from the style's palette, not the application's current one, keeps dark colours from
  // leaking into the light scheme.
  QPalette p = QApplication::style()->standardPalette();
  p.setColor(QPalette::Highlight, scheme::kHighlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  if (scheme != 2) return p;

  const QColor black(0, 0, 0);
  const QColor grey64(64, 64, 64);
  p.setColor(QPalette::Window, black);
  p.setColor(QPalette::WindowText, scheme::kDarkStaticText);
  p.setColor(QPalette::Base, scheme::kDarkEditBk);
  p.setColor(QPalette::AlternateBase, QColor(24, 24, 24));
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::Button, black);
  p.setColor(QPalette::ButtonText, scheme::kDarkStaticText);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, grey64);
  p.setColor(QPalette::Midlight, scheme::kLineGrey);
  p.setColor(QPalette::Mid, scheme::kLineGrey);
  p.setColor(QPalette::Dark, scheme::kLineGrey);
  p.setColor(QPalette::Shadow, black);
  p.setColor(QPalette::ToolTipBase, scheme::kDarkEditBk);
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
  p.setColor(QPalette::Link, QColor(96, 160, 255));
  // Setting a role without a group covers every group, so the disabled colours must come after the
  // general ones or be overwritten.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  p.setColor(QPalette::Disabled, QPalette::Base, black);
  return p;
}

void ApplySchemePalette(QWidget* widget) {
  if (!widget) return;
  widget->setPalette(SchemePalette(GetColorScheme()));
  // Marked fields keep their mark over the scheme's colours.
  for (QWidget* w : widget->findChildren<QWidget*>())
    if (IsMarked(w)) SetMarked(w, true);
}

QBrush GetDarkDialogBrush() { return QBrush(Qt::black); }

QBrush GetDialogBkBrush() { return QBrush(IsDarkScheme() ? scheme::kDarkEditBk : Qt::white); }

QBrush GetCtlBkBrush() { return QBrush(ToQColor(GetSchemeShade())); }

void SetMarked(QWidget* widget, bool marked) {
  if (!widget) return;
  widget->setProperty("kalderMarked", marked);
  // Starting from the parent's palette, not the widget's own, is what removes an earlier mark when
  // marked is false.
  QPalette p =
      widget->parentWidget() ? widget->parentWidget()->palette() : SchemePalette(GetColorScheme());
  if (marked) {
    const QColor shade = ToQColor(GetSchemeShade());
    // The disabled group is left out, so a marked field shows plain colours while disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(group, role, shade);
      for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(group, role, Qt::white);
    }
  }
  widget->setPalette(p);
  widget->update();
}

bool IsMarked(const QWidget* widget) { return widget && widget->property("kalderMarked").toBool(); }
