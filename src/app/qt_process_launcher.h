// The launcher lives with the platform layer, where the GELLO IDE reaches it too.
#pragma once

#include "platform/ui/qt_process_launcher.h"
