// Tests against real devices: a display with GL, and SDL's sound device. The
// system GL driver (Mesa) and SDL's D-Bus connection keep a few allocations for
// the life of the process, made in code LeakSanitizer cannot unwind through or
// that nothing can free, so leak checking is off in this binary only; the
// address and undefined-behaviour checks stay on. Without a sanitizer this
// function is never called.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
