#pragma once

#include "base/ui/helpers/qtext.h"
