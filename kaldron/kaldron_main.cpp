/*
 * Builds a Kaldron on the console that runMain supplies and runs it.
 */
#include "kaldron/kaldron.h"
#include "runtime/system/main_runner.h"

int main(int argc, char** argv) {
  return vx::rt::runMain(argc, argv, [](vx::rt::Console& console) { vx::Kaldron(console).run(); });
}
