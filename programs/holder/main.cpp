/*
 * Runs holder_main under the platform's program runner and returns its result.
 */
#include "platform/io/stop.hpp"
#include "programs/holder/run/run.hpp"

int main() {
    return fravel::platform::run_program(fravel::holder::holder_main);
}
