// Trimmed NURBS faces as CAD systems export them, with their exact areas: planes, cylinders, cones,
// spheres, tori, fillets and free forms, small and large, placed anywhere, with parameter ranges
// far from 0 to 1 and trimming curves that meet only nearly.
#pragma once

#include <cstdint>
#include <string>

namespace fravel::kit {

struct CadFace {
    std::string description;  ///< Its surface, limits, ranges and gaps, in a word each.
    std::string text;         ///< The entity and its trimming curves.
    double area = 0;
};

/// A seed gives the same face on every machine.
[[nodiscard]] CadFace cad_face(std::uint32_t seed);

}  // namespace fravel::kit
