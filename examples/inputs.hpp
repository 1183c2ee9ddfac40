// What the front-end and its other programs write before each of the system's programs starts.
#pragma once

namespace fravel::example {

/// The mould as a SPAC file, mould.spa, and the flag of that translator.
void write_cad_file();

/// The precision of the facet file.
void write_facet_settings();

/// The tool, and the machining limit as loose pieces.
void write_limit_curve();

/// The side files of the surface base, from facetmk's model, and the sweeps within edgechain's
/// limit.
void write_part_and_sweeps();

/// flatfin's passes as a toolpath, and the holder.
void write_toolpath_and_holder();

}  // namespace fravel::example
