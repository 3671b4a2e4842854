// One application object for every test of the editor.
#include "qt_test_application.h"
