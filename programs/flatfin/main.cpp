/*
 * Passes run to run_program and returns its result as exit status.
 */
#include "platform/io/stop.hpp"
#include "programs/flatfin/run.hpp"

int main() {
    return fravel::platform::run_program(fravel::flatfin::run);
}
