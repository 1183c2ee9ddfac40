// The run of the CAD interfaces: a flag file in the temporary directory names its one task.
#pragma once

namespace fravel::cadconv {

/// Does what the first flag file that exists asks for. The flag stays.
void run();

/// Prints the list of the flag extensions.
void affext();

}  // namespace fravel::cadconv
