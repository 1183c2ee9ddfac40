/*
 * Hands the run of the CAD interfaces to the platform's program runner and returns the result.
 */
#include "platform/io/stop.hpp"
#include "programs/cadconv/run.hpp"

int main() {
    return fravel::platform::run_program(fravel::cadconv::run);
}
