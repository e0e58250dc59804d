#include "shell/app/moduleswitches.h"

ModuleSwitchSet ModuleSwitches;
