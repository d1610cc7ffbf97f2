// A module and the library it needs from its own folder, as a control and its language pack.
#ifdef PAIR_USER
extern "C" int PackAnswer();
extern "C" __attribute__((visibility("default"))) int UserAnswer() { return PackAnswer() + 1; }
#else
extern "C" __attribute__((visibility("default"))) int PackAnswer() { return 41; }
#endif
