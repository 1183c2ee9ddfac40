/*
 * Passes the run to the platform's runner and returns its result.
 */
#include "platform/io/stop.hpp"
#include "programs/surfprep/run.hpp"

int main() {
    return fravel::platform::run_program(fravel::surfprep::run);
}
