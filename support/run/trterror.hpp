// The run protocol of the calculation programs.
//
//     set_program_id("flatfin 1.0");
//     iniprg();
//     ...            // the work, every result closed
//     finprg();
//
// The run marker $TMP/erreur.tmp exists from `iniprg` to `finprg`. Any other end leaves it in
// place, and no further program starts until the front-end has removed it.
#pragma once

#include <string_view>

#include "support/run/errfuns.hpp"

namespace fravel::support {

/// What the run marker and the error report call the running program: at most 80 characters.
using ProgramId = std::string_view;

/// Names the running program, or the module of it that is at work.
void set_program_id(ProgramId id);

/// The id without trailing blanks, valid until the next is set; 80 zero bytes before the first.
[[nodiscard]] ProgramId program_id();

/// What a start does about the marker of another run.
enum class OldMarker { refuse = 0, replace = 1 };

/// Starts the run: creates the marker, or stops. Only the first call of a process does anything.
void iniprg(OldMarker old_marker = OldMarker::refuse);

/// Stores the id, cut to the length of the current one, and starts the run.
void nomprg(OldMarker old_marker, ProgramId id);

/// Ends the run normally: removes the marker, unless output was lost (`platform::IoError`).
void finprg();

/// The second name of `finprg`.
inline void finpr2() {
    finprg();
}

/// A numbered fatal error: a dated report on the console and in $TMP/frverror.prg, then a stop.
[[noreturn]] void trterr(int number, std::string_view text);

/// One error line on the console and in $TMP/frverror.prg. The run goes on.
void ecrerr(std::string_view text);

}  // namespace fravel::support
