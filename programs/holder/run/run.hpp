#pragma once

namespace fravel::holder {

/// Checks the current toolpath for collisions between the holder and the part. Returns the exit
/// code; a failure stops the program and leaves the run marker.
int holder_main();

}  // namespace fravel::holder
