// Entry point of kiv-player; filled in with the command line and the Agent.
int main() { return 0; }
