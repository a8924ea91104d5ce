// Entry point of the online coach.
int main() { return 0; }
