/*
 * Hands `run` to the platform's wrapper and returns its exit code.
 */
#include "platform/io/stop.hpp"
#include "programs/facetmk/run.hpp"

int main() {
    return fravel::platform::run_program(fravel::facetmk::run);
}
