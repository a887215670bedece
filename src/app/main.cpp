// Replaced by the real entry point as the game comes together.
int main() { return 0; }
