// The STEP reader of the modelling library allocates its settings once for the process and never frees them. The leak
// checker of sanitized builds is told so, and only of those libraries; it needs whole stacks to see that an
// allocation came from them, which the fast unwinder does not give through the library's allocator.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libTKXSBase.so\nleak:libTKSTEP.so\nleak:libTKSTEPBase.so\nleak:libTKSTEPAttr.so\n"
           "leak:libTKSTEP209.so\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
