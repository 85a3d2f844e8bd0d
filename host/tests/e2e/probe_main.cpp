// The program with the probe page embedded in place of the workbench.
#include "probe_assets.hpp"
#include "start.hpp"

int main(int argc, char** argv) { tervalo::run_program(argc, argv, tervalo::probe_asset_table); }
