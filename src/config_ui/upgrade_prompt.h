// The upgrade prompt and host are a target of their own, which the GELLO IDE
// links without the configuration editor's pages.
#pragma once

#include "config_ui/upgrade/upgrade_prompt.h"
