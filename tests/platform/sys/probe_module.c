/* A module for the module loader's test, built beside the test program. */
int velmoraProbe(void) { return 42; }
