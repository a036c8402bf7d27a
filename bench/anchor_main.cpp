// The anchor for a cold start: a program that does nothing, linked against SDL2 and SQLite
// (both loaded when it starts).
int main() { return 0; }
