// The run of the CAD interfaces: a flag file in the temporary directory names its one task.
#pragma once

namespace fravel::cadconv {

/// Does what the first flag file that exists asks for. The flag stays. Returns the exit code.
int run();

/// Prints the list of the flag extensions.
void affext();

}  // namespace fravel::cadconv
