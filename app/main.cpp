// Start-up arrives with the main window.
int main() { return 0; }
