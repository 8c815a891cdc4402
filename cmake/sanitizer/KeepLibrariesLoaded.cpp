// Linked into the programs of sanitizer builds only.
//
// The GL driver keeps a few small allocations reachable from its own globals and never frees them.
// When SDL closes the driver at exit, those globals are unmapped and the leak check at exit finds
// the allocations unreferenced: a report from an "<unknown module>" that no suppression can name.
// Keeping every shared library mapped until the process ends leaves them referenced, as they are,
// so the check reports our own leaks only. A library "closed" here stays usable if opened again.
extern "C" int dlclose(void* handle);

extern "C" int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
