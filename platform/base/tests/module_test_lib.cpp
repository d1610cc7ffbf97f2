// A small module for the loading tests: one function, one data symbol.
extern "C" __attribute__((visibility("default"))) int ModuleAnswer() { return 42; }
extern "C" {
__attribute__((visibility("default"))) int ModuleData = 7;
}
