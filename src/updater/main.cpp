// The updater the program writes out and starts at exit. Placeholder until the
// hand-over lands.
int main() { return 0; }
