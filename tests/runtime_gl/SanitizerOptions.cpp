// The system GL driver (Mesa) keeps a few hundred bytes for the life of the
// process, allocated from code LeakSanitizer cannot unwind through, so leak
// checking is off in this binary only; the address and undefined-behaviour
// checks stay on. Without a sanitizer the function is simply never called.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
