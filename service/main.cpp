// The local service arrives with its handlers.
int main() { return 0; }
