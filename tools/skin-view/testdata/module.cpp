// A library with nothing but a resource table, for skin-view --module.
int SkinViewTestModule() { return 1; }
