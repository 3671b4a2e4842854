// The editor's own start, linked as the program is, ended after its main
// window's first paint (the start-up comparison with empty_tree_window).
#include "app/editor_startup.h"
#include "first_paint.h"

int main(int argc, char** argv) { return qv::StartTemplateEditor(argc, argv); }
