#pragma once

#include <QFont>

// The font a field is drawn with, at scale pixels per centimetre: the faces the
// printout uses (Courier for a fixed-pitch form, Helvetica for a proportional
// one, as their metric-compatible URW faces Nimbus Mono PS and Nimbus Sans),
// the em the form's point size at that scale and the width percent as the
// horizontal stretch, so a text takes on screen the width it takes in print.
QFont CreateFieldFont(bool proportional, int points, int widthPercent, int scale, bool bold, bool italic,
                      bool underline);
