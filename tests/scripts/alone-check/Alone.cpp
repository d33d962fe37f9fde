// Includes nothing and uses nothing, so it compiles alone.
int nothingShared() { return 0; }
