#pragma once

// Q, a program text (UTF-8) for a widget, is the firms windows' own; the
// e-declarations' windows use theirs so that both can meet in one file.
#include "firms/ui/uikit.h"
