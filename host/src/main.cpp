// The process entry of Tervalo.
#include "embedded_assets.hpp"
#include "start.hpp"

int main(int argc, char** argv) { tervalo::run_program(argc, argv, tervalo::embedded_asset_table); }
