// The leak checker of this compiler crashes in its tracer while it reads
// the main thread's thread-local storage once the editor's print actions
// have loaded the CUPS print plugin and its libraries; it skips that
// storage here, so what libcups, GLib and the dynamic loader keep per
// thread there reads as leaked and is suppressed.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libcups\nleak:libglib\nleak:_dl_map_object_deps\n";
}
