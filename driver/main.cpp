#include "driver/run.h"

int main() { return driver::Run(); }
