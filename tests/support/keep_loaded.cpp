// Linked into the program and the test programs of the sanitizer build, where
// it stands in for the C library's dlclose. LeakSanitizer names a leak by the
// libraries on its allocation stack when the process ends; a library unloaded
// before then (the display's GL driver, unloaded with its display) leaves
// frames it cannot name, so a leak inside it could be neither told apart from
// ours nor suppressed. Libraries stay loaded instead.

extern "C" int dlclose(void*)
{
    return 0;
}
