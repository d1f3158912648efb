// The settings every sanitized program starts with, wherever it is started
// from (CTest, a multi-host test, a shell); settings in the environment still
// win. A sanitizer ends a program with exit code 86, so that its end is never
// taken for one of the programs' own exit codes.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:exitcode=86";
}

// Leaks inside system libraries only; see the file.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" KELMO_LEAK_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:exitcode=86";
}
