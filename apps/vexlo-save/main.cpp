// vexlo-save: shows and writes save files (see SaveTool.h).

#include <iostream>

#include "apps/vexlo-save/SaveTool.h"

int main(int argc, char** argv) {
    return vexlo_save::run(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
