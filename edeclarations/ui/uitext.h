#pragma once

#include "baseui/ui/helpers/qtext.h"
