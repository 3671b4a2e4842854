// The window placement helpers moved to the framework's widgets library,
// where every window of the program (the GELLO IDE among them) reaches them.
#pragma once

#include "framework/ui/placed_window.h"
